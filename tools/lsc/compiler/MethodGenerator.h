#pragma once

// Generates the code of one method body: the prologue (scope stack, activation, parameters
// and hoisted definitions), statements and expressions, and the epilogue. It keeps, beside
// the code emitter's operand-stack and scope-stack accounts, the compiler's own model of the
// scope stack (so that exception handlers can rebuild it), the lexical bindings of names,
// and the control structures that break, continue and return must leave.
//
// Locals live in registers unless they must be found by name: a function that creates closures
// keeps the locals they name as slots of its activation object; one that uses `with` or a filter
// keeps all of them there.
//
// The implementation is split by concern: MethodGenerator.cpp (set-up, names, scopes),
// MethodGeneratorStatements.cpp and MethodGeneratorExpressions.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsc/block/CodeEmitter.h"
#include "tools/lsc/block/MethodSignature.h"
#include "tools/lsc/compiler/FunctionAnalysis.h"
#include "tools/lsc/compiler/GenerationContext.h"

namespace lsc::compiler {

struct FoldedConstant;

enum class MethodRole : std::uint8_t { ScriptInit, ClassInit, InstanceInit, Method, Closure };

struct MethodSetup {
  MethodRole role = MethodRole::Closure;
  const Node* function = nullptr;  // Function node: params, return type, body; null for initialisers without one
  SourceContext* context = nullptr;
  ClassSymbol* owner = nullptr;  // the class whose code this is
  bool isStatic = false;         // runs with the class object (or no object of the class) as receiver
  std::string name;
  std::uint32_t outerScopeDepth = 0;  // scopes captured where the method is created
  // A script's function: the global object, which it pushes itself, is counted in outerScopeDepth
  // but is no scope of its closure.
  bool pushesOwnGlobal = false;
  // Script initialisers: the definitions of the script, and where the hoisted variables that
  // no definition declares are added (as further slots of the global object).
  const std::vector<Member*>* scriptDefinitions = nullptr;
  std::vector<Member*>* scriptSlots = nullptr;
  // A named function expression sees its own name.
  std::string selfName;
};

// The static type of an expression's value, as far as the compiler knows it.
struct ValueType {
  ClassSymbol* type = nullptr;  // null: any
  bool isClassObject = false;   // the value is the class object of `type`
  // A type known only to strict mode's checks (a vector's element, a function's result): code is
  // generated as for `*`, so that the checks never change the code.
  ClassSymbol* checkedType = nullptr;

  [[nodiscard]] ClassSymbol* staticType() const { return type != nullptr ? type : checkedType; }
};

class MethodGenerator {
 public:
  MethodGenerator(GenerationContext& shared, MethodGenerator* parent, MethodSetup setup);

  // The method's description, without a body (native and interface methods stop here).
  [[nodiscard]] static block::MethodSignature signatureOf(GenerationContext& shared, const MethodSetup& setup,
                                                          const FunctionAnalysis* analysis);

  // Opens the body: analyses `extraNodes` together with the function body, then emits the
  // prologue. The driver then emits what the role needs and calls finish().
  void begin(const std::vector<const Node*>& extraNodes = {});
  void emitStatement(const Node* statement);
  void emitStatements(const std::vector<Node*>& statements);
  // Emits `value` and stores it into the property `name` of the receiver (register 0).
  void emitInitialiser(const QualifiedName& name, const Node* value);
  // The default `super()` of a constructor that calls none.
  void emitImplicitSuperCall();
  // Creates and stores a class object (script initialisers).
  void emitClassCreation(ClassSymbol* symbol, std::uint32_t classIndex);
  // Closes the body with an implicit return and adds it to the block; returns the method index.
  std::uint32_t finish();

  void setContext(SourceContext* context);
  [[nodiscard]] block::CodeEmitter& code() { return *emitter_; }
  [[nodiscard]] std::uint32_t methodIndex() const { return methodIndex_; }

