#include "packet/packet_reader.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <string_view>

#include "packet/packet_archive.h"
#include "packet/packet_name.h"
#include "packet/regular_file.h"

namespace packet {

namespace {

bool EndsWithMsg(std::string_view name) {
  if (name.size() < 4) return false;
  std::string ext(name.substr(name.size() - 4));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return ext == ".MSG";
}

// The message file's name inside the archive at path: its base name with
// ".MSG" in place of its extension.
std::string MemberName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  base = base.substr(0, base.rfind('.'));
  return std::string(base) + ".MSG";
}

}  // namespace

PacketReader::~PacketReader() {
  reader_.reset();
  if (file_fd_ >= 0) ::close(file_fd_);
}

Status PacketReader::Open(const PackerConfig& config, const std::string& path, int copy_fd) {
  auto read_from = [&](ByteSource& source) -> ByteSource& {
    return copy_fd >= 0 ? tee_.emplace(source, copy_fd) : source;
  };
  config_ = &config;
  path_ = path;
  if (EndsWithMsg(path)) {
    label_ = path;
    std::uint64_t size = 0;
    if (Status s = OpenRegularFile(path, path, file_fd_, size); !s.ok()) return s;
    reader_.emplace(read_from(file_source_.emplace(file_fd_)), label_);
    return Status::Ok();
  }
  const std::string member = MemberName(path);
  label_ = member + " in " + path;
  if (Status named = CheckPacketName(member.substr(0, member.size() - 4)); !named.ok()) return named;
  if (Status s = StartReplyMember(config, path, member, unzip_); !s.ok()) return s;
  from_archive_ = true;
  reader_.emplace(read_from(unzip_), label_);
  return Status::Ok();
}

Status PacketReader::Close() {
  if (!from_archive_) return reader_ ? reader_->status() : Status::Ok();
  from_archive_ = false;
  // Stopped before the member's end, the reader's word stands (unzip is
  // ended by the closed pipe); at its end, unzip's failure comes first, for
  // the bytes that it gave may be cut short by it.
  const bool read_to_end = reader_->finished();
  const Status unzip = FinishReplyMember(*config_, path_, unzip_);
  if (read_to_end && !unzip.ok()) return unzip;
  return reader_->status();
}

}  // namespace packet
