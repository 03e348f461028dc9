#include "tools/lsc/compiler/SymbolTable.h"

#include <array>

#include "tools/lsc/compiler/Intrinsics.h"

namespace lsc::compiler {

namespace {

// The builtin types a program may name without the builtin block's declarations.
constexpr std::array<std::string_view, 30> kBuiltinNames = {"Object",
                                                            "Class",
                                                            "Function",
                                                            "Namespace",
                                                            "Boolean",
                                                            "Number",
                                                            "int",
                                                            "uint",
                                                            "String",
                                                            "Array",
                                                            "Math",
                                                            "Date",
                                                            "RegExp",
                                                            "JSON",
                                                            "XML",
                                                            "XMLList",
                                                            "QName",
                                                            "Error",
                                                            "DefinitionError",
                                                            "EvalError",
                                                            "RangeError",
                                                            "ReferenceError",
                                                            "SecurityError",
                                                            "SyntaxError",
                                                            "TypeError",
                                                            "URIError",
                                                            "VerifyError",
                                                            "UninitializedError",
                                                            "ArgumentError",
                                                            "MethodClosure"};

// The length test keeps "Error" itself out. TypeError gets Error as its base, but Error must get
// Object, or builtinClass would call itself for the same name without end.
bool isErrorName(std::string_view name) { return name.size() > 5 && name.ends_with("Error"); }

// The package of the vector classes, which every file sees without an import.
constexpr const char* kVectorPackage = "__LS3__.vec";

// The class of the native specialisation that a vector of `element` is made from.
const char* specialisationOf(const ClassSymbol* element) {
  // The public namespace is required, so a class named int in some package still gets
  // Vector$object, as does the null element that stands for `*`.
  if (element != nullptr && element->name.ns.isPublic()) {
    if (element->name.name == "int") return "Vector$int";
    if (element->name.name == "uint") return "Vector$uint";
    if (element->name.name == "Number") return "Vector$double";
  }
  return "Vector$object";
}

}  // namespace

// The symbols sit in deques, which do not move their elements when they grow at the end, so the
// pointers handed out stay valid. sourceOrder is the position in creation order, from 0.
ClassSymbol* SymbolTable::newClass() {
  classes_.emplace_back();
  classes_.back().sourceOrder = static_cast<std::uint32_t>(classes_.size() - 1);
  return &classes_.back();
}

Member* SymbolTable::newMember() { return &members_.emplace_back(); }

SourceContext* SymbolTable::newContext() { return &contexts_.emplace_back(); }

bool SymbolTable::define(Member* definition) {
  // A definition in another kind of namespace passes an empty name, which notePackage ignores. The
  // package is noted even if the name turns out to be taken, in which case the first definition
  // stays.
  notePackage(definition->name.ns.kind == block::ConstantKind::PackageNamespace ? definition->name.ns.uri : "");
  return globals_.try_emplace(definition->name, definition).second;
}

void SymbolTable::redefine(Member* definition) { globals_[definition->name] = definition; }

Member* SymbolTable::find(const QualifiedName& name) const {
  const auto found = globals_.find(name);
  return found == globals_.end() ? nullptr : found->second;
}

Member* SymbolTable::findOrIntrinsic(const QualifiedName& name) {
  if (Member* found = find(name)) return found;
  if (!intrinsicOf(name)) return nullptr;
  Member* intrinsic = newMember();
  intrinsic->kind = MemberKind::Function;
  intrinsic->name = name;
  // The result can be dropped: find has just shown that the name is free.
  static_cast<void>(define(intrinsic));
  return intrinsic;
}

bool SymbolTable::isPackage(std::string_view name) const { return !name.empty() && packages_.contains(name); }

// For "a.b.c" this stores "a", "a.b" and "a.b.c".
void SymbolTable::notePackage(const std::string& name) {
  // Every prefix is a package too, so "a.b.C" can be taken apart from the left.
  for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
    packages_.insert(name.substr(0, dot));
  }
  if (!name.empty()) packages_.insert(name);
}

// Numbers start at 1 because PoolNames takes 0 to mean a namespace shared by all with the same
// kind and URI.
NamespaceId SymbolTable::uniqueNamespace(block::ConstantKind kind, std::string uri) {
  return NamespaceId{kind, std::move(uri), nextUnique_++};
}

ClassSymbol* SymbolTable::builtinClass(const std::string& name) {
  const QualifiedName qualified{NamespaceId::publicNamespace(), name};
  if (Member* declared = find(qualified)) return declared->kind == MemberKind::Class ? declared->classValue : nullptr;
  bool known = false;
  for (std::string_view builtin : kBuiltinNames) known = known || builtin == name;
  if (!known) return nullptr;
  ClassSymbol* stand = newClass();
  stand->name = qualified;
  stand->assumed = true;
  stand->isDynamic = true;
  if (name != "Object") stand->base = builtinClass(isErrorName(name) ? "Error" : "Object");
  Member* definition = newMember();
  definition->kind = MemberKind::Class;
  definition->name = qualified;
  definition->classValue = stand;
  globals_.emplace(qualified, definition);
  return stand;
}

