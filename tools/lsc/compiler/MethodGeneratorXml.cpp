// XML: literals, descendants, filters and the default XML namespace.

#include "tools/lsc/compiler/MethodGenerator.h"

namespace lsc::compiler {

using block::CodeLabel;
using vexcore::Opcode;

// The constructor's holder goes onto the stack first, then a single string that each Add
// lengthens, so ConstructProp finds exactly one argument. For the parts "<a>", content y and
// "</a>", the code pushes "<a>", evaluates and escapes y, adds, pushes "</a>" and adds again.
ValueType MethodGenerator::emitXmlLiteral(const Node* literal) {
  // The markup is put together as a string, embedded values escaped for where they stand,
  // and parsed by the XML or XMLList constructor.
  const char* className = literal->has(NodeFlag::List) ? "XMLList" : "XML";
  const std::uint32_t constructor = shared_.names.publicName(className);
  code().emit(Opcode::FindPropStrict, constructor);
  bool first = true;
  for (const Node* part : literal->children) {
    if (part->kind == NodeKind::String) {
      emitString(part->text);
    } else {
      emitExpression(part->child(0));
      if (part->text == "attribute") {
        code().emit(Opcode::EscXAttr);
      } else if (part->text == "content") {
        code().emit(Opcode::EscXElem);
      } else {
        code().emit(Opcode::ConvertS);
      }
    }
    if (!first) code().emit(Opcode::Add);
    first = false;
  }
  // A literal without parts still owes the constructor its one argument.
  if (first) emitString("");
  code().emit(Opcode::ConstructProp, constructor, 1);
  return ValueType{builtin(className), false};
}

// The object is pushed before any run-time parts of the name, which is the order GetDescendants
// expects.
ValueType MethodGenerator::emitDescendants(const Node* descendants) {
  emitExpression(descendants->child(0));
  int pushed = 0;
  const std::uint32_t name = emitNameParts(descendants->child(1), ValueType{}, nullptr, pushed);
  code().emit(Opcode::GetDescendants, name);
  return ValueType{builtin("XMLList"), false};
}

ValueType MethodGenerator::emitFilter(const Node* filter) {
  // The items of the object are enumerated; each is the innermost scope while the predicate
  // runs, and those for which it holds are appended to a new list.
  const std::uint32_t object = takeTemporary();
  const std::uint32_t index = takeTemporary();
  const std::uint32_t result = takeTemporary();
  const std::uint32_t count = takeTemporary();
  const std::uint32_t item = takeTemporary();
  emitExpression(filter->child(0));
  code().emit(Opcode::CheckFilter);
  code().emit(Opcode::CoerceA);
  emitSetLocal(object);
  emitInt(0);
  emitSetLocal(index);
  emitInt(0);
  emitSetLocal(count);
  const std::uint32_t list = shared_.names.publicName("XMLList");
  code().emit(Opcode::FindPropStrict, list);
  emitString("");
  code().emit(Opcode::ConstructProp, list, 1);
  emitSetLocal(result);
  const CodeLabel top = code().newLabel();
  const CodeLabel test = code().newLabel();
  const CodeLabel skip = code().newLabel();
  // The test comes at the bottom, so an object without items never enters the body. HasNext2
  // advances index from its starting 0 and may replace object too, so both need registers of their
  // own.
  code().emitBranch(Opcode::Jump, test);
  bindLabel(top);
  // The verifier needs a Label instruction where a backward branch lands.
  code().emit(Opcode::Label);
  emitGetLocal(object);
  emitGetLocal(index);
  code().emit(Opcode::NextValue);
  // One copy becomes the scope; the other stays in item, to be stored if the predicate holds.
  code().emit(Opcode::Dup);
  emitSetLocal(item);
  pushScope(ScopeEntry::Kind::With, item);
  // These records must match the run-time scope stack while the predicate is generated. All are
  // undone before the branch, so both paths reach skip at the same depth.
  ++withDepth_;
  scopes_.push_back(BlockScope{{}, withDepth_, {}});
  emitExpression(filter->child(1));
  scopes_.pop_back();
  --withDepth_;
  popScope();
  code().emitBranch(Opcode::IfFalse, skip);
  emitGetLocal(result);
  // count is the next free index of the result: if only items 0 and 2 pass, they are stored at 0
  // and 1.
  emitGetLocal(count);
  emitGetLocal(item);
  code().emit(Opcode::SetProperty, publicLateName());
  code().emit(Opcode::IncLocalI, count);
  bindLabel(skip);
  bindLabel(test);
  code().emit(Opcode::HasNext2, object, index);
  code().emitBranch(Opcode::IfTrue, top);
  emitGetLocal(result);
  releaseTemporary(item);
  releaseTemporary(count);
  releaseTemporary(result);
  releaseTemporary(index);
  releaseTemporary(object);
  return ValueType{builtin("XMLList"), false};
}

// A literal URI is encoded in the instruction as a pool index; the value of another expression is
// left on the stack for DxnsLate.
void MethodGenerator::emitDefaultXmlNamespace(const Node* statement) {
  const Node* value = statement->child(0);
  if (value->kind == NodeKind::String) {
    code().emit(Opcode::Dxns, shared_.names.pool().stringIndex(value->text));
    return;
  }
  emitExpression(value);
  code().emit(Opcode::DxnsLate);
}

}  // namespace lsc::compiler
