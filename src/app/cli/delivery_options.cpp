/*
 * Writes the usage of the delivery options and applies them to a send's settings, both by walking
 * kFieldOptions, so a field added to that table appears in each. The usage takes its defaults from
 * freshly made settings, and the problems come in the table's order, not the command line's.
 */
#include "app/cli/delivery_options.h"

#include <string>
#include <string_view>

namespace cli {

namespace {

// The column where an option's description starts.
constexpr std::size_t kUsageColumn = 19;

// The field's usage text with its "{max}" and "{default}" filled in.
std::string UsageDescription(const mailer::TextField& field) {
  const mailer::TDeliverySettings initial;
  std::string text(field.usage);
  const auto fill = [&text](std::string_view mark, const std::string& with) {
    // Replaces the first mark only; a text without the mark stays as it is.
    if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), with);
  };
  fill("{max}", mailer::CapacityText(field));
  fill("{default}", "default " + std::string(field.get(initial)));
  return text;
}

}  // namespace

std::string FieldOptionsUsage() {
  std::string usage;
  for (const mailer::TextField* field : kFieldOptions) {
    std::string line = "  " + std::string(field->option) + " " + std::string(field->value_name);
    // Pads, but would also cut a longer line: option and value name may have 15 characters
    // together if a space is to remain.
    line.resize(kUsageColumn, ' ');
    const std::string description = UsageDescription(*field);
    std::size_t from = 0;
    for (std::size_t end; (end = description.find('\n', from)) != std::string::npos; from = end + 1) {
      usage += line + description.substr(from, end - from) + '\n';
      line.assign(kUsageColumn, ' ');
    }
    // The piece after the last line feed, or the whole of a one-line description.
    usage += line + description.substr(from) + '\n';
  }
  return usage;
}

std::vector<std::string> ApplyDeliveryOptions(const ParsedArguments& args, mailer::TDeliverySettings& settings) {
  std::vector<std::string> problems;
  for (const mailer::TextField* field : kFieldOptions) {
    const std::string* given = args.Last(field->option);
    std::string text = given != nullptr ? *given : std::string();
    // A field without its option is tested too, on the value settings already holds.
    const std::string problem =
        given != nullptr ? mailer::CheckGivenText(*field, text) : mailer::CheckHeldText(*field, field->get(settings));
    if (!problem.empty()) {
      problems.push_back(std::string(field->option) + ": " + problem);
    } else if (given != nullptr) {
      // Fields that pass are set even when others fail, so settings may be partly changed when
      // problems are returned.
      field->set(settings, text);
    }
  }
  if (args.Has("--private")) {
    // Clears one bit and keeps the others; without the option the flag stays as settings had it.
    settings.MsgFlags = static_cast<std::uint16_t>(settings.MsgFlags & ~mailer::kPublicMessage);
  }
  return problems;
}

}  // namespace cli