 private:
  // ---- Names (MethodGenerator.cpp)
  struct Binding {
    // SelfName: the name a named function expression sees itself by, a property of the scope
    // object it is created in; index is that scope's position in the captured scope chain.
    enum class Kind : std::uint8_t { Register, Slot, SelfName, Global } kind = Kind::Register;
    std::uint32_t index = 0;       // register, slot id, or captured scope (SelfName)
    std::uint32_t scopeIndex = 0;  // Slot: the scope stack entry holding the slot
    TypeRef type;
    QualifiedName global;  // Global: the script slot's name
  };
  struct BlockScope {
    std::map<std::string, Binding> names;
    int withDepth = 0;  // `with` statements open when the scope began
    // The script initialiser's slots of the global object, by their qualified names: a file's own
    // variable and a package's public one of the same name are two slots.
    std::map<QualifiedName, Binding> globals;
  };
  // How an expression designates a storage place.
  struct Reference {
    // SelfName: a property of a captured scope object (the name of a named function expression).
    enum class Kind : std::uint8_t { Register, Slot, Named, Property, Super, SelfName } kind = Kind::Named;
    std::uint32_t index = 0;             // register, slot id, or captured scope (SelfName)
    std::uint32_t scopeIndex = 0;        // Slot
    std::uint32_t name = 0;              // multiname; Property and Super: set by emitReferenceBase
    bool viaThis = false;                // Named: the object is the receiver, not a scope search
    bool strict = true;                  // Named: findpropstrict, else findproperty
    bool late = false;                   // Property and Super: the name is on the operand stack
    const Node* object = nullptr;        // Property: the object expression
    const Node* key = nullptr;           // Property and Super: the member name node, or the index expression
    TypeRef type;                        // the declared type of the place
    Member* member = nullptr;            // the definition, when known
    ClassSymbol* classObject = nullptr;  // the place holds this class's class object
    // Inside `with` (or a filter predicate), a name bound statically to one non-public name (or a
    // SelfName): the open `with` objects are asked for its public name first (emitWithProbe). The
    // base is then the object found and the namespace to use, and `name` a runtime-qualified name.
    bool probesWith = false;
    std::string localName;             // probesWith: the name as written
    std::uint32_t staticName = 0;      // probesWith: the multiname the static binding uses
    NamespaceId staticNamespace;       // probesWith: its namespace
    ClassSymbol* checkedType = nullptr;  // the element type of a typed vector (strict mode's checks only)
  };
  // Temporary scopes (a class's ancestors while it is created, the scope object of a named
  // function expression) never span a statement, so no handler has to rebuild them.
  struct ScopeEntry {
    enum class Kind : std::uint8_t { This, Activation, With, Catch, Temporary } kind;
    std::uint32_t reg = 0;
  };

