/*
 * Searches the members and ancestry of a class symbol. Exact lookups compare namespace and name
 * together, while findByName takes a bare name and a list of open namespaces. Walks go from the
 * class towards its root, so the nearest declaration wins, and they need base chains that end in
 * null.
 */
#include "tools/lsc/compiler/Symbols.h"

#include <algorithm>

namespace lsc::compiler {

Member* ClassSymbol::ownMember(const QualifiedName& qualified, bool isStatic) const {
  const std::vector<Member*>& members = isStatic ? staticMembers : instanceMembers;
  for (Member* member : members) {
    if (member->name == qualified) return member;
  }
  return nullptr;
}

Member* ClassSymbol::findInstanceMember(const QualifiedName& qualified) const {
  for (const ClassSymbol* level = this; level != nullptr; level = level->base) {
    if (Member* member = level->ownMember(qualified, false)) return member;
  }
  return nullptr;
}

Member* ClassSymbol::findByName(const std::string& name, const std::vector<NamespaceId>& namespaces,
                                bool isStatic) const {
  // Static members are not inherited, so a static search stops after the class itself.
  for (const ClassSymbol* level = this; level != nullptr; level = isStatic ? nullptr : level->base) {
    const std::vector<Member*>& members = isStatic ? level->staticMembers : level->instanceMembers;
    for (Member* member : members) {
      if (member->name.name != name) continue;
      const NamespaceId& ns = member->name.ns;
      // A subclass reaches inherited protected members through its own protected namespace.
      const bool open = std::find(namespaces.begin(), namespaces.end(), ns) != namespaces.end() ||
                        (ns.kind == block::ConstantKind::ProtectedNamespace && level != this &&
                         std::find(namespaces.begin(), namespaces.end(), protectedNs) != namespaces.end());
      if (open) return member;
    }
    // Interfaces declare their members on themselves and on the interfaces they extend.
    if (!isStatic && level->isInterface) {
      for (const ClassSymbol* extended : level->interfaces) {
        if (Member* member = extended->findByName(name, namespaces, false)) return member;
      }
    }
  }
  return nullptr;
}

// A class counts as a subclass of itself, and interfaces are followed through those they extend. A
// null `other` gives false.
bool ClassSymbol::isSubclassOf(const ClassSymbol* other) const {
  for (const ClassSymbol* level = this; level != nullptr; level = level->base) {
    if (level == other) return true;
    for (const ClassSymbol* implemented : level->interfaces) {
      if (implemented->isSubclassOf(other)) return true;
    }
  }
  return false;
}

}  // namespace lsc::compiler
