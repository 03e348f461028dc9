// What the debug client asks about script values while the player is halted: members of objects,
// the variables of a frame, and the operators is, instanceof, in and as. Every read that may run
// script runs with the debugger's time limit inside a try frame, so a hanging or throwing member
// neither blocks the halt nor escapes.

#include <optional>
#include <set>
#include <span>
#include <string>

#include "player/core/ByteOutputBuffer.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/debugger/DebugAgent.h"
#include "player/debugger/DebugValueRecords.h"
#include "player/debugger/PlayerScriptDebugger.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NameTable.h"
#include "vm/core/ScratchArray.h"
#include "vm/core/ScriptException.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/core/TryFrame.h"
#include "vm/debugger/FrameInspector.h"

namespace lumio {

namespace {

using debugvalues::kExceptionText;

// The getMember options.
constexpr int32_t kLookUpMember = 1;
constexpr int32_t kListMembers = 2;
constexpr int32_t kLeaveOutMethods = 4;
constexpr int32_t kClassMarkers = 8;

std::string inspectionUtf8(const vexcore::String* text) {
    if (text == nullptr) return {};
    const vexcore::StringUtf8Buffer bytes(text);
    return {bytes.data(), static_cast<std::size_t>(bytes.length())};
}

// The names written in one enumeration: each once.
class WrittenNames {
public:
    bool firstTime(const std::string& name) { return names_.insert(name).second; }

private:
    std::set<std::string> names_;
};

// The script time limit of one evaluation while the player is halted: the clock runs for it and
// stands still again afterwards.
class EvaluationClock {
public:
    EvaluationClock(ScriptTimeout& clock, int32_t limitMillis) : clock_(clock) {
        clock_.rearm(static_cast<uint32_t>(limitMillis));
    }
    ~EvaluationClock() { clock_.pause(); }
    EvaluationClock(const EvaluationClock&) = delete;
    EvaluationClock& operator=(const EvaluationClock&) = delete;

private:
    ScriptTimeout& clock_;
};

}  // namespace

void PlayerScriptDebugger::evaluate(int32_t limitMillis, const std::function<void()>& body, vexcore::Atom& result,
                                    uint32_t& flags) {
    const EvaluationClock clock(core_.scriptTimeout(), limitMillis);
    (void)vexcore::catchScriptException(core_, body, [&](vexcore::ScriptException* exception) {
        // The text of what the evaluation threw stands in for the value.
        flags |= kExceptionText;
        result = vexcore::stringAtom(core_.newStringUTF8(describeThrown(*exception).c_str()));
    });
}

vexcore::Atom PlayerScriptDebugger::readMember(vexcore::Atom owner, vexcore::String* local, vexcore::Namespace* ns,
                                               uint32_t& flags) {
    vexcore::Atom value = vexcore::kUndefinedAtom;
    evaluate(
        getterTimeout_,
        [&] {
            vexcore::Toplevel& toplevel = *core_.engineToplevel();
            const vexcore::Multiname name = ns != nullptr ? vexcore::Multiname(ns, local) : toplevel.publicName(local);
            value = toplevel.getproperty(owner, &name, toplevel.toVTable(owner));
        },
        value, flags);
    return value;
}

vexcore::Atom PlayerScriptDebugger::readDefinition(std::string_view name, uint32_t& flags) {
    auto* context = static_cast<PlayerCodeContext*>(core_.codeContext());
    if (context == nullptr || context->domainEnv() == nullptr) return vexcore::kUndefinedAtom;
    PlayerToplevel& toplevel = *core_.engineToplevel();
    vexcore::String* text = core_.newStringUTF8(std::string(name).c_str());
    if (!toplevel.hasDefinitionIn(context->domainEnv(), text)) return vexcore::kUndefinedAtom;
    vexcore::Atom value = vexcore::kUndefinedAtom;
    evaluate(
        getterTimeout_, [&] { value = toplevel.getDefinitionByNameIn(context->domainEnv(), text); }, value, flags);
    return value;
}

std::size_t PlayerScriptDebugger::topFrameRegister(std::string_view name) const {
    std::optional<vexcore::FrameInspector> frame = inspectFrame(0);
    if (!frame) return 0;
    std::span<const vexcore::Atom> arguments;
    std::span<const vexcore::Atom> locals;
    (void)frame->arguments(arguments);
    (void)frame->locals(locals);
    // Locals are searched before the arguments.
    const std::size_t first = arguments.size() + 1;
    const std::size_t last = arguments.size() + locals.size();
    vexcore::String* registerName = nullptr;
    for (std::size_t reg = first; reg <= last; ++reg) {
        if (frame->localName(static_cast<int32_t>(reg), registerName) && inspectionUtf8(registerName) == name) return reg;
    }
    for (std::size_t reg = 1; reg < first; ++reg) {
        if (frame->localName(static_cast<int32_t>(reg), registerName) && inspectionUtf8(registerName) == name) return reg;
    }
    return 0;
}

void PlayerScriptDebugger::setMember(vexcore::Atom id, std::string_view name, const TypedValue& typed) {
    const vexcore::Atom value = parseTypedValue(typed.text, typed.type);
    if (id == 0) {
        // A local or argument of the top frame.
        std::optional<vexcore::FrameInspector> frame = inspectFrame(0);
        const std::size_t reg = topFrameRegister(name);
        const bool undefinedText = vexcore::isStringAtom(value) && inspectionUtf8(vexcore::atomString(value)) == "undefined";
        if (frame && reg != 0 && !undefinedText) {
            std::span<const vexcore::Atom> arguments;
            (void)frame->arguments(arguments);
            if (reg <= arguments.size()) {
                (void)frame->setArgument(static_cast<int32_t>(reg - 1), value);
            } else {
                (void)frame->setLocal(static_cast<int32_t>(reg - 1 - arguments.size()), value);
            }
        }
    } else if (debugvalues::isLiveId(core_, id, vexcore::kObjectTag)) {
        const debugvalues::MemberName member = debugvalues::parseMemberName(core_, name);
        uint32_t dropped = 0;
        vexcore::Atom ignored = vexcore::kUndefinedAtom;
        evaluate(
            setterTimeout_,
            [&] {
                vexcore::Toplevel& toplevel = *core_.engineToplevel();
                const vexcore::Multiname qualified =
                    member.ns != nullptr ? vexcore::Multiname(member.ns, member.local) : toplevel.publicName(member.local);
                toplevel.setproperty(id, &qualified, value, toplevel.toVTable(id));
            },
            ignored, dropped);
    }
    agent_.acknowledge();
}

void PlayerScriptDebugger::callFunction(ByteOutputBuffer& reply, const TypedValue& receiverText, std::string_view name,
                                        const std::vector<TypedValue>& arguments, bool construct) {
    // The receiver heads the arguments, in memory every reap and collection scans: the values the client
    // typed are new strings and numbers that nothing else holds.
    vexcore::ScratchArray<vexcore::Atom, 8> argv(core_.gc(), arguments.size() + 1);
    const vexcore::Atom self = parseTypedValue(receiverText.text, receiverText.type);
    argv.data()[0] = self;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        argv.data()[i + 1] = parseTypedValue(arguments[i].text, arguments[i].type);
    }
    const debugvalues::MemberName member = debugvalues::parseMemberName(core_, name);
    uint32_t flags = 0;
    vexcore::Atom result = vexcore::kUndefinedAtom;
    evaluate(
        static_cast<int32_t>(core_.owner().scriptTimeLimitMillis()),
        [&] {
            vexcore::Toplevel& toplevel = *core_.engineToplevel();
            const vexcore::Multiname qualified =
                member.ns != nullptr ? vexcore::Multiname(member.ns, member.local) : toplevel.publicName(member.local);
            const auto argc = static_cast<int32_t>(arguments.size());
            result = construct ? toplevel.constructprop(&qualified, argc, argv.data(), toplevel.toVTable(self))
                               : toplevel.callproperty(self, &qualified, argc, argv.data(), toplevel.toVTable(self));
        },
        result, flags);
    debugvalues::writeVariable(core_, reply, static_cast<uint64_t>(self), core_.newStringUTF8(std::string(name).c_str()),
                               result, flags, [this](vexcore::Atom sent) { keepSent(sent); });
}