  void declareLocals();
  void declareParameters();
  [[nodiscard]] Binding newLocal(const std::string& name, TypeRef type, BlockScope& scope);
  // Whether the local or parameter `name` is a slot of the activation rather than a register.
  [[nodiscard]] bool inActivation(const std::string& name) const;
  [[nodiscard]] const Binding* findLocal(const std::string& name, bool& crossesWith) const;
  // The global object's slot that `name` denotes in the code of the current context (its package's
  // names before the file's own), or null.
  [[nodiscard]] const Binding* findGlobal(const BlockScope& scope, const std::string& name) const;
  // Any global object's slot of that local name, or null (hoisting merges a declaration into it).
  [[nodiscard]] static Binding* findGlobalNamed(BlockScope& scope, const std::string& name);
  [[nodiscard]] Reference resolveIdentifier(const Node* identifier, bool forWrite);
  // Inside `with`: makes a reference bound statically to the name `qualified` ask the open `with`
  // objects first, unless the name is public (the scope search by it already asks them).
  void probeWithObjects(Reference& reference, const QualifiedName& qualified);
  // Pushes the object and namespace a probing reference uses: the innermost open `with` object that
  // has the public name, or the place the static binding finds (a `with` object that has the
  // static name itself wins at its own level).
  void emitWithProbe(const Reference& reference);
  // A `with` statement is open here or around the creation of an enclosing function.
  [[nodiscard]] bool insideWith() const;
  // The size of the scope chain the method's closure captures: the position of the first scope this
  // method pushes, as getouterscope counts.
  [[nodiscard]] std::uint32_t capturedScopes() const;
  // The namespaces names are resolved in at compile time: the run-time ones, and in user code the
  // builtin script namespace, so that `list.push(x)` on a typed list binds the builtin method.
  [[nodiscard]] const std::vector<NamespaceId>& openNamespaces();
  // The set of names looked up at run time, without the implicit builtin script namespace: a value of
  // unknown type finds the public prototype functions, which take any receiver (Array.prototype.push
  // stays the generic function instead of a method bound to the prototype object).
  [[nodiscard]] std::uint32_t openSet();
  [[nodiscard]] std::uint32_t openName(const std::string& name) { return shared_.names.inSet(name, openSet()); }
  [[nodiscard]] std::uint32_t publicLateName();
  [[nodiscard]] bool runsOnInstance() const;
  [[nodiscard]] ClassSymbol* builtin(const char* name) { return shared_.symbols.builtinClass(name); }
  [[nodiscard]] TypeRef resolveType(const Node* typeName) { return shared_.types.resolveType(*context_, typeName); }
  void error(const Node* at, MessageId id, std::initializer_list<std::string_view> arguments = {});

  // ---- Scope stack and temporaries (MethodGenerator.cpp)
  void pushScope(ScopeEntry::Kind kind, std::uint32_t reg);
  void popScope();
  // Pushes the scopes of entries [from, to) again from their registers.
  void repushScopes(std::size_t from, std::size_t to);
  [[nodiscard]] std::uint32_t takeTemporary();
  void releaseTemporary(std::uint32_t reg);
  void emitGetLocal(std::uint32_t reg);
  void emitSetLocal(std::uint32_t reg);
  void emitKill(std::uint32_t reg) { code().emit(vexcore::Opcode::Kill, reg); }
  void emitCoerce(const TypeRef& type);
  void emitDefaultValue(const TypeRef& type);
  void emitNumber(double value);
  void emitInt(std::int32_t value);
  void emitString(const std::string& text);
  // Compiles `function` as a closure and pushes it; a non-empty `selfName` is the name the
  // closure's body sees itself by (a named function expression).
  void emitNewFunction(const Node* function, const std::string& name, const std::string& selfName = {});
  // Debug information for a statement at `location` (nothing without debug information).
  void emitDebugPosition(SourceLocation location);
  // With debug information: names register reg for debuggers (registers above 255 stay unnamed).
  void emitDebugRegisterName(const std::string& name, std::uint32_t reg);

  // ---- Statements (MethodGeneratorStatements.cpp)
  struct FinallyFrame {
    block::CodeLabel entry;
    std::uint32_t indexRegister;
    std::vector<std::function<void()>> exits;
  };
  struct Control {
    enum class Kind : std::uint8_t { Loop, Switch, Labeled, Scope, Finally } kind;
    std::vector<std::string> labels;
    std::optional<block::CodeLabel> breakLabel;
    std::optional<block::CodeLabel> continueLabel;
    FinallyFrame* finally = nullptr;
  };
  enum class ExitKind : std::uint8_t { Break, Continue, ReturnValue, ReturnVoid };
  // The parts of a loop; `testFirst` jumps to the test before the first pass. The update (may
  // be null) runs where `continue` goes; a loop without a condition runs until it is left.
  struct LoopParts {
    const Node* condition;
    const Node* body;
    const Node* update;
    bool testFirst;
  };

