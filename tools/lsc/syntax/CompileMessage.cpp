#include "tools/lsc/syntax/CompileMessage.h"

#include <array>

namespace lsc {
namespace {

struct MessageRow {
  int id;
  Severity severity;
  std::string_view text;
};

constexpr std::array<MessageRow, kMessageCount> kMessages = {{
#define LSC_MESSAGE(id, identifier, severity, text) {id, Severity::severity, text},
#include "tools/lsc/syntax/CompileMessages.def"
}};

// Ids ascend, so that the table reads like the file and no id is written twice.
constexpr bool idsAscend() {
  for (std::size_t i = 1; i < kMessages.size(); ++i) {
    if (kMessages[i].id <= kMessages[i - 1].id) return false;
  }
  return true;
}
static_assert(idsAscend(), "CompileMessages.def: ids must ascend");

const MessageRow& rowOf(MessageId id) { return kMessages[static_cast<std::size_t>(id)]; }

}  // namespace

std::string messageCode(MessageId id) { return "L" + std::to_string(rowOf(id).id); }

Severity messageSeverity(MessageId id) { return rowOf(id).severity; }

std::string messageText(MessageId id, std::initializer_list<std::string_view> arguments) {
  const std::string_view text = rowOf(id).text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto index = static_cast<std::size_t>(text[i + 1] - '1');
      if (index < arguments.size()) out += *(arguments.begin() + index);
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace lsc