std::string PlayerScriptDebugger::describeThrown(vexcore::ScriptException& exception) {
    std::string text = "(the exception could not be described)";
    (void)vexcore::catchScriptException(
        core_, [&] { text = inspectionUtf8(core_.atomToString(exception.value())); }, [](vexcore::ScriptException*) {});
    return text;
}

void PlayerScriptDebugger::enumerateMembers(ByteOutputBuffer& reply, uint64_t parentId, vexcore::Atom value,
                                            bool includeMethods, bool classMarkers) {
    if (!vexcore::isObjectAtom(value)) return;
    vexcore::ScriptObject* object = vexcore::atomObject(value);
    WrittenNames written;
    const auto keep = [this](vexcore::Atom sent) { keepSent(sent); };
    // The declared members of each class, most derived first.
    for (vexcore::Traits* traits = object->traits(); traits != nullptr; traits = traits->base()) {
        vexcore::TraitsBindings* bindings = traits->getTraitsBindings();
        if (bindings == nullptr) continue;
        if (classMarkers) debugvalues::writeClassMarker(reply, parentId, traits->name());
        vexcore::NameTable* names = bindings->names();
        for (int32_t index = names->nextIndex(0); index != 0; index = names->nextIndex(index)) {
            const vexcore::NameTable::Entry& entry = names->entryAt(index);
            const auto binding = static_cast<vexcore::Binding>(entry.value.get());
            vexcore::String* qualified = debugvalues::qualifiedMemberName(core_, entry.ns.get(), entry.name.get());
            if (!written.firstTime(inspectionUtf8(qualified))) continue;
            const uint32_t access = debugvalues::namespaceFlags(entry.ns.get());
            switch (vexcore::bindingKind(binding)) {
                case vexcore::BindingKind::kVar:
                case vexcore::BindingKind::kConst: {
                    const vexcore::Atom slot = object->getSlotAtom(vexcore::bindingIndex(binding));
                    const uint32_t constant =
                        vexcore::bindingKind(binding) == vexcore::BindingKind::kConst ? debugvalues::kConstantMember : 0;
                    debugvalues::writeVariable(core_, reply, parentId, qualified, slot, access | constant, keep);
                    break;
                }
                case vexcore::BindingKind::kMethod:
                    if (includeMethods) {
                        debugvalues::writeMethod(reply, parentId, qualified, access,
                                                 bindings->method(vexcore::bindingIndex(binding)));
                    }
                    break;
                case vexcore::BindingKind::kGetter:
                case vexcore::BindingKind::kSetter:
                case vexcore::BindingKind::kGetterSetter:
                    debugvalues::writeAccessor(reply, parentId, qualified, access, vexcore::hasGetter(binding),
                                               vexcore::hasSetter(binding), binding);
                    break;
                default: break;
            }
        }
    }
    // The dynamic properties in enumeration order; an exception ends this part only.
    (void)vexcore::catchScriptException(
        core_,
        [&] {
            for (int32_t index = object->nextNameIndex(0); index > 0; index = object->nextNameIndex(index)) {
                vexcore::String* name = core_.atomToString(object->nextName(index));
                if (!written.firstTime(inspectionUtf8(name))) continue;
                debugvalues::writeVariable(core_, reply, parentId, name, object->nextValue(index),
                                           debugvalues::kDynamicMember, keep);
            }
        },
        [](vexcore::ScriptException*) {});
    // The dynamic properties along the prototype chain, read-only from here, but for "constructor".
    (void)vexcore::catchScriptException(
        core_,
        [&] {
            for (vexcore::ScriptObject* prototype = object->delegate(); prototype != nullptr;
                 prototype = prototype->delegate()) {
                for (int32_t index = prototype->nextNameIndex(0); index > 0; index = prototype->nextNameIndex(index)) {
                    vexcore::String* name = core_.atomToString(prototype->nextName(index));
                    const std::string text = inspectionUtf8(name);
                    if (text == "constructor" || !written.firstTime(text)) continue;
                    debugvalues::writeVariable(core_, reply, parentId, name, prototype->nextValue(index),
                                               debugvalues::kReadOnlyMember, keep);
                }
            }
        },
        [](vexcore::ScriptException*) {});
}