  void emitBlock(const Node* block);
  void emitVarDef(const Node* definition);
  // The number of the script constant declared by binding when its value folds from other script
  // constants (ConstantFolder::foldedScriptNumber); none for any other binding.
  [[nodiscard]] std::optional<double> foldedScriptNumberOf(const Node* binding);
  void emitIf(const Node* statement);
  void emitWhile(const Node* statement, std::vector<std::string> labels);
  void emitDoWhile(const Node* statement, std::vector<std::string> labels);
  void emitFor(const Node* statement, std::vector<std::string> labels);
  void emitForIn(const Node* statement, std::vector<std::string> labels, bool eachValue);
  void emitSwitch(const Node* statement, std::vector<std::string> labels);
  void emitLabeled(const Node* statement);
  void emitJump(const Node* statement, ExitKind kind);
  void emitReturn(const Node* statement);
  void emitThrow(const Node* statement);
  void emitTry(const Node* statement);
  void emitCatchClause(const Node* clause, std::uint32_t handler, const TypeRef& type);
  void emitWith(const Node* statement);
  void emitExit(std::size_t target, ExitKind kind);
  // Adds `exit` to the ways out of a finally block and selects it for when the block ends.
  void recordFinallyExit(FinallyFrame& frame, std::function<void()> exit);
  // Selects `exit` and jumps into the finally block.
  void enterFinally(FinallyFrame& frame, std::function<void()> exit);
  // A loop whose test follows its body in the code (see LoopParts).
  void emitLoop(const LoopParts& loop, std::vector<std::string> labels);
  void emitLoopBody(const Node* body, std::vector<std::string> labels, block::CodeLabel breakLabel,
                    block::CodeLabel continueLabel);
  // Stores the value on the stack, of type `value`, into a for-in target (a VarDef of one binding or
  // an expression).
  void emitStoreToTarget(const Node* target, const ValueType& value);
  // Code at a label is reached from elsewhere too: its line is written again.
  void bindLabel(block::CodeLabel label) {
    code().bind(label);
    lastDebugLine_ = 0;
  }

