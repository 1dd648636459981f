#include "packet/archive_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "packet/regular_file.h"

// After every other header: minizip's own header sets large-file macros of
// the C library.
#include <minizip/unzip.h>

namespace packet {

namespace {

// The "version made by" systems whose external attributes carry a file type.
constexpr uLong kMadeOnDos = 0;
constexpr uLong kMadeOnUnix = 3;
constexpr uLong kEncryptedFlag = 0x1;
constexpr uLong kDosDirectory = 0x10;
// A size field of the directory that says "see the zip64 extra field".
constexpr ZPOS64_T kZip64Marker = 0xFFFFFFFFu;
constexpr unsigned kZip64ExtraId = 0x0001;

// The archive as minizip reads it: the descriptor that OpenRegularFile
// checked (so that no other file is read under its name). minizip reads a
// few bytes at a time, from the end backwards and then the directory, so one
// block is kept, taken from the archive's end where that is asked for: a
// packet's whole directory usually arrives in a single read. The first read
// error is kept to be told as such.
struct ArchiveStream {
  static constexpr std::uint64_t kBlock = 64 * 1024;

  int fd = -1;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  std::uint64_t block_at = 0;
  std::string block;
  int error = 0;

  // Makes block hold position (where the file has a byte there).
  bool Fill() {
    block_at = position + kBlock > size ? (size > kBlock ? size - kBlock : 0) : position;
    block.resize(static_cast<std::size_t>(std::min(kBlock, size - block_at)));
    std::size_t done = 0;
    while (done < block.size()) {
      const ssize_t got = ::pread(fd, block.data() + done, block.size() - done, static_cast<off_t>(block_at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got < 0 && error == 0) error = errno;
        break;
      }
      done += static_cast<std::size_t>(got);
    }
    block.resize(done);
    return position < block_at + block.size();
  }

  std::size_t Read(char* out, std::size_t wanted) {
    std::size_t done = 0;
    while (done < wanted && position < size) {
      if ((position < block_at || position >= block_at + block.size()) && !Fill()) break;
      const auto from = static_cast<std::size_t>(position - block_at);
      const std::size_t n = std::min(wanted - done, block.size() - from);
      std::memcpy(out + done, block.data() + from, n);
      done += n;
      position += n;
    }
    return done;
  }
};

voidpf OpenStream(voidpf opaque, const void*, int) { return opaque; }

uLong ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<uLong>(static_cast<ArchiveStream*>(stream)->Read(static_cast<char*>(buffer), size));
}

uLong WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellStream(voidpf, voidpf stream) { return static_cast<ArchiveStream*>(stream)->position; }

// minizip steps back by a relative offset that wrapped below zero, as the C
// library's fseeko takes it: the offset counts as signed.
long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* archive = static_cast<ArchiveStream*>(stream);
  const std::uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? archive->position
                             : origin == ZLIB_FILEFUNC_SEEK_END ? archive->size
                                                                : 0;
  const std::uint64_t target = base + offset;
  const bool backwards = static_cast<std::int64_t>(offset) < 0;
  if (backwards ? target > base : target < base || target > archive->size) return -1;
  archive->position = target;
  return 0;
}

// The descriptor stays open until ReadArchivedMember closes it.
int CloseStream(voidpf, voidpf) { return 0; }

int StreamError(voidpf, voidpf stream) { return static_cast<ArchiveStream*>(stream)->error; }

// The file type a member's external attributes give, where the archiver that
// wrote it keeps one: the Unix mode in the high half, or the DOS directory bit.
bool IsRegularMember(const unz_file_info64& info) {
  const uLong system = info.version >> 8;
  if (system == kMadeOnUnix) {
    const auto mode = static_cast<mode_t>(info.external_fa >> 16);
    return (mode & S_IFMT) == 0 || S_ISREG(mode);
  }
  if (system == kMadeOnDos) return (info.external_fa & kDosDirectory) == 0;
  return true;
}