void PlayerScriptDebugger::getMember(ByteOutputBuffer& reply, vexcore::Atom id, std::string_view name, int32_t options) {
    const auto keep = [this](vexcore::Atom sent) { keepSent(sent); };
    vexcore::String* nameText = core_.newStringUTF8(std::string(name).c_str());
    uint32_t flags = 0;
    vexcore::Atom value = vexcore::kUndefinedAtom;
    if (debugvalues::isLiveId(core_, id, vexcore::kNamespaceTag)) {
        // A namespace answers its URI, its prefix, or itself.
        vexcore::Namespace* ns = vexcore::atomNamespace(id);
        if (name == "uri") value = vexcore::stringAtom(ns->uri());
        if (name == "prefix") value = ns->prefix();
        if (name.empty()) value = id;
    } else if (id == 0) {
        // The top frame: its receiver, its locals and arguments by name, then the definitions its
        // code sees.
        if (std::optional<vexcore::FrameInspector> frame = inspectFrame(0)) {
            if (name == "this") {
                (void)frame->thisValue(value);
            } else if (const std::size_t reg = topFrameRegister(name); reg != 0) {
                std::span<const vexcore::Atom> arguments;
                std::span<const vexcore::Atom> locals;
                (void)frame->arguments(arguments);
                (void)frame->locals(locals);
                value = reg <= arguments.size() ? arguments[reg - 1] : locals[reg - 1 - arguments.size()];
                // A Number register of interpreted code may hold its double in a box of the frame
                // itself: the value handed on gets a box of its own, which outlives the frame.
                if (vexcore::isDoubleAtom(value)) value = core_.doubleToAtom(vexcore::atomDouble(value));
            } else {
                value = readDefinition(name, flags);
            }
        }
    } else if (debugvalues::isLiveId(core_, id, vexcore::kObjectTag)) {
        if (name.empty()) {
            value = id;
        } else if ((options & kLookUpMember) != 0) {
            const debugvalues::MemberName member = debugvalues::parseMemberName(core_, name);
            value = readMember(id, member.local, member.ns, flags);
        }
    }
    debugvalues::writeVariable(core_, reply, static_cast<uint64_t>(id), nameText, value, flags, keep);
    if ((options & kListMembers) != 0) {
        enumerateMembers(reply, static_cast<uint64_t>(value), value, (options & kLeaveOutMethods) == 0,
                         (options & kClassMarkers) != 0);
    }
}

