#include "tools/lsaotc/translator/LinkedCalls.h"

namespace lsaotc {

std::string linkedEntryName(std::uint32_t methodIndex) { return "m" + std::to_string(methodIndex) + "_linked"; }

LinkedEntryText linkedEntryText(const std::string& callerEntryHead, const std::string& name, const std::string& arguments) {
  std::string head = callerEntryHead;
  if (head.starts_with("inline ")) head.erase(0, std::string_view("inline ").size());
  const std::string from = " " + name + "_from(";
  head.replace(head.find(from), from.size(), " " + name + "_linked(");
  LinkedEntryText out;
  out.declaration = head.substr(0, head.size() - std::string_view(" {\n").size()) + ";\n";
  out.code = head + "    return " + name + "_from(" + arguments + ", caller);\n}\n";
  return out;
}

std::string linkedDeclarations(const std::vector<std::string>& declarations) {
  std::string out;
  for (const std::string& declaration : declarations) out += declaration;
  return out.empty() ? out : out + "\n";
}

std::string linkedDefinition(const LinkedEntryText& entry) {
  return "}  // namespace\n" + entry.code + "namespace {\n";
}

}  // namespace lsaotc
