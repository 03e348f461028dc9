/*
 * Turns pool indices into readable names. multiname() and qualifiedName() build on the namespace
 * helpers but differ in form: the first shows namespace sets, attribute marks and runtime parts,
 * the second reduces a name to one namespace and a local name. Bad indices become text inside the
 * result, so callers get a string either way. The pools are held by reference and read on each
 * call, so later additions are seen.
 */
#include "tools/lsc/block/NameFormatter.h"

namespace lsc::block {

std::string NameFormatter::string(std::uint32_t index) const {
  if (index >= pools_.strings.size()) return "invalid string index " + std::to_string(index);
  return pools_.strings[index];
}

// A private namespace without a name gives an empty string, which the two name forms treat
// differently: multiname() writes "::x" and qualifiedName() writes "x".
std::string NameFormatter::namespaceUri(std::uint32_t index) const {
  if (index == 0) return "null";
  if (index >= pools_.namespaces.size()) return "invalid namespace index " + std::to_string(index);
  const NamespaceEntry& ns = pools_.namespaces[index];
  if (ns.name == 0) return ns.kind == ConstantKind::PrivateNamespace ? std::string() : std::string("undefined");
  return string(ns.name);
}

bool NameFormatter::isPublic(std::uint32_t index) const {
  if (index == 0 || index >= pools_.namespaces.size()) return false;
  const NamespaceEntry& ns = pools_.namespaces[index];
  const bool publicKind = ns.kind == ConstantKind::Namespace || ns.kind == ConstantKind::PackageNamespace;
  // The name must be a real string entry that is empty. Name index 0 means no name, and such a
  // namespace is not public.
  return publicKind && ns.name != 0 && ns.name < pools_.strings.size() && pools_.strings[ns.name].empty();
}

std::string NameFormatter::namespaceText(std::uint32_t index) const {
  return isPublic(index) ? std::string("public") : namespaceUri(index);
}

// A valid set without members gives "{}". A bad member index puts its error text between the
// braces and the other members are still written.
std::string NameFormatter::namespaceSet(std::uint32_t index) const {
  if (index == 0 || index >= pools_.namespaceSets.size()) return "invalid namespace set index " + std::to_string(index);
  std::string text = "{";
  const auto& members = pools_.namespaceSets[index].namespaces;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) text += ",";
    text += namespaceText(members[i]);
  }
  return text + "}";
}

std::string NameFormatter::multiname(std::uint32_t index) const {
  if (index == 0 || index >= pools_.multinames.size()) return "invalid multiname index " + std::to_string(index);
  const Multiname* name = &pools_.multinames[index];
  // A type application is written as its base.
  if (name->kind == ConstantKind::TypeName) {
    // Only one application is unwrapped here, and its parameters are not printed. The base is
    // checked before the pointer moves to it.
    if (name->base == 0 || name->base >= pools_.multinames.size()) return "invalid multiname index " + std::to_string(name->base);
    name = &pools_.multinames[name->base];
  }
  const std::string attribute = isAttributeName(name->kind) ? "@" : "";
  std::string namePart;
  if (hasRuntimeName(name->kind)) {
    // "[]" stands for a part that is taken from the operand stack at run time, so the pools hold
    // no text for it.
    namePart = "[]";
  } else if (name->name == 0) {
    namePart = "*";
  } else {
    namePart = string(name->name);
  }
  // This test comes before the set and namespace tests because a name with a runtime namespace has
  // no meaningful namespace index.
  if (hasRuntimeNamespace(name->kind)) return attribute + "[]::" + namePart;
  const bool inSet = name->kind == ConstantKind::Multiname || name->kind == ConstantKind::MultinameAttribute ||
                     name->kind == ConstantKind::MultinameLate || name->kind == ConstantKind::MultinameLateAttribute;
  if (inSet) return attribute + namespaceSet(name->namespaceSet) + "::" + namePart;
  if (name->ns == 0) return attribute + "*::" + namePart;
  const std::string qualifier = isPublic(name->ns) ? std::string() : namespaceUri(name->ns) + "::";
  // The attribute mark sits after the qualifier here, as in "pkg::@x", but in front of a set, as
  // in "@{public,pkg}::x".
  return qualifier + attribute + namePart;
}

std::string NameFormatter::qualifiedName(std::uint32_t index) const { return qualifiedName(index, 0); }

// Recurses through the base and parameters of type applications, one depth level per nesting. A
// base A with parameter B gives "A.<B>", and a parameter index of 0 gives "A.<*>".
std::string NameFormatter::qualifiedName(std::uint32_t index, int depth) const {
  // Deep enough for any real type; stops a cyclic application in a hand-built model.
  constexpr int kMaxTypeNesting = 16;
  if (depth > kMaxTypeNesting) return "...";
  if (index == 0) return "*";
  if (index >= pools_.multinames.size()) return "invalid multiname index " + std::to_string(index);
  const Multiname& name = pools_.multinames[index];
  if (name.kind == ConstantKind::TypeName) {
    std::string text = qualifiedName(name.base, depth + 1) + ".<";
    for (std::size_t i = 0; i < name.parameters.size(); ++i) {
      if (i > 0) text += ",";
      text += qualifiedName(name.parameters[i], depth + 1);
    }
    return text + ">";
  }
  // Names with runtime parts use the multiname() form. After this line the only kinds with a
  // namespace set are the two tested below.
  if (hasRuntimeName(name.kind) || hasRuntimeNamespace(name.kind)) return multiname(index);
  std::uint32_t ns = name.ns;
  if (name.kind == ConstantKind::Multiname || name.kind == ConstantKind::MultinameAttribute) {
    const bool validSet = name.namespaceSet != 0 && name.namespaceSet < pools_.namespaceSets.size() &&
                          !pools_.namespaceSets[name.namespaceSet].namespaces.empty();
    // The first namespace stands for the whole set: x in {pkg,public} becomes "pkg::x". A missing
    // or empty set gives the bare name.
    ns = validSet ? pools_.namespaceSets[name.namespaceSet].namespaces.front() : 0;
  }
  const std::string local = name.name == 0 ? std::string("*") : string(name.name);
  const std::string uri = ns == 0 || isPublic(ns) ? std::string() : namespaceUri(ns);
  // The attribute mark is not written in this form, so an attribute x reads the same as a plain x.
  return uri.empty() ? local : uri + "::" + local;
}

}  // namespace lsc::block