void PlayerScriptDebugger::frameVariables(ByteOutputBuffer& reply, int32_t depth) {
    std::optional<vexcore::FrameInspector> frame = inspectFrame(depth);
    if (!frame) {
        reply.putU32(static_cast<uint32_t>(-1));
        return;
    }
    reply.putU32(static_cast<uint32_t>(depth));
    reply.putU32(0);
    const auto keep = [this](vexcore::Atom sent) { keepSent(sent); };
    // The frame is named by its depth as text, which is also the parent id of its variables.
    const vexcore::Atom frameId = vexcore::stringAtom(core_.internString(core_.intToString(depth)));
    const auto parent = static_cast<uint64_t>(frameId);
    const auto write = [&](const char* label, vexcore::Atom value) {
        debugvalues::writeVariable(core_, reply, parent, core_.internStringLatin1(label), value, 0, keep);
    };
    write("frame", frameId);
    vexcore::Atom self = vexcore::kUndefinedAtom;
    if (frame->thisValue(self)) write("this", self);
    std::span<const vexcore::Atom> arguments;
    std::span<const vexcore::Atom> locals;
    (void)frame->arguments(arguments);
    (void)frame->locals(locals);
    // Registers: 0 the receiver, then the parameters, then the locals.
    const auto registerName = [&](std::size_t reg) {
        vexcore::String* name = nullptr;
        return frame->localName(static_cast<int32_t>(reg), name) ? name : nullptr;
    };
    for (std::size_t i = 0; i < locals.size(); ++i) {
        vexcore::String* name = registerName(1 + arguments.size() + i);
        if (name == nullptr || inspectionUtf8(name) == "undefined") continue;
        debugvalues::writeVariable(core_, reply, parent, name, locals[i], 0, keep);
    }
    write("$arguments", core_.intToAtom(static_cast<int32_t>(arguments.size())));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        vexcore::String* name = registerName(1 + i);
        if (name != nullptr) debugvalues::writeVariable(core_, reply, parent, name, arguments[i], 0, keep);
    }
    write("$scopechain", core_.intToAtom(0));
}

void PlayerScriptDebugger::evaluateBinary(ByteOutputBuffer& reply, int32_t op, vexcore::Atom left,
                                          vexcore::Atom right) {
    enum Operator : int32_t { kIs = 0, kInstanceOf = 1, kIn = 2, kAs = 3 };
    uint32_t flags = 0;
    vexcore::Atom result = vexcore::kUndefinedAtom;
    evaluate(
        static_cast<int32_t>(core_.owner().scriptTimeLimitMillis()),
        [&] {
            vexcore::Toplevel& toplevel = *core_.engineToplevel();
            const auto classTraits = [&] { return toplevel.toClassInstanceTraits(right); };
            switch (op) {
                case kIs: result = core_.istype(left, classTraits()) ? vexcore::kTrueAtom : vexcore::kFalseAtom; break;
                case kInstanceOf: result = toplevel.instanceOf(left, right); break;
                case kIn: result = toplevel.inOperator(left, right); break;
                case kAs: result = core_.istype(left, classTraits()) ? left : vexcore::kNullObjectAtom; break;
                default: break;
            }
        },
        result, flags);
    debugvalues::writeVariable(core_, reply, 0, core_.constant(vexcore::CoreString::kEmpty), result, flags,
                               [this](vexcore::Atom sent) { keepSent(sent); });
}

vexcore::Atom PlayerScriptDebugger::parseTypedValue(std::string_view text, std::string_view type) {
    std::string lowered(type);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered == "object") return debugvalues::parseId(text);
    return agent_.convertTypedValue(text, type);
}

}  // namespace lumio
