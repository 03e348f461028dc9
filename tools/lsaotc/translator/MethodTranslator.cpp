#include "tools/lsaotc/translator/MethodTranslator.h"

#include <algorithm>

#include "tools/lsaotc/translator/InlineOperations.h"
#include "tools/lsaotc/translator/LoopPolls.h"
#include "tools/lsaotc/translator/MethodWriter.h"

#include "vm/format/AotValueKind.h"

namespace lsaotc {

using lsc::block::Instruction;
using vexcore::Opcode;

namespace {

// The most words of registers, operand stack, scopes and natives a body may keep and still run without
// a stack check of its own. Such a body calls nothing, so its frame (and the C++ compiler's spills) is
// all the stack it takes past its caller's check: 2 KiB, far inside the reserve of at least 128 KiB
// that every host keeps below its stack limit for the run-time's own C++ and the overflow error.
constexpr int kFramelessFrameWords = 256;
// The first line of every body: the core that the body's entry, state and exits take.
constexpr const char* kCoreRead = "    vexcore::VmCore& vm = *env->core();\n";
// The stack check of a body that makes its own, before its frame's declaration.
constexpr const char* kBodyStackCheck = "    vexcore::aotCheckStack(env, vm);\n";

// The enumerator's name in the text of compiled code.
[[nodiscard]] const char* memoryAccessNameOf(vexcore::MemoryAccess access) {
  switch (access) {
    case vexcore::MemoryAccess::kI8: return "kI8";
    case vexcore::MemoryAccess::kI16: return "kI16";
    case vexcore::MemoryAccess::kI32: return "kI32";
    case vexcore::MemoryAccess::kF32: return "kF32";
    case vexcore::MemoryAccess::kF64: break;
  }
  return "kF64";
}

}  // namespace

bool MethodWriter::instruction(const LaidOutInstruction& entry, std::string& failure) {
  const Instruction& in = entry.instruction;
  const int d = entry.stackDepth;
  const int t = d - 1;
  const int c = entry.scopeDepth;
  const int parts = runtimeParts(block_, in);
  const auto op = [&](int i) { return num(in.operands[static_cast<std::size_t>(i)]); };
  // A typed body remembers the class or interface its type tests name once resolved (AotOps.h).
  const auto knownType = [&](const Instruction& test) {
    return types_ != nullptr ? ", " + vars_.knownType(static_cast<std::uint32_t>(test.operands[0])) : std::string();
  };
  const std::uint32_t next = in.offset + in.length;
  const auto branchTarget = [&] { return static_cast<std::uint32_t>(static_cast<std::int64_t>(next) + in.operands[0]); };

  switch (in.opcode) {
    case Opcode::Bkpt:
    case Opcode::Nop:
    case Opcode::Label:
    case Opcode::CoerceA:
    case Opcode::Timestamp:
    case Opcode::Debug:
    case Opcode::BkptLine:
    case Opcode::Pop:
      break;
    // The frame of a method with debug records keeps its line and file for stack traces; they go to
    // the sampler or debugger only while the method's frame record is linked.
    case Opcode::DebugLine:
      line("frame.setLine(" + op(0) + ");");
      line("if (record.isLinked()) vexcore::aotReportLine(env, " + op(0) + ");");
      break;
    case Opcode::DebugFile:
      line("frame.setFile(" + op(0) + ");");
      line("if (record.isLinked()) vexcore::aotReportFile(env, " + op(0) + ");");
      break;
    case Opcode::Throw: line("vexcore::aot::throwValue(st, " + s(t) + ");"); break;
    case Opcode::GetSuper: {
      const int b = d - 1 - parts;
      line(onCopy(b, d, s(b) + " = vexcore::aot::getSuper(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }
    case Opcode::SetSuper: {
      const int b = d - 2 - parts;
      line(onCopy(b, d, "vexcore::aot::setSuper(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }
    case Opcode::Dxns: line("vexcore::aot::setDefaultXmlNamespace(st, " + op(0) + ");"); break;
    case Opcode::DxnsLate: line("vexcore::aot::setDefaultXmlNamespaceLate(st, " + s(t) + ");"); break;
    case Opcode::Kill: line("r[" + op(0) + "] = vexcore::kUndefinedAtom;"); break;

    case Opcode::IfNlt:
    case Opcode::IfNle:
    case Opcode::IfNgt:
    case Opcode::IfNge:
    case Opcode::IfLt:
    case Opcode::IfLe:
    case Opcode::IfGt:
    case Opcode::IfGe: {
      const Opcode o = in.opcode;
      const bool swapped = o == Opcode::IfNle || o == Opcode::IfNgt || o == Opcode::IfLe || o == Opcode::IfGt;
      const std::string x = swapped ? s(t) : s(t - 1);
      const std::string y = swapped ? s(t - 1) : s(t);
      std::string test;
      if (o == Opcode::IfLt || o == Opcode::IfGt) test = "less == vexcore::kTrueAtom";
      else if (o == Opcode::IfLe || o == Opcode::IfGe) test = "less == vexcore::kFalseAtom";
      else if (o == Opcode::IfNlt || o == Opcode::IfNgt) test = "less != vexcore::kTrueAtom";
      else test = "less != vexcore::kFalseAtom";
      line("{ const vexcore::Atom less = vexcore::aot::lessThan(st, " + x + ", " + y + "); if (" + test + ") " +
           jump(in.offset, branchTarget()) + " }");
      break;
    }
    case Opcode::Jump: line(jump(in.offset, branchTarget())); break;
    case Opcode::IfTrue:
    case Opcode::IfFalse:
      line(std::string("if (") + (in.opcode == Opcode::IfFalse ? "!" : "") + "vexcore::aotToBoolean(" + s(t) + ")) " +
           jump(in.offset, branchTarget()));
      break;
    case Opcode::IfEq:
    case Opcode::IfNe:
    case Opcode::IfStrictEq:
    case Opcode::IfStrictNe: {
      const bool strict = in.opcode == Opcode::IfStrictEq || in.opcode == Opcode::IfStrictNe;
      const bool negated = in.opcode == Opcode::IfNe || in.opcode == Opcode::IfStrictNe;
      line(std::string("if (") + (negated ? "!" : "") + "vexcore::aot::" + (strict ? "strictEquals" : "equals") +
           "(st, " + s(t - 1) + ", " + s(t) + ")) " + jump(in.offset, branchTarget()));
      break;
    }
    case Opcode::LookupSwitch: {
      const std::vector<std::uint32_t> targets = branchTargets(in);
      const bool backward = std::any_of(targets.begin(), targets.end(), [&](std::uint32_t to) { return to <= in.offset; });
      if (backward) line(backEdge(in.offset));
      line("switch (vexcore::aot::switchIndex(st, " + s(t) + ")) {");
      // The poll is done above: the cases jump without one (but to offset 0).
      for (std::size_t i = 1; i < targets.size(); ++i) {
        line("  case " + num(static_cast<std::int64_t>(i - 1)) + ": " + jump(0, targets[i]));
      }
      line("  default: " + jump(0, targets[0]));
      line("}");
      break;
    }

    case Opcode::PushWith:
    case Opcode::PushScope:
      line("vexcore::aot::pushScope(st, " + num(c) + ", " + s(t) + ", " +
           (in.opcode == Opcode::PushWith ? "true" : "false") + ");");
      break;
    case Opcode::PopScope: line("vexcore::aot::popScope(st, " + num(c - 1) + ");"); break;
    case Opcode::GetGlobalScope: line(s(d) + " = st.globalObject();"); break;
    case Opcode::GetScopeObject: line(s(d) + " = sc[" + op(0) + "];"); break;
    case Opcode::GetOuterScope: line(s(d) + " = vexcore::aot::outerScope(st, " + op(0) + ");"); break;

    case Opcode::NextName: line(s(t - 1) + " = vexcore::aot::nextName(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::NextValue: line(s(t - 1) + " = vexcore::aot::nextValue(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::HasNext: line(s(t - 1) + " = vexcore::aot::hasNext(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::HasNext2:
      line(s(d) + " = vexcore::aot::hasNext2(st, &r[" + op(0) + "], &r[" + op(1) + "]);");
      break;

    case Opcode::PushNull: line(s(d) + " = vexcore::kNullObjectAtom;"); break;
    case Opcode::PushUndefined: line(s(d) + " = vexcore::kUndefinedAtom;"); break;
    case Opcode::PushTrue: line(s(d) + " = vexcore::kTrueAtom;"); break;
    case Opcode::PushFalse: line(s(d) + " = vexcore::kFalseAtom;"); break;
    case Opcode::PushNaN: line(s(d) + " = st.core->nanAtom();"); break;
    case Opcode::PushByte: line(s(d) + " = vexcore::VmCore::intToAtom(" + num(static_cast<std::int8_t>(in.operands[0])) + ");"); break;
    case Opcode::PushShort:
      line(s(d) + " = vexcore::VmCore::intToAtom(" + num(static_cast<std::int16_t>(in.operands[0])) + ");");
      break;
    case Opcode::Dup: line(s(d) + " = " + s(t) + ";"); break;
    case Opcode::Swap: line("std::swap(" + s(t) + ", " + s(t - 1) + ");"); break;
    case Opcode::PushString: line(s(d) + " = vexcore::aot::poolString(st, " + op(0) + ");"); break;
    case Opcode::PushInt: line(s(d) + " = vexcore::aot::poolInt(st, " + op(0) + ");"); break;
    case Opcode::PushUint: line(s(d) + " = vexcore::aot::poolUint(st, " + op(0) + ");"); break;
    case Opcode::PushDouble: line(s(d) + " = vexcore::aot::poolDouble(st, " + op(0) + ");"); break;
    case Opcode::PushNamespace: line(s(d) + " = vexcore::aot::poolNamespace(st, " + op(0) + ");"); break;

    case Opcode::Li8:
    case Opcode::Li16:
    case Opcode::Li32:
    case Opcode::Lf32:
    case Opcode::Lf64:
    case Opcode::Si8:
    case Opcode::Si16:
    case Opcode::Si32:
    case Opcode::Sf32:
    case Opcode::Sf64: {
      const GlobalMemoryAccess memory = *globalMemoryAccessOf(in.opcode);
      const std::string kind = std::string("vexcore::MemoryAccess::") + memoryAccessNameOf(memory.access);
      if (memory.load) {
        line(s(t) + " = vexcore::aot::load(st, " + kind + ", " + s(t) + ");");
      } else {
        line("vexcore::aot::store(st, " + kind + ", " + s(t - 1) + ", " + s(t) + ");");
      }
      break;
    }

    case Opcode::NewFunction: line(s(d) + " = vexcore::aot::newFunction(st, " + op(0) + ", " + num(c) + ");"); break;
    case Opcode::Call: {
      const int b = d - 2 - static_cast<int>(in.operands[0]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::call(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::Construct: {
      const int b = d - 1 - static_cast<int>(in.operands[0]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::construct(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::CallStatic: {
      const int b = d - 1 - static_cast<int>(in.operands[1]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::callStatic(st, " + op(0) + ", passed, " + op(1) + ");"));
      break;
    }
    case Opcode::CallSuper:
    case Opcode::CallSuperVoid: {
      const int b = d - 1 - static_cast<int>(in.operands[1]) - parts;
      const std::string callText =
          "vexcore::aot::callSuper(st, " + op(0) + ", passed, " + num(parts) + ", " + op(1) + ")";
      line(onCopy(b, d, in.opcode == Opcode::CallSuper ? s(b) + " = " + callText + ";" : "(void)" + callText + ";"));
      break;
    }
    case Opcode::CallProperty:
    case Opcode::CallPropLex:
    case Opcode::CallPropVoid:
    case Opcode::ConstructProp: {
      const int b = d - 1 - static_cast<int>(in.operands[1]) - parts;
      const char* kind = in.opcode == Opcode::CallPropLex ? "kPropLex" : in.opcode == Opcode::ConstructProp ? "kConstructProp"
                                                                                                            : "kProperty";
      const std::string callText = "vexcore::aot::callProperty(st, " + op(0) + ", passed, " + num(parts) + ", " +
                                   op(1) + ", vexcore::aot::CallKind::" + kind + ")";
      line(onCopy(b, d, in.opcode == Opcode::CallPropVoid ? "(void)" + callText + ";" : s(b) + " = " + callText + ";"));
      break;
    }
    case Opcode::ReturnVoid:
      if (returnsUndefinedAsIs_) {
        line(std::string("{ ") + (hasHandlers_ ? "tryFrame.endTry(); " : "") + kFrameExit + "return vexcore::kUndefinedAtom; }");
      } else {
        line(returnWith("vexcore::kUndefinedAtom"));
      }
      break;
    case Opcode::ReturnValue: line(returnWith(s(t))); break;
    case Opcode::ConstructSuper: {
      const int b = d - 1 - static_cast<int>(in.operands[0]);
      line(onCopy(b, d, "vexcore::aot::constructSuper(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::ApplyType: {
      const int b = d - 1 - static_cast<int>(in.operands[0]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::applyType(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::NewObject: {
      const int b = d - 2 * static_cast<int>(in.operands[0]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::newObject(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::NewArray: {
      const int b = d - static_cast<int>(in.operands[0]);
      line(onCopy(b, d, s(b) + " = vexcore::aot::newArray(st, passed, " + op(0) + ");"));
      break;
    }
    case Opcode::NewActivation: line(s(d) + " = vexcore::aot::newActivation(st);"); break;
    case Opcode::NewClass: line(s(t) + " = vexcore::aot::newClass(st, " + op(0) + ", " + s(t) + ", " + num(c) + ");"); break;
    case Opcode::GetDescendants: {
      const int b = d - 1 - parts;
      line(onCopy(b, d, s(b) + " = vexcore::aot::getDescendants(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }
    case Opcode::NewCatch: {
      const auto index = static_cast<std::size_t>(in.operands[0]);
      if (index >= body_.handlers.size() || index >= typePositions_.size()) {
        failure = "newcatch of a handler the body does not have";
        return false;
      }
      line(s(d) + " = vexcore::aot::newCatch(st, " + num(body_.handlers[index].name) + ", " + num(typePositions_[index]) + ");");
      break;
    }

    case Opcode::FindPropStrict:
    case Opcode::FindProperty: {
      const int b = d - parts;
      line(onCopy(b, d, s(b) + " = vexcore::aot::findProperty(st, " + op(0) + ", passed, " + num(parts) + ", " + num(c) + ", " +
           (in.opcode == Opcode::FindPropStrict ? "true" : "false") + ");"));
      break;
    }
    case Opcode::FindDef: line(s(d) + " = " + definitionLookup(in.operands[0]) + ";"); break;
    case Opcode::GetLex: line(s(d) + " = vexcore::aot::getLex(st, " + op(0) + ", " + num(c) + ");"); break;
    case Opcode::GetProperty: {
      const int b = d - 1 - parts;
      line(onCopy(b, d, s(b) + " = vexcore::aot::getProperty(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }
    case Opcode::SetProperty:
    case Opcode::InitProperty: {
      const int b = d - 2 - parts;
      line(onCopy(b, d, std::string("vexcore::aot::") + (in.opcode == Opcode::SetProperty ? "setProperty" : "initProperty") +
                            "(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }
    case Opcode::DeleteProperty: {
      const int b = d - 1 - parts;
      line(onCopy(b, d, s(b) + " = vexcore::aot::deleteProperty(st, " + op(0) + ", passed, " + num(parts) + ");"));
      break;
    }

    case Opcode::GetLocal: line(s(d) + " = r[" + op(0) + "];"); break;
    case Opcode::SetLocal: line("r[" + op(0) + "] = " + s(t) + ";"); break;
    case Opcode::GetLocal0:
    case Opcode::GetLocal1:
    case Opcode::GetLocal2:
    case Opcode::GetLocal3:
      line(s(d) + " = r[" + num(static_cast<int>(in.opcode) - static_cast<int>(Opcode::GetLocal0)) + "];");
      break;
    case Opcode::SetLocal0:
    case Opcode::SetLocal1:
    case Opcode::SetLocal2:
    case Opcode::SetLocal3:
      line("r[" + num(static_cast<int>(in.opcode) - static_cast<int>(Opcode::SetLocal0)) + "] = " + s(t) + ";");
      break;
    case Opcode::GetSlot: line(s(t) + " = vexcore::aot::getSlot(st, " + s(t) + ", " + op(0) + ");"); break;
    case Opcode::SetSlot: line("vexcore::aot::setSlot(st, " + s(t - 1) + ", " + op(0) + ", " + s(t) + ");"); break;
    case Opcode::GetGlobalSlot: line(s(d) + " = vexcore::aot::getGlobalSlot(st, " + op(0) + ");"); break;
    case Opcode::SetGlobalSlot: line("vexcore::aot::setGlobalSlot(st, " + op(0) + ", " + s(t) + ");"); break;

    case Opcode::ConvertS: line(s(t) + " = vexcore::aot::convertString(st, " + s(t) + ");"); break;
    case Opcode::CoerceS: line(s(t) + " = vexcore::aot::coerceString(st, " + s(t) + ");"); break;
    case Opcode::EscXElem: line(s(t) + " = vexcore::aot::escapeElement(st, " + s(t) + ");"); break;
    case Opcode::EscXAttr: line(s(t) + " = vexcore::aot::escapeAttribute(st, " + s(t) + ");"); break;
    case Opcode::ConvertI:
    case Opcode::CoerceI: line(s(t) + " = vexcore::aot::convertInt(st, " + s(t) + ");"); break;
    case Opcode::ConvertU:
    case Opcode::CoerceU: line(s(t) + " = vexcore::aot::convertUint(st, " + s(t) + ");"); break;
    case Opcode::ConvertD:
    case Opcode::CoerceD: line(s(t) + " = vexcore::aot::convertNumber(st, " + s(t) + ");"); break;
    case Opcode::ConvertB:
    case Opcode::CoerceB: line(s(t) + " = vexcore::VmCore::booleanAtom(" + s(t) + ");"); break;
    case Opcode::ConvertO: line(s(t) + " = vexcore::aot::convertObject(st, " + s(t) + ");"); break;
    case Opcode::CheckFilter: line("vexcore::aot::checkFilter(st, " + s(t) + ");"); break;
    case Opcode::Coerce: line(s(t) + " = vexcore::aot::coerce(st, " + op(0) + ", " + s(t) + knownType(in) + ");"); break;
    case Opcode::AsType: line(s(t) + " = vexcore::aot::asType(st, " + op(0) + ", " + s(t) + knownType(in) + ");"); break;
    case Opcode::AsTypeLate: line(s(t - 1) + " = vexcore::aot::asTypeLate(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::IsType: line(s(t) + " = vexcore::aot::isType(st, " + op(0) + ", " + s(t) + knownType(in) + ");"); break;
    case Opcode::IsTypeLate: line(s(t - 1) + " = vexcore::aot::isTypeLate(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::CoerceO: line(s(t) + " = vexcore::aotUndefinedToNull(" + s(t) + ");"); break;
    case Opcode::TypeOf: line(s(t) + " = vexcore::aot::typeOf(st, " + s(t) + ");"); break;
    case Opcode::InstanceOf: line(s(t - 1) + " = vexcore::aot::instanceOf(st, " + s(t - 1) + ", " + s(t) + ");"); break;
    case Opcode::In: line(s(t - 1) + " = vexcore::aot::in(st, " + s(t - 1) + ", " + s(t) + ");"); break;

    case Opcode::Negate: line(s(t) + " = vexcore::aot::negate(st, " + s(t) + ");"); break;
    case Opcode::NegateI: line(s(t) + " = vexcore::aot::negateInt(st, " + s(t) + ");"); break;
    case Opcode::Increment:
    case Opcode::Decrement:
      line(s(t) + " = vexcore::aot::increment(st, " + s(t) + ", " + (in.opcode == Opcode::Increment ? "1" : "-1") + ");");
      break;
    case Opcode::IncLocal:
    case Opcode::DecLocal:
      line("r[" + op(0) + "] = vexcore::aot::increment(st, r[" + op(0) + "], " + (in.opcode == Opcode::IncLocal ? "1" : "-1") + ");");
      break;
    case Opcode::IncrementI:
    case Opcode::DecrementI:
      line(s(t) + " = vexcore::aot::incrementInt(st, " + s(t) + ", " + (in.opcode == Opcode::IncrementI ? "1" : "-1") + ");");
      break;
    case Opcode::IncLocalI:
    case Opcode::DecLocalI:
      line("r[" + op(0) + "] = vexcore::aot::incrementInt(st, r[" + op(0) + "], " +
           (in.opcode == Opcode::IncLocalI ? "1" : "-1") + ");");
      break;
    case Opcode::Not: line(s(t) + " = vexcore::atomFromBool(!vexcore::aotToBoolean(" + s(t) + "));"); break;
    case Opcode::BitNot: line(s(t) + " = vexcore::aot::bitNot(st, " + s(t) + ");"); break;
    case Opcode::Add:
    case Opcode::Subtract:
    case Opcode::Multiply:
    case Opcode::Divide:
    case Opcode::Modulo: {
      const char* name = in.opcode == Opcode::Add ? "add" : in.opcode == Opcode::Subtract ? "subtract"
                       : in.opcode == Opcode::Multiply ? "multiply" : in.opcode == Opcode::Divide ? "divide" : "modulo";
      line(s(t - 1) + " = vexcore::aot::" + name + "(st, " + s(t - 1) + ", " + s(t) + ");");
      break;
    }
    case Opcode::LShift:
    case Opcode::RShift:
    case Opcode::URShift:
    case Opcode::BitAnd:
    case Opcode::BitOr:
    case Opcode::BitXor:
    case Opcode::AddI:
    case Opcode::SubtractI:
    case Opcode::MultiplyI: {
      const Opcode o = in.opcode;
      const char* kind = o == Opcode::LShift ? "kLShift" : o == Opcode::RShift ? "kRShift" : o == Opcode::URShift ? "kURShift"
                       : o == Opcode::BitAnd ? "kAnd" : o == Opcode::BitOr ? "kOr" : o == Opcode::BitXor ? "kXor"
                       : o == Opcode::AddI ? "kAddI" : o == Opcode::SubtractI ? "kSubtractI" : "kMultiplyI";
      line(s(t - 1) + " = vexcore::aot::intOp(st, vexcore::aot::IntOp::" + kind + ", " + s(t - 1) + ", " + s(t) + ");");
      break;
    }
    case Opcode::Equals:
    case Opcode::StrictEquals:
      line(s(t - 1) + " = vexcore::atomFromBool(vexcore::aot::" +
           (in.opcode == Opcode::Equals ? "equals" : "strictEquals") + "(st, " + s(t - 1) + ", " + s(t) + "));");
      break;
    case Opcode::LessThan:
    case Opcode::LessEquals:
    case Opcode::GreaterThan:
    case Opcode::GreaterEquals: {
      const Opcode o = in.opcode;
      const bool swapped = o == Opcode::LessEquals || o == Opcode::GreaterThan;
      const bool wantLess = o == Opcode::LessThan || o == Opcode::GreaterThan;
      const std::string x = swapped ? s(t) : s(t - 1);
      const std::string y = swapped ? s(t - 1) : s(t);
      line("{ const vexcore::Atom less = vexcore::aot::lessThan(st, " + x + ", " + y + "); " + s(t - 1) +
           " = vexcore::atomFromBool(less == " + (wantLess ? "vexcore::kTrueAtom" : "vexcore::kFalseAtom") + "); }");
      break;
    }
    case Opcode::Sxi1:
    case Opcode::Sxi8:
    case Opcode::Sxi16: {
      const char* kind = in.opcode == Opcode::Sxi1 ? "kBit1" : in.opcode == Opcode::Sxi8 ? "kByte" : "kShort";
      line(s(t) + " = vexcore::aot::signExtend(st, vexcore::SignExtendWidth::" + kind + ", " + s(t) + ");");
      break;
    }
    default:
      failure = std::string("instruction ") + in.info().mnemonic + " is not translated";
      return false;
  }
  return true;
}

namespace {

// Whether the body records source positions (debugline, debugfile): its frame is then a DebugCallFrame.
bool recordsSourcePositions(const StackLayout& layout) {
  return std::any_of(layout.instructions.begin(), layout.instructions.end(), [](const LaidOutInstruction& entry) {
    const Opcode opcode = entry.instruction.opcode;
    return opcode == Opcode::DebugLine || opcode == Opcode::DebugFile;
  });
}

// Whether some instruction reads or writes register index (by an operand or by its own opcode).
bool namesRegister(const StackLayout& layout, int index) {
  return std::any_of(layout.instructions.begin(), layout.instructions.end(), [index](const LaidOutInstruction& entry) {
    const lsc::block::Instruction& in = entry.instruction;
    if (localRead(in) == index || localWrite(in) == index) return true;
    bool named = false;
    forEachRegisterOperand(in, [&](int operand) { named |= operand == index; });
    return named;
  });
}

VerifiedMethod withAtomRegisters(const VerifiedMethod& types) {
  VerifiedMethod copy = types;
  for (auto& [offset, instruction] : copy.instructions) {
    for (FrameForms* forms : {&instruction.before, &instruction.after}) {
      for (int i = 0; i < copy.localCount && i < static_cast<int>(forms->values.size()); ++i) {
        forms->values[static_cast<std::size_t>(i)] = TypedForm::Atom;
      }
    }
  }
  return copy;
}

}  // namespace

std::string MethodWriter::parameterAtom(int i, const std::string& word) const {
  const auto index = static_cast<std::size_t>(i);
  if (types_ != nullptr && index < types_->parameterKinds.size()) {
    switch (static_cast<vexcore::AotValueKind>(types_->parameterKinds[index])) {
      case vexcore::AotValueKind::kAtom: return word;
      case vexcore::AotValueKind::kObject: return "vexcore::aot::typed::taggedObject(" + word + ")";
      default: break;
    }
  }
  return "vexcore::aot::boxParameter(st, " + num(i) + ", " + word + ")";
}

bool MethodWriter::write(TranslatedMethod& out, std::string& failure) {
  const NativeSignature& signature = out.signature;
  returnForm_ = signature.returnForm;
  returnsUndefinedAsIs_ = signature.returnsUndefinedAsIs;
  const int paramCount = static_cast<int>(signature.params.size()) - 1;
  const int localCount = std::max(static_cast<int>(body_.localCount), paramCount + 2);

  // The declaration.
  std::string head = std::string(signature.resultType()) + " " + out.functionName + "(";
  for (int i = 0; i <= paramCount; ++i) {
    head += std::string(NativeSignature::cppType(signature.params[static_cast<std::size_t>(i)])) + " p" + num(i) + ", ";
  }
  if (signature.takesRest) head += "vexcore::Atom* rest, int32_t restCount, ";
  head += "vexcore::MethodEnv* env)";
  out.declaration = head + ";\n";
  head += " {\n";

  // Entry: the frame, then the registers from the parameters.
  // The core, read once: the entry, the state and every exit take it.
  code_ += kCoreRead;
  // The stack check and the frame go here once the body is known (frameless or not).
  const std::size_t frameEntryAt = code_.size();
  code_ += "    vexcore::Atom r[" + num(localCount) + "];\n";
  code_ += "    vexcore::Atom s[" + num(layout_.maxStack + 1) + "];\n";
  code_ += "    vexcore::Atom sc[" + num(std::max(layout_.maxScope, 1)) + "];\n";
  code_ += "    vexcore::aot::MethodState st(env, vm, &frame, sc, " + num(std::max(layout_.maxScope, 1)) + ");\n";
  // Where a frameless body's state says that its frame is linked on demand (below).
  const std::size_t stateEndAt = code_.size() - 3;
  // Where the registers are filled from the parameters, the body's own code from there on.
  const std::size_t registersAt = code_.size();
  // A typed body reads a parameter that arrives and starts as a native from that native, never from its
  // register; the register is then filled only for the call-stack record of an observed call.
  const FrameForms* lazyEntryForms =
      types_ != nullptr && !layout_.instructions.empty() && !signature.takesRest
          ? &types_->instructions.at(layout_.instructions.front().instruction.offset).before
          : nullptr;
  // By parameter: the boxing of one that arrives native and stays out of its register, and its Atom
  // as it arrives (for the record of an observed call).
  std::vector<std::string> lazilyBoxed(static_cast<std::size_t>(paramCount) + 1);
  // A typed body without handlers, debug records or a rest array links the record of an observed
  // call in an entry of its own, from the parameters as they arrive (see below).
  const bool observedApart = types_ != nullptr && !hasHandlers_ && !hasDebugRecords(layout_) && !signature.takesRest;
  std::vector<std::string> arrivingAtoms(static_cast<std::size_t>(paramCount) + 1);
  for (int i = 0; i <= paramCount; ++i) {
    const ValueForm form = signature.params[static_cast<std::size_t>(i)];
    const std::string p = "p" + num(i);
    std::string& arriving = arrivingAtoms[static_cast<std::size_t>(i)];
    std::string word;
    switch (form) {
      case ValueForm::Word: {
        // The receiver arrives as its Atom (AotBlock.cpp); other words are boxed by their run-time type.
        arriving = i == 0 ? p : parameterAtom(i, p);
        // A parameter the body never names needs no register there (a listener's unused event,
        // say); its boxing is then left to the observed entry.
        const bool unnamed = i != 0 && observedApart && lazyEntryForms != nullptr &&
                             !isNative(lazyEntryForms->local(i)) && !namesRegister(layout_, i);
        if (!unnamed) code_ += "    r[" + num(i) + "] = " + arriving + ";\n";
        continue;
      }
      case ValueForm::Int: word = "static_cast<uint32_t>(" + p + ")"; break;
      case ValueForm::Uint:
      case ValueForm::Boolean: word = "static_cast<uint64_t>(" + p + ")"; break;
      case ValueForm::Number: word = "vexcore::AotValue::fromDouble(" + p + ")"; break;
      case ValueForm::String:
      case ValueForm::Namespace: word = "reinterpret_cast<uint64_t>(" + p + ")"; break;
    }
    const TypedForm typed = typedFormOf(form);
    if (isNative(typed)) {
      arriving = convertText(p, typed, TypedForm::Atom);
      if (lazyEntryForms != nullptr && isNative(lazyEntryForms->local(i))) {
        lazilyBoxed[static_cast<std::size_t>(i)] = arriving;
      } else {
        code_ += "    r[" + num(i) + "] = " + arriving + ";\n";
      }
    } else {
      arriving = std::string("vexcore::AotValue::box(*st.core, vexcore::AotValueKind::") + NativeSignature::valueKind(form) + ", " +
                 word + ")";
      code_ += "    r[" + num(i) + "] = " + arriving + ";\n";
    }
  }
  if (signature.takesRest) {
    code_ += "    vexcore::aot::initRegisters(st, r, " + num(localCount) + ", rest, restCount);\n";
  } else if (paramCount + 1 < localCount) {
    // The other registers start undefined.
    code_ += "    for (int i = " + num(paramCount + 1) + "; i < " + num(localCount) + "; ++i) r[i] = vexcore::kUndefinedAtom;\n";
  }
  // The profiling frame over the receiver and the parameters, linked only while an observer watches.
  // Tested on the core already at hand, so that the unobserved path reads no more of the environment.
  // A typed body without handlers or debug records keeps its values in natives: the record then gets
  // a copy of the receiver and the parameters as they arrived, as a record over the registers would
  // keep them in memory all along. Elsewhere a handler or a debugger reads the registers in place.
  // Such a body (without a rest array) has an entry of its own for observed calls, out of line,
  // which links the record and calls the body: the body then has no cleanup on its exits, which
  // would make the C++ compiler keep its Number values in memory across every call it makes.
  if (!observedApart) {
    code_ += "    vexcore::CallFrameRecord record;\n";
    std::string observed;
    for (int i = 0; i <= paramCount; ++i) {
      const std::string& boxed = lazilyBoxed[static_cast<std::size_t>(i)];
      if (!boxed.empty()) observed += " r[" + num(i) + "] = " + boxed + ";";
    }
    observed += " vexcore::aotEnterObserved(&record, env, r, " + num(paramCount) + ");";
    code_ += "    if (vm.callObserver() != nullptr) [[unlikely]] {" + observed + " }\n";
  }

  // Typed: the natives of the first instruction's frame, from the parameters or their registers
  // (their declarations go first, once the body has named them all).
  const std::size_t declarationsAt = code_.size();
  if (types_ != nullptr && !layout_.instructions.empty()) {
    const FrameForms& entryForms = types_->instructions.at(layout_.instructions.front().instruction.offset).before;
    for (int i = 0; i < types_->localCount; ++i) {
      const TypedForm form = entryForms.local(i);
      if (!isNative(form)) continue;
      const TypedForm given = i <= paramCount ? typedFormOf(signature.params[static_cast<std::size_t>(i)]) : TypedForm::Atom;
      const std::string source = isNative(given) ? "p" + num(i) : "r[" + num(i) + "]";
      line(rv(i, form) + " = " + convertText(source, given, form) + ";");
    }
  }

  keepsMemoryView_ = types_ != nullptr && usesGlobalMemory();
  findCountedLoops();
  findVectorViews();
  findCountedVectorLoops();
  // Handlers: one try frame, a catch that resumes at the chosen handler.
  const std::size_t handlerCount = body_.handlers.size();
  if (hasHandlers_) {
    code_ += "    static const vexcore::AotHandler kHandlers[] = {";
    for (std::size_t h = 0; h < handlerCount; ++h) {
      const lsc::block::ExceptionHandler& handler = body_.handlers[h];
      code_ += "{" + num(handler.from) + ", " + num(handler.to) + ", " + num(handler.target) + ", " + num(handler.type) +
               ", " + num(handler.name) + ", 0}, ";
    }
    code_ += "};\n";
    code_ += "    vexcore::Traits* types[" + num(static_cast<std::int64_t>(handlerCount)) + "];\n";
    for (std::size_t h = 0; h < handlerCount; ++h) {
      code_ += "    types[" + num(static_cast<std::int64_t>(h)) + "] = vexcore::aot::handlerType(st, " +
               num(body_.handlers[h].type) + ");\n";
    }
    code_ += "    int32_t offset = -1;\n    int32_t handler = -1;\n    vexcore::Atom caught = vexcore::kUndefinedAtom;\n";
    code_ += "    vexcore::TryFrame tryFrame;\n    tryFrame.beginTry(*st.core);\n";
    code_ += "    for (;;) {\n    try {\n";
    code_ += "    switch (handler) {\n";
    for (std::size_t h = 0; h < handlerCount; ++h) {
      // The caught value in the form the handler's code takes it.
      std::string take = "s[0] = caught; ";
      if (types_ != nullptr) {
        const auto found = types_->instructions.find(body_.handlers[h].target);
        const TypedForm form = found != types_->instructions.end() && found->second.before.stackDepth > 0
                                   ? found->second.before.stack(0, types_->localCount)
                                   : TypedForm::Atom;
        if (isNative(form)) take += sv(0, form) + " = " + convertText("caught", TypedForm::Atom, form) + "; ";
      }
      // What threw, or the caught value's conversion, may have run code that replaced the memory.
      if (keepsMemoryView_) take += "memoryView.size = 0; ";
      if (!forgetVectorViews_.empty()) take += forgetVectorViews_ + " ";
      code_ += "      case " + num(static_cast<std::int64_t>(h)) + ": st.resetScopes(" + num(std::max(layout_.maxScope, 1)) + "); " + take + "goto " +
               label(body_.handlers[h].target) + ";\n";
    }
    code_ += "      default: break;\n    }\n";
  }

  // The body.
  const std::size_t bodyAt = code_.size();
  trustsNullProofs_ = types_ != nullptr && !hasDebugRecords(layout_);
  if (trustsNullProofs_) {  // typed, no debug records
    ownTexts_ = findOwnTextAppends(layout_, *types_);
    findHeldInstances();
    if (blockTypes_ != nullptr) workLists_ = findWorkLists(block_, *blockTypes_, body_, layout_, *types_);
    findUnreadMathReceivers();
    provenRegisters_ = ProvenRegisters(layout_, body_);
  }
  if (types_ != nullptr) {
    findKeptClasses();
    findStoredObjectFields();
  }
  // A counted loop's run replaces its back edge's poll itself.
  earlyLoopPolls_ = trustsNullProofs_ && countedLoops_.empty() ? findEarlyLoopPolls(layout_) : std::map<int, int>{};
  polledEarly_.clear();
  for (const auto& [labelIndex, edge] : earlyLoopPolls_) {
    const std::uint32_t edgeOffset = layout_.instructions[static_cast<std::size_t>(edge)].instruction.offset;
    polledEarly_.insert(edgeOffset);
    if (budgetedPolls_.count(edgeOffset) != 0) {
      budgetedPolls_.insert(layout_.instructions[static_cast<std::size_t>(labelIndex)].instruction.offset);
    }
  }
  const FrameForms* previous = nullptr;  // the frame after the last instruction, when it falls through
  int fallsInto = -1;                    // the layout index the last instruction falls through to
  for (const LaidOutInstruction& entry : layout_.instructions) {
    if (!entry.reached) continue;
    const int index = static_cast<int>(&entry - layout_.instructions.data());
    if (trustsNullProofs_) provenRegisters_.enter(entry, fallsInto == index);
    if (types_ != nullptr) {
      current_ = &types_->instructions.at(entry.instruction.offset);
      const std::size_t joinAt = code_.size();
      instructionStarts_[index] = joinAt;
      if (!pendingTexts_.empty() && !keepsPendingTexts(entry)) {
        flushTexts(ownTexts_.stores.count(index) != 0 ? entry.stackDepth - 1 : -1);
      }
      // Falling through to a return that other paths also reach: this path returns at once.
      if (previous != nullptr && entry.branchTarget) {
        if (const std::optional<std::string> direct = forwardedReturn(previous, entry.instruction.offset)) {
          line(*direct);
          previous = nullptr;
        }
      }
      if (previous != nullptr) {
        const std::string moves = transfer(*previous, current_->before);
        if (!moves.empty()) line(moves);
      }
      markMemoryChanges(joinAt, joinAt);
      markVectorViewChanges(joinAt, joinAt);
      // Paths join here: exact integers and tagged words were known on one path only.
      if (entry.branchTarget) {
        exact_.clear();
        exactLocals_.clear();
        taggedObjects_.clear();
      }
      takeCountedLoopBody(index);
    }
    if (entry.branchTarget) code_ += label(entry.instruction.offset) + ":\n";
    // A loop's poll run early, here: the label's offset picks the handler an interrupt goes to.
    if (earlyLoopPolls_.count(index) != 0) line(backEdge(entry.instruction.offset));
    if (types_ != nullptr) markCountedLoopHead(index);
    // In a body with handlers, the offset of every instruction that may throw picks the handler.
    if (hasHandlers_ && entry.instruction.info().mayThrow) line("offset = " + num(entry.instruction.offset) + ";");
    if (types_ == nullptr) {
      if (!instruction(entry, failure)) return false;
      continue;
    }
    const std::size_t instructionAt = code_.size();
    wroteViewedAccess_ = false;
    keptVectorViews_ = false;
    if (!typedInstruction(entry) && !boxedInstruction(entry, failure)) return false;
    noteCountedLength(entry, instructionAt);
    addCountedLoopRun(index, instructionAt);
    addCountedVectorLoop(index, instructionAt);
    // An access through a view, and a call that keeps the views, forget them themselves where they
    // may change a vector.
    if (!wroteViewedAccess_ && !keptVectorViews_) markVectorViewChanges(instructionAt, instructionAt);
    // A memory access changes nothing before its own access; other code is marked where it starts,
    // so that every path out of it (its branches included) reads the view again.
    markMemoryChanges(instructionAt, isGlobalMemoryAccess(entry.instruction.opcode) ? code_.size() : instructionAt);
    shareReadOwnText(index, entry);
    settleExact(entry);
    if (trustsNullProofs_) {
      const int nullTested = current_->nullTestsObject ? entry.stackDepth - 1 - current_->nullTestOperand : -1;
      provenRegisters_.leave(entry, current_->nullChecks, unchangedStackSlots(entry, current_->after.stackDepth),
                             nullTested);
    }
    fallsInto = fallsThrough(entry.instruction.opcode) ? index + 1 : -1;
    previous = fallsThrough(entry.instruction.opcode) ? &current_->after : nullptr;
  }
  code_ += "    __builtin_unreachable();\n";
  // A typed body of inline operations with a small frame only runs without a frame of its own
  // (InlineOperations.h).
  const int frameWords = localCount + layout_.maxStack + 1 + std::max(layout_.maxScope, 1) + vars_.count();
  const bool frameless = types_ != nullptr && !hasHandlers_ && !signature.takesRest &&
                         frameWords <= kFramelessFrameWords &&
                         callsOnlyFramelessOperations(std::string_view(code_).substr(bodyAt));
  // Such a body with no loop (whose poll may run any code) that calls only operations that leave
  // views true, from its parameters' boxing on, leaves a caller's views true.
  const bool leavesVectorViews =
      frameless && !hasLoop() && leavesVectorViewsCurrent(std::string_view(code_).substr(registersAt));
  // A frameless body whose calls are all inline operations reads its environment only in its observed
  // entry.
  const bool readsEnvironmentWhenObserved = frameless && leavesEnvironmentUnread(std::string_view(code_).substr(registersAt));
  // A frameless body with an entry of its own checks the stack there, not in the body (below).
  const bool bodyChecksStack = !frameless || !observedApart;
  if (frameless) {
    for (std::size_t at = code_.find(kFrameExit, bodyAt); at != std::string::npos; at = code_.find(kFrameExit, at)) {
      code_.erase(at, std::string_view(kFrameExit).size());
    }
  } else {
    giveBackWorkLists(bodyAt);
  }
  if (types_ != nullptr) {
    code_.insert(declarationsAt, vars_.declarations() + (keepsMemoryView_ ? "    vexcore::GlobalMemoryView memoryView;\n" : "") +
                                     vectorViewDeclarations() + workListHolds());
  }
  // A frame linked by its declaration writes its words once; a frameless body's state still names one,
  // which its declaration leaves unwritten until a rare path links it.
  // A body with source positions keeps them in its frame (its debug records call out of line, so it
  // is never frameless).
  const char* frameDeclaration = frameless                          ? "    vexcore::UnlinkedFrame frame;\n"
                                 : recordsSourcePositions(layout_) ? "    vexcore::DebugCallFrame frame(vm, env);\n"
                                                                   : "    vexcore::CallFrame frame(vm, env);\n";
  // The state of a frameless body links its frame on demand (inserted after the declarations, which
  // come later in the text, and before the frame's entry, which comes earlier).
  if (frameless) code_.insert(stateEndAt, ", true");
  code_.insert(frameEntryAt, std::string(bodyChecksStack ? kBodyStackCheck : "") + frameDeclaration);
  if (hasHandlers_) {
    code_ += "    } catch (const vexcore::ScriptExceptionUnwind&) {\n    }\n";
    code_ += "    handler = vexcore::aotFindCatchHandler(env, &tryFrame, offset, " +
             num(static_cast<std::int64_t>(handlerCount)) + ", kHandlers, types, &caught);\n";
    code_ += "    }\n";
  }
  // A frameless body is small and calls nothing: the C++ compiler may inline it into callers that
  // call it by name.
  if (frameless) {
    out.declaration.insert(0, "inline ");
    head.insert(0, "inline ");
  }
  out.awaitsViewKeepingCallees = awaitsViewKeepingCallees_;
  out.namedCallees.assign(namedCallees_.begin(), namedCallees_.end());
  out.inlineTestedCallees.assign(inlineTestedCallees_.begin(), inlineTestedCallees_.end());
  out.referenceTestedCallees.assign(referenceTestedCallees_.begin(), referenceTestedCallees_.end());
  out.unobservedCallees.assign(unobservedCallees_.begin(), unobservedCallees_.end());
  out.environmentTestedCallees.assign(environmentTestedCallees_.begin(), environmentTestedCallees_.end());
  out.linkedCallees.assign(linkedCallees_.begin(), linkedCallees_.end());
  out.dependencyCallees.assign(dependencyCallees_.begin(), dependencyCallees_.end());
  out.dependencyEntries.assign(dependencyEntries_.begin(), dependencyEntries_.end());
  // The entry compiled callers of the same part call by name (the block emits it only for a method
  // such a caller names): they pass the core they run on (the callee's too), so that the observer
  // test reads no more of the callee's environment.
  const std::string name = out.functionName;
  const std::size_t nameAt = head.find(" " + name + "(") + 1;
  std::string fromCaller = head;
  fromCaller.replace(fromCaller.rfind("vexcore::MethodEnv* env)"), std::string_view("vexcore::MethodEnv* env)").size(),
                     "vexcore::MethodEnv* env, vexcore::VmCore& caller)");
  fromCaller.insert(nameAt + name.size(), "_from");
  if (!fromCaller.starts_with("inline ")) fromCaller.insert(0, "inline ");
  std::string arguments;
  for (int i = 0; i <= paramCount; ++i) arguments += "p" + num(i) + ", ";
  if (signature.takesRest) arguments += "rest, restCount, ";
  arguments += "env";
  // Beside it, the entry of a caller that found no observer watching calls (a loop's copy, which
  // tests that once on its entry, MethodWriter::addCountedVectorLoop): the body with no test.
  const std::string fromName = " " + name + "_from(";
  std::string unobservedCaller = "[[gnu::always_inline]] " + fromCaller;
  unobservedCaller.replace(unobservedCaller.find(fromName), fromName.size(), " " + name + "_fromUnobserved(");
  out.callerEntryDeclaration = fromCaller.substr(0, fromCaller.size() - 3) + ";\n";
  out.unobservedCallerEntryDeclaration = unobservedCaller.substr(0, unobservedCaller.size() - 3) + ";\n";
  const bool takesCore = signature.passesCoreInRegister();
  out.linkedEntry = linkedEntryText(fromCaller, name, arguments, takesCore);
  if (!observedApart) {
    out.code = head + code_ + "}\n";
    out.callerEntryCode = fromCaller + "    (void)caller;\n    return " + name + "(" + arguments + ");\n}\n";
    out.unobservedCallerEntryCode = unobservedCaller + "    return " + name + "_from(" + arguments + ", caller);\n}\n";
    return true;
  }
  // A small frameless body is inlined, with its caller entry, wherever a compiled caller calls it by name.
  const bool inlined = frameless && body_.code.size() <= kInlinedBodyBytes;
  out.inlinedByName = inlined;
  out.readsEnvironmentRarely = inlined && readsEnvironmentWhenObserved;
  out.inlinedIntoCallers = inlined;
  out.frameless = frameless;
  out.leavesVectorViews = leavesVectorViews;
  out.keepsReferenceSlots = leavesVectorViews && keepsReferenceSlots(std::string_view(code_).substr(registersAt));
  out.smallFramed = !frameless && body_.code.size() <= kInlinedFramedBodyBytes && !hasLoopThatCalls();
  // The body, the observed entry and the function itself, which picks one of them.
  const auto renamed = [&](const std::string& suffix, bool keepsInline) {
    std::string text = head;
    text.insert(nameAt + name.size(), suffix);
    if (!keepsInline && text.starts_with("inline ")) text.erase(0, 7);
    return text;
  };
  // The body takes the core from its entries rather than reading it through env: a compiled caller
  // has its own at hand in a register (the callee's too), which saves the load on entry. Where the
  // core would travel on the stack (the integer argument registers all taken), the body reads it
  // through env instead: one load, where a stack argument costs every caller a push and the pops
  // after the call, and keeps the entries from passing the call on as a jump.
  std::string body = renamed("_unobserved", true);
  if (takesCore) {
    body.replace(body.rfind("vexcore::MethodEnv* env)"), std::string_view("vexcore::MethodEnv* env)").size(),
                 "vexcore::MethodEnv* env, vexcore::VmCore& vm)");
    body += code_.substr(std::string_view(kCoreRead).size());
  } else {
    body += code_;
  }
  const auto callsBody = [&](const std::string& core) {
    return "    return " + name + "_unobserved(" + arguments + (takesCore ? ", " + core : std::string()) + ");\n";
  };
  // The stack check (which also delivers a pending interrupt) comes before the record is linked, as
  // in a body that links its own record.
  std::string observed = "    vexcore::VmCore& vm = *env->core();\n    vexcore::aotCheckStack(env, vm);\n"
                         "    vexcore::CallFrame frame;\n"
                         "    vexcore::Atom sc[1];\n    vexcore::aot::MethodState st(env, vm, &frame, sc, 1);\n"
                         "    vexcore::CallFrameRecord record;\n"
                         "    vexcore::Atom observedArguments[" + num(paramCount + 1) + "];\n";
  for (int i = 0; i <= paramCount; ++i) {
    observed += "    observedArguments[" + num(i) + "] = " + arrivingAtoms[static_cast<std::size_t>(i)] + ";\n";
  }
  observed += "    vexcore::aotEnterObserved(&record, env, observedArguments, " + num(paramCount) + ");\n";
  observed += callsBody("vm");
  std::string entry = head;
  if (!frameless) {
    out.declaration.insert(0, "inline ");
    entry.insert(0, "inline ");
  }
  // The entry reached by address (thunks, the method table, calls through a callee's code address)
  // checks the stack of a frameless body: native code that calls it in a loop (an Array's forEach,
  // a sort's comparison) polls nowhere else, so this is where a pending interrupt is delivered. The
  // caller entry leaves it out: its compiled caller polls on its own entry and back edges, and a
  // frameless body has no loop and calls out only on rare paths that link its frame first (whose
  // callees poll and check the stack on their own), so it runs in bounded time on a frame of at
  // most kFramelessFrameWords, a pending interrupt waiting a few instructions for the caller's next
  // poll.
  // A small framed body inlined into its callers leaves its check to this entry in the same way: a
  // loop of it calls nothing and polls on its own back edge.
  const std::string addressEntryCheck = "    vexcore::aotCheckStack(env, *env->core());\n";
  const auto functions = [&](const std::string& bodyText, bool entryChecks) {
    return (inlined ? "[[gnu::always_inline]] " : "") + bodyText + "}\n" + "[[gnu::noinline, gnu::cold]] " +
           renamed("_observed", false) + observed + "}\n" + entry + "    if (env->core()->callObserver() != nullptr) [[unlikely]] return " +
           name + "_observed(" + arguments + ");\n" + (entryChecks ? addressEntryCheck : "") + callsBody("*env->core()") + "}\n";
  };
  out.code = functions(body, !bodyChecksStack);
  if (out.smallFramed) {
    std::string unchecked = body;
    unchecked.erase(unchecked.find(kBodyStackCheck), std::string_view(kBodyStackCheck).size());
    out.inlinedCode = functions(unchecked, true);
    out.inlinedLinkedEntryCode = linkedEntryText(fromCaller, name, arguments, takesCore, true).code;
  }
  out.callerEntryCode = (inlined ? "[[gnu::always_inline]] " : "") + fromCaller + "    if (vexcore::aotCallerObserved(env, caller)) [[unlikely]] return " + name +
                        "_observed(" + arguments + ");\n" + callsBody("caller") + "}\n";
  out.unobservedCallerEntryCode = unobservedCaller + (takesCore ? "" : "    (void)caller;\n") + callsBody("caller") + "}\n";
  return true;
}

std::optional<TranslatedMethod> translateMethod(const lsc::block::Block& block, const lsc::block::MethodBody& body,
                                                const std::vector<std::uint32_t>& typePositions,
                                                const VerifiedMethod* types, const VerifiedBlock* blockTypes,
                                                const std::vector<NameableMethod>& nameable, std::string& failure,
                                                const DependencyCopies* copies, const std::vector<bool>& viewKeepingMethods) {
  const std::optional<StackLayout> layout = layOut(block, body, failure);
  if (!layout) return std::nullopt;
  TranslatedMethod out;
  out.functionName = methodFunctionName(body.method);
  out.signature = nativeSignatureOf(block, body.method);
  // The typed form needs the verifier's forms at every instruction the layout reaches. A body with
  // handlers keeps its registers as Atoms (a handler resumes with them as the throwing instruction
  // left them), and so does a body with debug records (a debugger reads and writes the registers).
  std::optional<VerifiedMethod> atomRegisters;
  if (types != nullptr && (!body.handlers.empty() || hasDebugRecords(*layout))) {
    atomRegisters = withAtomRegisters(*types);
    types = &*atomRegisters;
  }
  {
    MethodWriter typed(block, body, *layout, typePositions, types, nameable, blockTypes, copies, viewKeepingMethods);
    if (types != nullptr && typed.typesMatchLayout() && typed.write(out, failure)) {
      out.typed = true;
      return out;
    }
  }
  failure.clear();
  MethodWriter writer(block, body, *layout, typePositions, nullptr, nameable);
  if (!writer.write(out, failure)) return std::nullopt;
  return out;
}

}  // namespace lsaotc