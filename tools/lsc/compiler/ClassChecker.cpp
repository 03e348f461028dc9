#include "tools/lsc/compiler/ClassChecker.h"

#include <functional>
#include <set>

namespace lsc::compiler {

namespace {

// The instance member of `level` itself named (ns, name) whose kind is `kind`, or, when
// none has that kind, any member of that name.
Member* ownMemberLike(const ClassSymbol* level, const QualifiedName& name, MemberKind kind) {
  Member* any = nullptr;
  for (Member* member : level->instanceMembers) {
    if (member->name != name) continue;
    if (member->kind == kind) return member;
    if (any == nullptr) any = member;
  }
  return any;
}

// The member of a base class that `member` of `symbol` would replace: the nearest of its kind (a
// setter overrides the setter of a class above one that overrode only the getter), else the nearest
// member of its name.
Member* overridden(const ClassSymbol* symbol, const Member* member) {
  Member* nearest = nullptr;
  for (const ClassSymbol* level = symbol->base; level != nullptr; level = level->base) {
    QualifiedName name = member->name;
    // Each class has its own protected namespace; the VM matches them up along the chain.
    if (name.ns == symbol->protectedNs) name.ns = level->protectedNs;
    Member* found = ownMemberLike(level, name, member->kind);
    if (found != nullptr && found->kind == member->kind) return found;
    if (nearest == nullptr) nearest = found;
  }
  return nearest;
}

}  // namespace

void ClassChecker::error(const Member* member, const ClassSymbol* symbol, MessageId id,
                         std::initializer_list<std::string_view> arguments) {
  const Node* at = member != nullptr && member->node != nullptr ? member->node : symbol->node;
  if (at != nullptr) diagnostics_.report(at->location, id, arguments);
}

void ClassChecker::checkCycles(ClassSymbol* symbol) {
  std::set<const ClassSymbol*> seen{symbol};
  for (ClassSymbol* level = symbol->base; level != nullptr; level = level->base) {
    if (!seen.insert(level).second || level == symbol) {
      error(nullptr, symbol, MessageId::CircularClass, {symbol->name.name});
      symbol->base = nullptr;
      return;
    }
  }
  // Interfaces extending themselves, directly or not.
  std::function<bool(const ClassSymbol*, int)> reaches = [&](const ClassSymbol* from, int depth) {
    if (depth > 64) return true;
    for (const ClassSymbol* extended : from->interfaces) {
      if (extended == symbol || reaches(extended, depth + 1)) return true;
    }
    return false;
  };
  if (symbol->isInterface && reaches(symbol, 0)) {
    error(nullptr, symbol, MessageId::CircularInterface, {symbol->name.name});
    symbol->interfaces.clear();
  }
}

bool ClassChecker::sameSignature(const Member& a, const Member& b) const {
  if (a.parameterTypes.size() != b.parameterTypes.size() || a.requiredParameters != b.requiredParameters) return false;
  for (std::size_t i = 0; i < a.parameterTypes.size(); ++i) {
    if (a.parameterTypes[i].type != b.parameterTypes[i].type) return false;
  }
  return a.type.type == b.type.type && a.type.isVoid == b.type.isVoid;
}

void ClassChecker::checkOverride(ClassSymbol* symbol, Member* member) {
  const std::string& name = member->name.name;
  // A member of the class's own private namespace replaces nothing. The namespace of a file's
  // definitions outside a package is a private one too, but every class of the file shares it: such a
  // member replaces a base's of its name as a public one does.
  Member* base = member->name.ns == symbol->privateNs ? nullptr : overridden(symbol, member);
  if (member->isSlot()) {
    if (base != nullptr) error(member, symbol, MessageId::ConflictsWithInheritedDefinition, {name});
    return;
  }
  if (base == nullptr) {
    if (member->isOverride) error(member, symbol, MessageId::OverridesNothing, {name});
    return;
  }
  if (base->isSlot()) {
    error(member, symbol, MessageId::ConflictsWithInheritedVariable, {name});
    return;
  }
  if (member->isAccessor() != base->isAccessor()) {
    error(member, symbol, MessageId::ConflictsWithInheritedMember, {name, (base->isAccessor() ? "accessor" : "method")});
    return;
  }
  // A setter may join a base getter (and the reverse) without replacing anything.
  if (member->kind != base->kind) {
    if (member->isOverride) error(member, symbol, MessageId::OverridesNothing, {name});
    return;
  }
  if (!member->isOverride) {
    error(member, symbol, MessageId::OverrideMissing, {name});
  } else if (base->isFinal) {
    error(member, symbol, MessageId::OverridesFinal, {name});
  } else if (!sameSignature(*member, *base)) {
    error(member, symbol, MessageId::IncompatibleOverride, {name});
  }
}

void ClassChecker::checkInterface(ClassSymbol* symbol, ClassSymbol* implemented) {
  for (Member* required : implemented->instanceMembers) {
    if (required->isSlot()) continue;
    Member* found = nullptr;
    for (const ClassSymbol* level = symbol; level != nullptr && found == nullptr; level = level->base) {
      Member* candidate = ownMemberLike(level, {NamespaceId::publicNamespace(), required->name.name}, required->kind);
      if (candidate != nullptr && candidate->kind == required->kind) found = candidate;
    }
    if (found == nullptr) {
      error(nullptr, symbol, MessageId::InterfaceMethodMissing, {symbol->name.name, required->name.name, implemented->name.name});
    } else if (!sameSignature(*found, *required)) {
      error(
          found->owner == symbol ? found : nullptr, symbol, MessageId::InterfaceMethodMismatch, {required->name.name, implemented->name.name});
    }
  }
  for (ClassSymbol* extended : implemented->interfaces) checkInterface(symbol, extended);
}

void ClassChecker::checkClass(ClassSymbol* symbol) {
  if (symbol->isInterface) return;
  for (Member* member : symbol->instanceMembers) checkOverride(symbol, member);
  for (ClassSymbol* implemented : symbol->interfaces) checkInterface(symbol, implemented);
}

}  // namespace lsc::compiler
