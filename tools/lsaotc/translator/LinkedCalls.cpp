/*
 * Produces, by editing strings, the C++ text that lets one part call or copy another part's
 * methods. Nothing is parsed: the functions look for exact spellings, so they rely on the form
 * MethodWriter::write gives its heads and entry names. Linked entries are rewritten from a caller
 * entry's head, and copies go through one renaming pass over both declarations and definitions, so
 * the two stay in step. No state is kept between calls.
 */
#include "tools/lsaotc/translator/LinkedCalls.h"

#include <string_view>

#include "tools/lsaotc/translator/InlineOperations.h"

namespace lsaotc {

std::string linkedEntryName(std::uint32_t methodIndex) { return "m" + std::to_string(methodIndex) + "_linked"; }

LinkedEntryText linkedEntryText(const std::string& callerEntryHead, const std::string& name, const std::string& arguments,
                                bool takesCore, bool checksStack) {
  std::string head = callerEntryHead;
  // An inline function would need its definition in every source that calls it, while other parts
  // get only the declaration.
  if (head.starts_with("inline ")) head.erase(0, std::string_view("inline ").size());
  const std::string from = " " + name + "_from(";
  // The head must contain this text: replace throws std::out_of_range when find returns npos.
  head.replace(head.find(from), from.size(), " " + name + "_linked(");
  constexpr std::string_view kCoreParameter = ", vexcore::VmCore& caller)";
  if (!takesCore) head.replace(head.rfind(kCoreParameter), kCoreParameter.size(), ")");
  const std::string core = takesCore ? "caller" : "*env->core()";
  LinkedEntryText out;
  // Cuts the three characters that open the body, so "R m7_linked(...) {\n" becomes "R
  // m7_linked(...);\n".
  out.declaration = head.substr(0, head.size() - std::string_view(" {\n").size()) + ";\n";
  out.code = head + (checksStack ? "    vexcore::aotCheckStack(env, " + core + ");\n" : "") + "    return " + name + "_from(" +
             arguments + ", " + core + ");\n}\n";
  return out;
}

std::string linkedEntryTail(bool takesCore) { return takesCore ? ", callee, vm" : ", callee"; }

std::string copiedFunctionName(std::uint32_t methodIndex) { return "m" + std::to_string(methodIndex) + "_copy"; }

namespace {

// The text with the method's function names (mN, and mN_ followed by an entry's suffix) renamed to
// those of its copy.
std::string renamedToCopy(const std::string& text, std::uint32_t methodIndex, const std::string& copy) {
  const std::string name = "m" + std::to_string(methodIndex);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size())) {
    const std::size_t end = at + name.size();
    const bool starts = at == 0 || !isNameChar(text[at - 1]);
    // The suffix must end the name too, so "_from" does not match in "m1_fromUnobserved", which is
    // listed on its own.
    const auto entry = [&](std::string_view suffix) {
      return text.compare(end, suffix.size(), suffix) == 0 &&
             (end + suffix.size() == text.size() || !isNameChar(text[end + suffix.size()]));
    };
    const bool ends = end == text.size() || !isNameChar(text[end]) || entry("_unobserved") || entry("_observed") || entry("_from") ||
                      entry("_fromUnobserved");
    // For method 1, "m12(" and "m1_linked(" are skipped and "m1_from(" becomes "m1_copy_from(". A
    // skipped match leaves from alone, so the next append copies it unchanged.
    if (!starts || !ends) continue;
    out.append(text, from, at - from);
    out += copy;
    from = end;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

CopiedFunctionText copiedFunctionText(const std::string& blockName, std::uint32_t methodIndex,
                                      const std::string& declarations, const std::string& definitions) {
  return renamedFunctionText(blockName, methodIndex, copiedFunctionName(methodIndex), declarations, definitions);
}

CopiedFunctionText renamedFunctionText(const std::string& blockName, std::uint32_t methodIndex, const std::string& copyName,
                                       const std::string& declarations, const std::string& definitions) {
  // The name becomes part of a macro, so blockName may hold only identifier characters.
  const std::string guard = "LSAOTC_COPIED_" + blockName + "_" + copyName;
  // Only the definitions are guarded, since repeated declarations are legal. Non-empty definitions
  // must end in a newline, as #endif has to start its own line.
  return {renamedToCopy(declarations, methodIndex, copyName),
          "#ifndef " + guard + "\n#define " + guard + "\n" + renamedToCopy(definitions, methodIndex, copyName) + "#endif\n"};
}

std::string linkedDeclarations(const std::vector<std::string>& declarations) {
  std::string out;
  for (const std::string& declaration : declarations) out += declaration;
  return out.empty() ? out : out + "\n";
}

std::string linkedDefinition(const LinkedEntryText& entry) {
  // The reopened unnamed namespace is the same one within a source, so later functions still see
  // the earlier ones.
  return "}  // namespace\n" + entry.code + "namespace {\n";
}

}  // namespace lsaotc