unsigned Little(const unsigned char* bytes, int count) {
  unsigned value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The uncompressed size of a zip64 entry, which this minizip leaves at the
// marker: the first value of the entry's zip64 extra field (it comes first
// whenever the 32-bit field holds the marker). The marker itself when there
// is no such field, as for a member of exactly that size.
ZPOS64_T Zip64Size(unzFile zip, const unz_file_info64& info) {
  std::string extra(info.size_file_extra, '\0');
  unz_file_info64 again;
  if (extra.empty() || unzGetCurrentFileInfo64(zip, &again, nullptr, 0, extra.data(), static_cast<uLong>(extra.size()),
                                               nullptr, 0) != UNZ_OK) {
    return kZip64Marker;
  }
  const auto* at = reinterpret_cast<const unsigned char*>(extra.data());
  const auto* end = at + extra.size();
  while (end - at >= 4) {
    const unsigned id = Little(at, 2);
    const unsigned length = Little(at + 2, 2);
    at += 4;
    if (static_cast<unsigned>(end - at) < length) break;
    if (id == kZip64ExtraId && length >= 8) {
      return ZPOS64_T{Little(at + 4, 4)} << 32 | Little(at, 4);
    }
    at += length;
  }
  return kZip64Marker;
}

Status NotAZip(const std::string& shown) {
  return Status::Error(ErrorKind::kDamaged, shown, "not a zip archive", shown + " is not a zip archive.");
}

// Walks the whole directory (a damaged entry anywhere refuses the archive)
// and keeps the first entry named member in info.
Status FindMember(unzFile zip, const std::string& shown, const std::string& member, bool& found,
                  unz_file_info64& info) {
  found = false;
  std::string name(member.size() + 1, '\0');
  for (int at = unzGoToFirstFile(zip); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(zip)) {
    if (at != UNZ_OK) return NotAZip(shown);
    unz_file_info64 entry;
    if (unzGetCurrentFileInfo64(zip, &entry, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      return NotAZip(shown);
    }
    if (!found && entry.size_filename == member.size() && std::memcmp(name.data(), member.data(), member.size()) == 0) {
      found = true;
      info = entry;
      if (info.uncompressed_size == kZip64Marker) info.uncompressed_size = Zip64Size(zip, info);
    }
  }
  return Status::Ok();
}

}  // namespace

Status ReadArchivedMember(const std::string& archive, const std::string& shown_archive, const std::string& member,
                          ArchivedMember& found) {
  found = {};
  int fd = -1;
  std::uint64_t size = 0;
  if (Status s = OpenRegularFile(archive, shown_archive, fd, size); !s.ok()) return s;
  // An empty file would pass for an archive without members.
  if (size == 0) {
    ::close(fd);
    return NotAZip(shown_archive);
  }
  ArchiveStream stream;
  stream.fd = fd;
  stream.size = size;
  zlib_filefunc64_def functions{OpenStream, ReadStream,  WriteStream, TellStream,
                                SeekStream, CloseStream, StreamError, &stream};
  Status status;
  unzFile zip = unzOpen2_64(shown_archive.c_str(), &functions);
  bool present = false;
  unz_file_info64 info{};
  if (zip == nullptr) {
    status = stream.error != 0 ? IoError("read", shown_archive, stream.error) : NotAZip(shown_archive);
  } else {
    status = FindMember(zip, shown_archive, member, present, info);
    if (status.ok() && stream.error != 0) status = IoError("read", shown_archive, stream.error);
    unzClose(zip);
  }
  ::close(fd);
  if (!status.ok() || !present) return status;

  if ((info.flag & kEncryptedFlag) != 0) {
    return Status::Error(ErrorKind::kDamaged, shown_archive, "encrypted",
                         shown_archive + " is encrypted; Tarvik cannot add to it.");
  }
  if (!IsRegularMember(info)) return NotRegularFile("the " + member + " in " + shown_archive);
  if (info.uncompressed_size > kMaxMessageFileSize) {
    return Status::Error(ErrorKind::kFull, shown_archive, "member too large",
                         "The " + member + " in " + shown_archive + " has " + std::to_string(info.uncompressed_size) +
                             " bytes, more than a packet can hold (" + std::to_string(kMaxMessageFileSize) + ").");
  }
  found = {true, info.uncompressed_size, static_cast<std::uint32_t>(info.crc)};
  return Status::Ok();
}

}  // namespace packet