  // ---- Expressions (MethodGeneratorExpressions.cpp)
  ValueType emitExpression(const Node* expression);
  // Evaluates for its effects only.
  void emitDiscarded(const Node* expression);
  // Branches to `target` when the condition's value is `jumpWhen`.
  void emitCondition(const Node* condition, block::CodeLabel target, bool jumpWhen);
  [[nodiscard]] Reference referenceOf(const Node* target, bool forWrite);
  // Pushes what a reference needs below its value (object, late name); returns how many values.
  int emitReferenceBase(Reference& reference);
  // Copies the `count` values of a reference's base (for compound assignments).
  void duplicateBase(int count);
  // SetInt writes a value that is an int by the instruction that computed it, which an int register
  // takes without a coerce.
  enum class Access : std::uint8_t { Get, Set, SetInt };
  // Reads the place a reference names (its base pushed) or writes the value on the stack into it;
  // returns the type of the place.
  ValueType emitAccess(const Reference& reference, Access access);
  // Keeps a copy of the value on top of the stack in a temporary register.
  [[nodiscard]] std::uint32_t keepCopyOfTop();
  // Stores the value on the stack into the place (as `store` says), then pushes the kept copy (if any)
  // and frees it.
  void storeThenPushKept(const Reference& reference, std::optional<std::uint32_t> kept, Access store = Access::Set);
  // With the first operand of && or || (or &&=, ||=) on the stack: keeps it when it decides the
  // result, else replaces it with the value of `second`; returns the type of `second`.
  ValueType emitShortCircuit(TokenKind op, const Node* second);
  ValueType emitIdentifier(const Node* identifier);
  ValueType emitMember(const Node* member);
  // `C.K` of a class constant whose reads compile to its value (ClassConstants): pushes the value
  // and gives its type; none, emitting nothing, for any other member expression.
  [[nodiscard]] std::optional<ValueType> emitClassConstant(const Node* member);
  // `C.m()` of a static method whose calls compile to its result (ClassConstants::findResult):
  // pushes the value (nothing when discarded) and gives its type; none, emitting nothing, for any
  // other call.
  [[nodiscard]] std::optional<ValueType> emitConstantCall(const Node* call, bool discard);
  // The static member that `C.key` names when C is a class found by its name as emitIdentifier finds
  // one, outside `with`; null for any other member expression.
  [[nodiscard]] const Member* staticMemberByClassName(const Node* member);
  // A class constant read by its own name in the code of its class or a subclass
  // (ClassConstants::findInOwnClass): pushes the value and gives its type; none, emitting nothing,
  // for any other reference.
  [[nodiscard]] std::optional<ValueType> emitOwnClassConstant(const Reference& reference);
  // The literal of a folded constant, in its declared type.
  void emitFoldedConstant(const FoldedConstant& constant);
  ValueType emitCall(const Node* call, bool discard);
  ValueType emitNew(const Node* creation);
  ValueType emitAssign(const Node* assign, bool discard);
  ValueType emitUpdate(const Node* expression, bool prefix, bool discard);
  ValueType emitUnary(const Node* expression);
  ValueType emitBinary(const Node* expression);
  // The type of the value an operator's instruction computes whatever its operands (add's depends
  // on them: operatorResult decides it).
  ValueType computedType(vexcore::Opcode opcode);
  // The type of what a binary operator's instruction computes from operands of these types.
  ValueType operatorResult(vexcore::Opcode opcode, const ValueType& left, const ValueType& right);
  ValueType emitLogical(const Node* expression);
  ValueType emitConditional(const Node* expression);
  ValueType emitArray(const Node* expression);
  ValueType emitObject(const Node* expression);
  ValueType emitRegExp(const Node* expression);
  ValueType emitFunctionExpression(const Node* function);
  // Emits the arguments from child `first` on; their types go to `types` when given.
  int emitArguments(const Node* call, std::size_t first, std::vector<ValueType>* types = nullptr);
  // A dotted reference to a package-level definition ("a.b.C"), or null.
  [[nodiscard]] Member* packageReference(const Node* expression);
  // The multiname of member `name` of a value of `objectType`; the member when the type declares it.
  [[nodiscard]] std::uint32_t memberName(const ValueType& objectType, const std::string& name, Member** found);
  [[nodiscard]] bool conversionCall(const Node* call);
  [[nodiscard]] bool superAllowed() const;
  void checkWritable(const Reference& reference, const Node* at);
  [[nodiscard]] bool isBuiltinName(const Node* identifier, const char* name);
  // The namespace a qualifier names when it is known here (a reserved word or a namespace
  // definition); false otherwise, with an error when `report` is set.
  [[nodiscard]] bool qualifierNamespace(const Node* qualifier, NamespaceId& result, bool report = true);
  // The multiname of a member name (a word, '*', ns::name or an @attribute name), with the parts
  // known only when the code runs (a namespace value, a name value) pushed; `pushed` counts them.
  [[nodiscard]] std::uint32_t emitNameParts(const Node* name, const ValueType& objectType, Member** found,
                                            int& pushed);
  [[nodiscard]] std::uint32_t emitQualifiedParts(const Node* name, bool attribute, int& pushed);
  [[nodiscard]] ValueType valueOf(const Reference& reference);
  [[nodiscard]] TypeRef typeOfMember(const Member* member) const;

