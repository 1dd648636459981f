/*
 * Steps through a message file in memory from header to header, using each block count to find the
 * next header without looking at the bodies. A count is accepted only if it is non-zero and ends
 * within the file's whole records; otherwise the walk stops with a status worded by Damaged.
 */
#include "packet/message_walker.h"

#include <string>

namespace packet {

namespace {

Status Damaged(std::string_view file_name, std::uint32_t record, std::string_view what) {
  const std::string where = "record " + std::to_string(record);
  std::string text(file_name);
  text.append(" is damaged: the message at ").append(where).append(" ").append(what).append(".");
  return Status::Error(ErrorKind::kDamaged, std::string(file_name), where, std::move(text));
}

}  // namespace

Status ReadBlockCount(std::span<const char, kRecordSize> header, std::string_view file_name, std::uint32_t record,
                      std::uint32_t& records) {
  const auto count = NumberField(header, HeaderField::kBlockCount);
  // Zero would leave the walk at the same record forever.
  if (!count || *count == 0) return Damaged(file_name, record, "has no valid block count");
  records = *count;
  return Status::Ok();
}

Status RunsPastTheEnd(std::string_view file_name, std::uint32_t record) {
  return Damaged(file_name, record, "runs past the end of the file");
}

WalkResult SkipToMessage(std::span<const char> file, std::string_view file_name, const MessageVisitor& visit) {
  WalkResult result;
  const std::uint64_t whole_records = file.size() / kRecordSize;
  std::uint64_t pos = 1;
  while (pos < whole_records) {
    const auto header = file.subspan(pos * kRecordSize).first<kRecordSize>();
    const auto record = static_cast<std::uint32_t>(pos);
    std::uint32_t records = 0;
    if (result.status = ReadBlockCount(header, file_name, record, records); !result.status.ok()) break;
    // The 64-bit sum cannot wrap. With 10 whole records, a message at record 8 may have 2 records
    // (8 + 2 = 10), but 3 is refused.
    if (pos + records > whole_records) {
      result.status = RunsPastTheEnd(file_name, record);
      break;
    }
    ++result.messages;
    // Messages before a damaged one have been visited by the time the status fails.
    if (visit) visit(MessageEntry{record, records, result.messages, header});
    pos += records;
  }
  result.append_record = static_cast<std::uint32_t>(pos);
  return result;
}

}  // namespace packet
