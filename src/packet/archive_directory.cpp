#include "packet/archive_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>

#include "packet/regular_file.h"
#include "packet/zip_library.h"

namespace packet {

namespace {

// The file type a member's external attributes give, where the archiver that
// wrote it keeps one: the Unix mode in the high half, or the DOS directory bit.
bool IsRegularMember(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
  if (system == ZIP_OPSYS_UNIX) {
    const auto mode = static_cast<mode_t>(attributes >> 16);
    return (mode & S_IFMT) == 0 || S_ISREG(mode);
  }
  if (system == ZIP_OPSYS_DOS) return (attributes & 0x10) == 0;
  return true;
}

Status NotAZip(const std::string& shown) {
  return Status::Error(ErrorKind::kDamaged, shown, "not a zip archive", shown + " is not a zip archive.");
}

}  // namespace

Status ReadArchivedMember(const std::string& archive, const std::string& shown_archive,
                          const std::string& member, ArchivedMember& found) {
  found = {};
  if (Status s = LoadZipLibrary(); !s.ok()) return s;
  int fd = -1;
  std::uint64_t size = 0;
  if (Status s = OpenRegularFile(archive, shown_archive, fd, size); !s.ok()) return s;
  // An empty file would pass for an archive without members.
  if (size == 0) {
    ::close(fd);
    return NotAZip(shown_archive);
  }
  int error = 0;
  zip_t* zip = zip_fdopen(fd, ZIP_RDONLY, &error);
  if (zip == nullptr) {
    ::close(fd);
    if (error == ZIP_ER_MEMORY) {
      return Status::Error(ErrorKind::kNoMemory, shown_archive, {},
                           "There is not enough memory to read " + shown_archive + ".");
    }
    if (error == ZIP_ER_READ || error == ZIP_ER_SEEK) return IoError("read", shown_archive, EIO);
    return NotAZip(shown_archive);
  }
  const zip_int64_t index = zip_name_locate(zip, member.c_str(), ZIP_FL_ENC_RAW);
  Status status;
  if (index >= 0) {
    zip_stat_t st;
    zip_stat_init(&st);
    const auto at = static_cast<zip_uint64_t>(index);
    const std::string member_text = "the " + member + " in " + shown_archive;
    if (zip_stat_index(zip, at, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        (st.valid & ZIP_STAT_CRC) == 0) {
      status = NotAZip(shown_archive);
    } else if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
      status = Status::Error(ErrorKind::kDamaged, shown_archive, "encrypted",
                             shown_archive + " is encrypted; Tarvik cannot add to it.");
    } else if (!IsRegularMember(zip, at)) {
      status = NotRegularFile(member_text);
    } else if (st.size > kMaxMessageFileSize) {
      status = Status::Error(ErrorKind::kFull, shown_archive, "member too large",
                             "The " + member + " in " + shown_archive + " has " + std::to_string(st.size) +
                                 " bytes, more than a packet can hold (" +
                                 std::to_string(kMaxMessageFileSize) + ").");
    } else {
      found = {true, st.size, st.crc};
    }
  }
  zip_discard(zip);  // closes fd
  return status;
}

}  // namespace packet