  // ---- Strict mode's checks (MethodGeneratorStrict.cpp); none of them changes the code
  [[nodiscard]] bool strict() const { return shared_.strictIn(context_->fileId); }
  // A value of type `from` stored where `to` is declared.
  void checkCoercion(const ValueType& from, const TypeRef& to, const Node* at);
  // `name` read or written on a value of `objectType`, which found no member by the open namespaces.
  void checkDeclared(const ValueType& objectType, const Node* name);
  // A call of `member` (a method or function) with arguments of these types.
  void checkArguments(const Member* member, const Node* call, const std::vector<ValueType>& arguments);
  // A `new` of `symbol` with arguments of these types.
  void checkConstructorArguments(const ClassSymbol* symbol, const Node* creation,
                                 const std::vector<ValueType>& arguments);
  // A store into a property found on a typed object: a constant or a getter without setter.
  void checkPropertyWritable(const Reference& reference, const Node* at);
  // The type a store into the reference's place coerces to.
  [[nodiscard]] TypeRef storedType(const Reference& reference) const;
  // `==`, `!=`, `===` or `!==` whose result is known from the operands' types: a value that can
  // never be null with null, or values of unrelated types.
  void checkComparison(const Node* comparison, const ValueType& left, const ValueType& right);
  // `++` or `--` of the place: it must hold a number.
  void checkUpdatable(const Reference& reference, const Node* update);
  // The type both operands of `&&`, `||` or `?:` have (the more general of two related classes,
  // Number for two numbers), or null for any.
  [[nodiscard]] ClassSymbol* commonType(const ValueType& first, const ValueType& second);
  // What a for-in loop over a value of this type gives its variable: names (String, for an object
  // whose names are all strings) or values (for each: a vector's elements, an XML list's items).
  [[nodiscard]] ValueType enumeratedType(const ValueType& object, bool eachValue);
  // A function with a declared result whose end can be reached.
  void checkFallsOffEnd();
  // Reads of the function's locals that no assignment can precede.
  void checkUnassignedReads();
  void checkReturnValue(const Node* statement, const ValueType& value);

  // ---- Typed vectors (MethodGeneratorVectors.cpp)
  // The vector type an application Vector.<T> written in code denotes, when it is known here.
  [[nodiscard]] std::optional<TypeRef> appliedType(const Node* apply);
  // A type parameter written in an expression that names a variable or other non-class definition.
  [[nodiscard]] bool namesValue(const Node* typeName) const;
  ValueType emitTypeApply(const Node* apply);
  // Pushes the class object of a type argument (null for `*`).
  void emitTypeArgument(const Node* typeName);
  // The class object of a class named in code: GetLex of its name, except in the class's own code,
  // where it is the receiver of static code (register 0) and the last captured scope of instance
  // code. The class initialiser (and any constructor it runs) runs before the script has stored the
  // class under its name, so a lookup there would find nothing.
  void emitClassObject(const ClassSymbol* type, std::uint32_t name);
  ValueType emitVectorLiteral(const Node* literal);

  // ---- XML (MethodGeneratorXml.cpp)
  ValueType emitXmlLiteral(const Node* literal);
  ValueType emitDescendants(const Node* descendants);
  ValueType emitFilter(const Node* filter);
  void emitDefaultXmlNamespace(const Node* statement);

  GenerationContext& shared_;
  MethodGenerator* parent_;
  MethodSetup setup_;
  SourceContext* context_;
  block::MethodSignature signature_;
  std::uint32_t methodIndex_ = 0;
  FunctionAnalysis analysis_;
  std::optional<block::CodeEmitter> emitter_;
  bool needsActivation_ = false;
  bool pushesThis_ = false;
  std::uint32_t activationRegister_ = 0;
  std::uint32_t activationScopeIndex_ = 0;
  std::uint32_t firstFreeRegister_ = 0;
  std::uint32_t activationSlots_ = 0;
  std::vector<block::Trait> activationTraits_;
  std::vector<BlockScope> scopes_;
  std::vector<ScopeEntry> scopeStack_;
  std::vector<Control> control_;
  std::vector<std::uint32_t> freeTemporaries_;
  std::optional<std::uint32_t> returnRegister_;
  int withDepth_ = 0;
  TypeRef returnType_;
  [[nodiscard]] std::vector<NamespaceId> collectOpenNamespaces() const;
  std::vector<NamespaceId> openNamespaces_;
  std::optional<std::uint32_t> openSet_;
  std::optional<std::uint32_t> publicSet_;
  bool quietUnknownNames_ = false;  // typeof of an undeclared name is no error
  std::uint32_t lastDebugLine_ = 0;
  std::uint32_t lastDebugFile_ = 0;
};

}  // namespace lsc::compiler
