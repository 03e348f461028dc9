/*
 * Composes the C++ names of handlers from names declared in a script block. An owner prefix comes
 * first, then the static and accessor markers, the namespace tag and the member's own name.
 */
#include "tools/lsgluegen/generator/HandlerNames.h"

#include "tools/lsgluegen/generator/CppText.h"

namespace lsgluegen {

namespace {

// The URI of the namespace the builtin classes declare their script-facing methods in.
constexpr std::string_view kBuiltinScriptNamespaceUri = "lumio:builtin";

}  // namespace

std::string packageOwner(const DeclaredName& functionName) {
  if (!functionName.isPublicKind() || functionName.uri.empty()) return "Global";
  return "Global_" + identifierOf(functionName.uri);
}

std::string classOwner(const DeclaredName& className) { return identifierOf(className.localName); }

std::string namespaceTag(const DeclaredName& memberName) {
  if (!memberName.isPublicKind() || memberName.uri.empty()) return std::string();
  if (memberName.uri == kBuiltinScriptNamespaceUri) return "LS3_";
  // In "lumio:ext.tools" the last separator is the '.', so the tag is "tools_". A URI ending in a
  // separator leaves an empty segment, and the whole URI is used instead.
  const std::size_t cut = memberName.uri.find_last_of(":/.");
  const std::string_view segment =
      cut == std::string::npos ? std::string_view(memberName.uri) : std::string_view(memberName.uri).substr(cut + 1);
  return identifierOf(segment.empty() ? std::string_view(memberName.uri) : segment) + "_";
}

// An instance getter "length" in the builtin namespace, with owner String, becomes
// String_get_LS3_length.
std::string handlerName(const std::string& owner, MethodPlace place, AccessorKind kind, const DeclaredName& name) {
  std::string handler = owner + "_";
  if (place == MethodPlace::Static) handler += "static_";
  if (kind == AccessorKind::Getter) handler += "get_";
  if (kind == AccessorKind::Setter) handler += "set_";
  // A package function's namespace is its package, already part of the owner.
  if (place != MethodPlace::Package) handler += namespaceTag(name);
  return handler + identifierOf(name.localName);
}

std::string createClassName(const std::string& owner) { return owner + "_createClass"; }

}  // namespace lsgluegen