bool SymbolTable::hasBuiltinDeclarations() const {
  const Member* object = find({NamespaceId::publicNamespace(), "Object"});
  return object != nullptr && object->kind == MemberKind::Class && !object->classValue->assumed;
}

bool SymbolTable::compilesAgainstBuiltinBlock() const {
  const Member* object = find({NamespaceId::publicNamespace(), "Object"});
  // The first test also guards the second: it is false when object is null or not a class.
  return hasBuiltinDeclarations() && object->classValue->fromDependency;
}

// The first match wins, so a definition in the context's own package hides an imported one, and an
// imported one hides a top-level one. `ambiguous` is only ever set to true, so the caller must
// clear it beforehand.
Member* SymbolTable::lookup(const SourceContext& context, const std::string& name, bool* ambiguous) {
  if (Member* found = find({context.internalNs, name})) return found;
  if (Member* found = find({context.publicNs, name})) return found;
  // The file's definitions outside packages are seen from everywhere in the file, before or after them.
  if (context.fileNs.isPrivate()) {
    if (Member* found = find({context.fileNs, name})) return found;
  }
  // An import whose definition can't be found is passed over, and the search goes on with the
  // wildcards.
  if (const auto single = context.singleImports.find(name); single != context.singleImports.end()) {
    if (Member* found = findOrIntrinsic(single->second)) return found;
  }
  Member* wildcard = nullptr;
  for (const std::string& package : context.wildcardImports) {
    Member* found = findOrIntrinsic({NamespaceId::package(package), name});
    if (found == nullptr) continue;
    // Two wildcards that lead to the same definition are no conflict. With two different ones the
    // first import's match is still returned.
    if (wildcard != nullptr && wildcard != found && ambiguous != nullptr) *ambiguous = true;
    if (wildcard == nullptr) wildcard = found;
  }
  if (wildcard != nullptr) return wildcard;
  if (Member* found = find({NamespaceId::publicNamespace(), name})) return found;
  if (Member* found = find({NamespaceId::package(kVectorPackage), name})) return found;
  if (name == "Vector") {
    static_cast<void>(vectorClass());
    return find({NamespaceId::package(kVectorPackage), name});
  }
  if (builtinClass(name) != nullptr) return find({NamespaceId::publicNamespace(), name});
  return nullptr;
}

ClassSymbol* SymbolTable::vectorClass() {
  const QualifiedName qualified{NamespaceId::package(kVectorPackage), "Vector"};
  if (Member* declared = find(qualified)) return declared->kind == MemberKind::Class ? declared->classValue : nullptr;
  ClassSymbol* stand = newClass();
  stand->name = qualified;
  stand->assumed = true;
  stand->isFinal = true;
  stand->base = builtinClass("Object");
  Member* definition = newMember();
  definition->kind = MemberKind::Class;
  definition->name = qualified;
  definition->classValue = stand;
  globals_.emplace(qualified, definition);
  // The map is filled directly here, not through define, so the package has to be noted
  // separately.
  notePackage(kVectorPackage);
  return stand;
}

ClassSymbol* SymbolTable::vectorType(const TypeRef& element) {
  // This reference stays valid through the calls below, since a std::map does not move its
  // entries. Null means that the type has not been built yet.
  ClassSymbol*& known = vectorTypes_[element.type];
  if (known != nullptr) return known;
  ClassSymbol* vector = newClass();
  const std::string elementName = element.type == nullptr ? "*" : element.type->name.display();
  vector->name = {NamespaceId::package(kVectorPackage), "Vector.<" + elementName + ">"};
  vector->isFinal = true;
  // appliedTo and typeArgument make PoolNames::typeName write a type application instead of a
  // plain qualified name. The type is not entered among the globals, so find does not return it.
  vector->appliedTo = vectorClass();
  vector->typeArgument = element;
  // Members come from the specialisation the engine makes the type from, when it is declared.
  const Member* specialisation = find({NamespaceId::internal(kVectorPackage), specialisationOf(element.type)});
  // With int as the element, the base is Vector$int if that class is declared, and otherwise
  // Object.
  vector->base = specialisation != nullptr && specialisation->kind == MemberKind::Class ? specialisation->classValue
                                                                                         : builtinClass("Object");
  known = vector;
  return vector;
}

}  // namespace lsc::compiler
