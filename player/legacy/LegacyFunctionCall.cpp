// Calling legacy functions from native code: finding the function, the recursion limit, calls deferred
// while a modal dialog is open, constructing, native functions, and the activation of script-defined
// functions whose bodies are queued for the action runner.
#include "player/legacy/LegacyFunctionCall.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "display/list/ActionList.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyDeferredCall.h"
#include "player/legacy/LegacyActivation.h"
#include "player/legacy/LegacyBoundVariables.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyFunctionHeader.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyScriptFunction.h"
#include "player/legacy/LegacyVariables.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptScopeNode.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/text/StringRep16.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

// "constructor" as content before LMV 7 sees it, and "__constructor__".
constexpr uint16_t kConstructorFlags = kDontEnum | kSystemSet;
constexpr uint16_t kHiddenConstructorFlags = kDontEnum | kFromVersion6;
// From this version a function's target and scope come from its definition.
constexpr int32_t kDefinitionScopeVersion = 6;

// The object a value holds (not a clip value); null for any other value.
ScriptObject* objectIn(ScriptAtom value) {
    const ScriptAtom plain = value.unwrapped();
    return plain.kind() == ScriptAtom::Kind::kObject && plain.hasPayload() ? plain.objectValue() : nullptr;
}

bool isTextName(ScriptAtom name) {
    const ScriptAtom plain = name.unwrapped();
    return plain.kind() == ScriptAtom::Kind::kString || plain.kind() == ScriptAtom::Kind::kName;
}

// A text name that is the empty string.
bool isEmptyName(ScriptAtom name) {
    // Callers check isTextName first: the payload is read as a string without another look at the
    // kind. A text value with no payload counts as empty.
    const ScriptAtom plain = name.unwrapped();
    return !plain.hasPayload() || static_cast<const StringRep16*>(plain.untagged())->length() == 0;
}

// Drops the arguments of a call that calls nothing and leaves undefined as its result.
void dropCall(LumioScriptStack& stack, int32_t argumentCount) {
    // The count comes from the caller and may exceed what the stack holds. With a count of 3 and 2
    // values present, two are popped and then undefined is pushed, so one value stands where the
    // arguments were.
    const int32_t present = std::clamp<int32_t>(argumentCount, 0, static_cast<int32_t>(stack.top()));
    for (int32_t i = 0; i < present; ++i) (void)stack.pop();
    stack.push(ScriptAtom::undefined());
}

}  // namespace

// The steps of one call, with access to the runtime's call state.
class LegacyCallSteps {
public:
    LegacyCallSteps(LegacyRuntime& runtime, LumioScriptStack& stack) : runtime_(runtime), stack_(stack) {}
    ~LegacyCallSteps() {
        functionValue_.release();
        thisValue_.release();
        constructed_.release();
    }
    LegacyCallSteps(const LegacyCallSteps&) = delete;
    LegacyCallSteps& operator=(const LegacyCallSteps&) = delete;

    // Makes one call and reports how it went. The outcome also tells what is on the action stack:
    // an aborted call and a clip gone during construction leave the arguments there, a queued body
    // has consumed them without a result yet, and a deferred, dropped or unfound call has
    // undefined in their place.
    LegacyCallOutcome run(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name, int32_t argumentCount,
                          bool construct, ScriptObject* functionObject, uint32_t lookupFlags,
                          LegacyCallKind callKind);

private:
    bool findFunction(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name, bool construct,
                      ScriptObject* functionObject, uint32_t lookupFlags);
    bool lookUpMember(ScriptObject& object, ScriptAtom name, bool construct, uint32_t lookupFlags);
    [[nodiscard]] bool recursionLimitReached();
    void followSuperReference();
    // False when the clip went during its construct step.
    bool prepareConstruction(ScriptObject* thisObject, ScriptThread* targetClip, bool functionGiven,
                             LegacyCallKind callKind);
    LegacyCallOutcome callScriptFunction(LegacyScriptFunction& function, ScriptObject* thisObject,
                                         ScriptThread* targetClip, int32_t argumentCount, bool construct);
    void buildTargetAndScope(LegacyActivation& context, LegacyScriptFunction& function, ScriptThread* targetClip);
    void preloadRegisters(LegacyActivation& context, const LegacyFunctionHeader& header, ScriptAtom superValue);

    LegacyRuntime& runtime_;
    LumioScriptStack& stack_;
    RCScriptAtom functionValue_;
    RCScriptAtom thisValue_;
    RCScriptAtom constructed_;
    // The object a named member was found on, as reported by lookUpMember. It stays null for
    // construct calls, given function objects and variables; the super value then starts from the
    // this-object instead.
    ScriptObject* foundOn_ = nullptr;
    // Set when followSuperReference swapped a super reference for a constructor. A native
    // constructor reached so is called as for a construct, although the caller asked for a plain
    // call.
    bool superCall_ = false;
};

LegacyCallOutcome LegacyCallSteps::run(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                                       int32_t argumentCount, bool construct, ScriptObject* functionObject,
                                       uint32_t lookupFlags, LegacyCallKind callKind) {
    // Event handlers first wait out the player's event jitter.
    if (callKind == LegacyCallKind::kEvent) runtime_.waitEventJitter();
    // Aborted scripts call nothing and leave the stack as it is.
    if (runtime_.scriptsAborted_) return LegacyCallOutcome::kAborted;

    // While a modal dialog is open the call waits for it; the caller sees undefined.
    if (runtime_.modalDialogOpen() && !runtime_.debuggerEvaluating()) {
        CorePlayer& player = runtime_.player();
        // At the limit the call is given up rather than kept. The caller's stack looks the same as
        // after a deferral, one undefined in place of the arguments, and the outcome alone tells
        // the two apart.
        if (player.deferredCallCount() >= LegacyRuntime::kMaxDeferredCalls) {
            dropCall(stack_, argumentCount);
            return LegacyCallOutcome::kDropped;
        }
        // The record's constructor pops the arguments itself, so undefined must be pushed after
        // this line. Pushed earlier, it would be taken as argument 0.
        player.deferCall(std::make_unique<LegacyDeferredCall>(runtime_, thisObject, targetClip, name, argumentCount,
                                                              construct, functionObject, lookupFlags, stack_));
        stack_.push(ScriptAtom::undefined());
        return LegacyCallOutcome::kDeferred;
    }

    // The lookup runs in the caller's security context; the function's own context is entered
    // further down, once there is a function to ask.
    bool found = findFunction(thisObject, targetClip, name, construct, functionObject, lookupFlags);
    if (targetClip != nullptr && runtime_.clipRemoved(*targetClip)) found = false;
    // Asked even when nothing was found, because it also reports the limit and aborts the scripts.
    // The call that hits the limit ends as not found with undefined pushed; calls after it return
    // at the aborted check above.
    if (recursionLimitReached()) found = false;
    ScriptObject* function = found ? objectIn(functionValue_) : nullptr;
    if (function == nullptr) {
        dropCall(stack_, argumentCount);
        return LegacyCallOutcome::kNotFound;
    }

    // The running security context is the function's for the rest of the call (the caller's when the
    // function has none).
    SecurityContext* functionContext = function->getSecurityContext();
    // Lives until run returns, so it covers the construct event, the init object and a native
    // function. A script body runs later from the action list and carries its context in its
    // QueuedAction.
    const SecurityContextScope contextScope(
        runtime_, functionContext != nullptr ? functionContext : runtime_.currentSecurityContext());
    followSuperReference();
    // Read again because a super reference may just have been replaced by the constructor it
    // stands for. The replacement is made only with an object, so function cannot become null
    // here.
    function = objectIn(functionValue_);
    if (construct && !prepareConstruction(thisObject, targetClip, functionObject != nullptr, callKind)) {
        return LegacyCallOutcome::kClipGone;
    }

    const int32_t present = std::clamp<int32_t>(argumentCount, 0, static_cast<int32_t>(stack_.top()));
    if (function->isNativeFunction()) {
        // A native function: its result, or the object for a construct or super call, is pushed.
        (void)runtime_.callNativeFunction(*function, stack_, present, thisValue_, construct || superCall_, targetClip);
        return LegacyCallOutcome::kNative;
    }
    if (auto* scriptFunction = dynamic_cast<LegacyScriptFunction*>(function)) {
        return callScriptFunction(*scriptFunction, thisObject, targetClip, present, construct);
    }
    // An object that is no function calls nothing.
    dropCall(stack_, argumentCount);
    return LegacyCallOutcome::kNotFound;
}

// Fills functionValue_ and thisValue_ from the first source that applies: the given function
// object, the this-object itself for an empty name, a member of the this-object, or a variable
// seen from the target clip. A given function wins without a look at the name, which is why
// callMethod can pass undefined as the name.
bool LegacyCallSteps::findFunction(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                                   bool construct, ScriptObject* functionObject, uint32_t lookupFlags) {
    if (functionObject != nullptr) {
        functionValue_.assign(objectAtom(functionObject));
        thisValue_.assign(objectAtom(thisObject));
        return true;
    }
    // A name that is no text at all (undefined, a number, a name the runtime could not intern) names
    // nothing; only the empty string calls the this-object.
    if (!isTextName(name)) return false;
    if (isEmptyName(name)) {
        // The this-object is the function, called without a this.
        functionValue_.assign(objectAtom(thisObject));
        return thisObject != nullptr;
    }
    if (thisObject != nullptr) {
        thisValue_.assign(objectAtom(thisObject));
        return lookUpMember(*thisObject, name, construct, lookupFlags);
    }
    // A variable seen from the target clip; the object it was found on is this.
    return findVariable(runtime_, targetClip, name, functionValue_, &thisValue_, lookupFlags);
}

bool LegacyCallSteps::lookUpMember(ScriptObject& object, ScriptAtom name, bool construct, uint32_t lookupFlags) {
    // A plain call asks the lookup to report which object held the member, since a method's super
    // value must start there. A construct call asks for no report and leaves foundOn_ null.
    const uint32_t flags = construct ? lookupFlags : lookupFlags | kMemberReportFoundObject;
    ScriptObject** foundOn = construct ? nullptr : &foundOn_;
    auto lookUp = [&] {
        return runtime_.isLmv7Movie() ? getMemberCaseSensitive(runtime_, object, name, functionValue_, flags, foundOn)
                                      : getMember(runtime_, object, name, functionValue_, flags, foundOn);
    };
    if (lookUp()) return true;
    if (!runtime_.retriesLookupWithoutContext(object)) return false;
    // Once more without a running context: only a function open to calls from other contexts counts.
    bool found = false;
    {
        const SecurityContextClearScope noContext(runtime_);
        found = lookUp();
    }
    ScriptObject* function = found ? objectIn(functionValue_) : nullptr;
    return function != nullptr && runtime_.opensCallsAcrossContexts(*function);
}

// True when either the script activations or the native calls have reached the limit. With a limit
// of 256, a call at depth 255 passes and callScriptFunction raises the depth to 256; the next call
// is refused. Reaching the limit has a lasting effect: scriptsAborted_ is set here, and run then
// refuses further calls while it holds.
bool LegacyCallSteps::recursionLimitReached() {
    const int32_t limit = runtime_.recursionLimit_;
    if (runtime_.activationDepth_ < limit && runtime_.nativeCallDepth() < limit) return false;
    runtime_.reportScriptLimit(1);
    runtime_.scriptsAborted_ = true;
    return true;
}

// Turns a call on a super value into a call of the parent constructor. Take an object o made by B,
// where B.prototype was itself made by constructing A. The super value's target is o, the object
// above it is B.prototype, and the hidden constructor stored there by prepareConstruction is A, so
// A is called. If no constructor object is found, functionValue_ stays as it was and superCall_
// stays false.
void LegacyCallSteps::followSuperReference() {
    ScriptObject* reference = objectIn(functionValue_);
    ScriptObject* home = reference != nullptr ? reference->getSuperTarget() : nullptr;
    if (home == nullptr) return;
    // The constructor one prototype above the object the reference stands for.
    ScriptObject* above = home->getSuperTarget() != nullptr ? home : home->getPrototype();
    if (above == nullptr) return;
    RCScriptAtom constructor;
    if (getMemberCaseSensitive(runtime_, *above, runtime_.playerName(LegacyPlayerName::kHiddenConstructor), constructor,
                               0, nullptr) &&
        objectIn(constructor) != nullptr) {
        // The super reference becomes this before functionValue_ is overwritten.
        // callScriptFunction later resolves it to its target, so in the example above A runs with
        // o as its this.
        thisValue_.assign(functionValue_);
        functionValue_.assign(constructor);
        superCall_ = true;
    }
    constructor.release();
}

// Makes or adopts the object under construction, links it to its constructor and leaves it in
// thisValue_. A false answer means the target clip was removed on the way; run then returns at
// once with the arguments still on the stack.
bool LegacyCallSteps::prepareConstruction(ScriptObject* thisObject, ScriptThread* targetClip, bool functionGiven,
                                          LegacyCallKind callKind) {
    ScriptObject* function = objectIn(functionValue_);
    // The this-object is taken as the new object only when the function was given directly. When
    // the constructor was looked up by name, the this-object is merely where the member was
    // searched, so a new object is needed.
    ScriptObject* object = functionGiven && thisObject != nullptr ? thisObject : runtime_.newPlainObject();
    // Held in a counted member from here on, since the member reads and writes, the construct
    // event and the init object all come before it is last used.
    constructed_.assign(objectAtom(object));
    const ScriptAtom functionAtom = objectAtom(function);
    const ScriptAtom prototype = runtime_.readMember(*function, runtime_.playerName(LegacyPlayerName::kPrototype));
    // A function whose prototype member is undefined leaves the object with the prototype it
    // already has.
    if (!prototype.isUndefined()) (void)object->setPrototype(prototype, 0);
    if (!runtime_.isLmv7Movie()) {
        (void)object->setVariable(runtime_.playerName(LegacyPlayerName::kConstructor), functionAtom, kConstructorFlags);
    }
    (void)object->setVariable(runtime_.playerName(LegacyPlayerName::kHiddenConstructor), functionAtom,
                              kHiddenConstructorFlags);
    if (targetClip != nullptr) {
        // A clip made by its class runs its construct event first; every clip gets its init object.
        if (callKind == LegacyCallKind::kClipConstruct) runtime_.runConstructEvent(*targetClip);
        // The construct event can remove the clip, and so can applying the init object, hence a
        // check before and another after.
        if (!runtime_.clipRemoved(*targetClip)) runtime_.applyInitObject(*targetClip);
        if (runtime_.clipRemoved(*targetClip)) return false;
    }
    thisValue_.assign(constructed_);
    return true;
}

// Prepares the call of a script-defined function without running its body. It makes a new current
// activation, fills its registers, local values and scope, and queues the body on the activation's
// own list. What it pushes on the register and local stacks, and the raised depth, stay until
// finishActivation undoes them.
LegacyCallOutcome LegacyCallSteps::callScriptFunction(LegacyScriptFunction& function, ScriptObject* thisObject,
                                                      ScriptThread* targetClip, int32_t argumentCount,
                                                      bool construct) {
    // A definition that cannot be read (its movie gone, or damaged) calls nothing.
    const std::optional<LegacyFunctionHeader> header =
        function.code() != nullptr ? readLegacyFunctionHeader(function.code(), function.available()) : std::nullopt;
    LumioScriptStack* registers = runtime_.registerStack();
    LumioScriptStack* locals = runtime_.localVariableStack();
    // These refusals come before the new context is made current and the depth is raised, so a
    // refused call leaves nothing for finishActivation to undo.
    if (!header || registers == nullptr || locals == nullptr) {
        dropCall(stack_, argumentCount);
        return LegacyCallOutcome::kNotFound;
    }
    pelgc::GC& gc = runtime_.gc();
    const uint16_t flags = header->flags;

    // A new context with its own action list becomes the current one.
    auto* context = new (&gc) LegacyActivation();
    context->actions = new (&gc) ActionList();
    // The link to the caller's context must be taken before currentActivation_ is replaced.
    // finishActivation follows it back and lowers the depth by one, so the link and the depth
    // change together.
    context->previous = runtime_.currentActivation_;
    context->needsActivationObject = function.needsActivationObject();
    context->callee = &function;
    runtime_.currentActivation_ = context;
    ++runtime_.activationDepth_;
    ScriptObject* activation = nullptr;
    // Without an activation object, this, super, arguments and the parameters have nowhere to live
    // as named variables; they then reach the body through registers alone, if the header assigns
    // them any.
    if (context->needsActivationObject) {
        activation = runtime_.newPlainObject();
        activation->setActivation(true);
        context->activationObject = activation;
    }
    // Comes after the activation object is stored, as the scope chain starts with it, and before
    // the super step, which reads the version set in there.
    buildTargetAndScope(*context, function, targetClip);

    // this, unless suppressed (a super reference stands for its target).
    if ((flags & LegacyFunctionHeader::kSuppressThis) == 0) {
        ScriptObject* thisTarget = objectIn(thisValue_);
        ScriptObject* superTarget = thisTarget != nullptr ? thisTarget->getSuperTarget() : nullptr;
        const ScriptAtom value = superTarget != nullptr ? objectAtom(superTarget) : ScriptAtom(thisValue_);
        ScriptAtom::assignInObject(&gc, &context->thisValue, value);
        if ((flags & LegacyFunctionHeader::kPreloadThis) == 0 && activation != nullptr) {
            (void)activation->setVariable(runtime_.internName("this"), value, kHiddenPermanentName);
        }
    }
    // When the header preloads arguments, preloadRegisters builds the object instead; when it
    // suppresses them, neither is done.
    if ((flags & (LegacyFunctionHeader::kPreloadArguments | LegacyFunctionHeader::kSuppressArguments)) == 0 &&
        activation != nullptr) {
        (void)activation->addArgumentsProperty();
    }

    // The registers, then the arguments: into registers or variables of the activation object.
    context->registerBase = registers->top();
    // Register n of this call is slot registerBase + n. With a base of 10 and a count of 4, slots
    // 10 to 13 are pushed as undefined, so a register that gets no value reads as undefined.
    context->registerCount = header->registerCount;
    for (uint32_t i = 0; i < header->registerCount; ++i) registers->push(ScriptAtom::undefined());
    context->localBase = locals->top();
    context->localCount = static_cast<uint32_t>(argumentCount);
    const auto parameterCount = static_cast<int32_t>(header->parameters.size());
    // Runs over the longer of the two lists. With three arguments and two parameters, the third
    // argument still goes to the local stack, where the arguments object finds it. With one
    // argument and two parameters, the second parameter becomes an undefined variable, or keeps
    // the undefined its register was filled with.
    for (int32_t i = 0; i < std::max(argumentCount, parameterCount); ++i) {
        const ScriptAtom value = i < argumentCount ? stack_.pop() : ScriptAtom::undefined();
        if (i < argumentCount) locals->push(value);
        if (i >= parameterCount) continue;
        const LegacyFunctionHeader::Parameter& parameter = header->parameters[static_cast<std::size_t>(i)];
        // Register number 0 marks a parameter kept as a named variable. A register number at or
        // beyond the register count is ignored, so that the write cannot land outside this call's
        // slots.
        if (parameter.registerNumber != 0) {
            if (i < argumentCount && parameter.registerNumber < header->registerCount) {
                registers->at(context->registerBase + parameter.registerNumber) = value;
            }
        } else if (activation != nullptr) {
            (void)activation->setVariable(runtime_.internName(parameter.name), value, 0);
        }
    }

    // "super" for content of version 6 and later called on an object.
    RCScriptAtom superValue;
    if (context->version >= kDefinitionScopeVersion && thisObject != nullptr &&
        (flags & LegacyFunctionHeader::kSuppressSuper) == 0) {
        // Its lookups start above the object the method was found through (the member lookup's report).
        ScriptObject* super = runtime_.newPlainObject();
        // If a method f found on B.prototype is called on o, super must search above B.prototype.
        // Starting from o would find B's own f again, and a super.f() inside it would call itself
        // until the recursion limit.
        super->setSuperTarget(objectAtom(foundOn_ != nullptr ? foundOn_ : thisObject));
        superValue.assign(objectAtom(super));
        if ((flags & LegacyFunctionHeader::kPreloadSuper) == 0 && activation != nullptr) {
            (void)activation->setVariable(runtime_.internName("super"), superValue, kHiddenPermanentName);
        }
    }
    // Done after the arguments are in place: the arguments object is built from the local stack,
    // and a preloaded value overwrites a parameter assigned to the same register.
    preloadRegisters(*context, *header, superValue);
    superValue.release();

    // The body goes on the context's list for the runner.
    QueuedAction body;
    body.code = header->body;
    body.length = static_cast<int32_t>(header->bodyLength);
    body.timeline = context->target.get();
    // The function's own context travels with the body, because the scope in run ends before the
    // body is run. It is null for a function that has none.
    body.context = function.getSecurityContext();
    context->actions->queueActions(body);
    context->callKind = construct ? LegacyActivation::kConstructed : LegacyActivation::kCalled;
    return LegacyCallOutcome::kQueued;
}

// Settles the version, target clip and scope chain of a call. The version is that of the defining
// clip's movie, or the content's version when there is no such clip or its answer is negative. The
// chain is built from its far end, so the activation object, when there is one, is its first link:
// activation, then definition scope from version 6 on; activation, target clip, global for older
// content.
void LegacyCallSteps::buildTargetAndScope(LegacyActivation& context, LegacyScriptFunction& function,
                                          ScriptThread* targetClip) {
    auto* definingClip = dynamic_cast<ScriptThread*>(function.definingClip());
    const int32_t clipVersion = definingClip != nullptr ? runtime_.clipMovieVersion(*definingClip) : -1;
    context.version = clipVersion >= 0 ? clipVersion : runtime_.contentVersion();
    ScriptScopeNode* defining = function.definingScope();
    ScriptObject* activation = context.activationObject.get();
    ScriptThread* target = nullptr;
    ScriptScopeNode* chain = nullptr;
    if (context.version >= kDefinitionScopeVersion) {
        // The clip the function was defined in, and its definition's scope under the activation.
        target = ScriptScopeNode::firstTimeline(defining);
        if (target == nullptr) target = targetClip;
        chain = activation != nullptr ? ScriptScopeNode::create(*activation, defining) : defining;
    } else {
        // Older content: the clip this stands for, or the call's target, under the global object.
        target = thisValue_.toScriptThread();
        // The call's own clips are preferred in older content, and the clip of the definition is
        // the last resort. From version 6 on the order is reversed: the definition's clip first,
        // then the call's target.
        if (target == nullptr) target = targetClip;
        if (target == nullptr) target = ScriptScopeNode::firstTimeline(defining);
        if (ScriptObject* global = runtime_.getGlobalObject(true)) chain = ScriptScopeNode::create(*global, chain);
        if (ScriptObject* targetObject = target != nullptr ? runtime_.legacyObjectOf(*target) : nullptr) {
            chain = ScriptScopeNode::create(*targetObject, chain);
        }
        if (activation != nullptr) chain = ScriptScopeNode::create(*activation, chain);
    }
    context.target = target;
    context.scopeChain = chain;
}

// Puts the flagged values in consecutive registers in a fixed order: this, arguments, super, root,
// parent, global. With this and super flagged, this goes to register 1 and super to register 2.
// The order decides which register the body finds a value in, so it must not change.
void LegacyCallSteps::preloadRegisters(LegacyActivation& context, const LegacyFunctionHeader& header,
                                       ScriptAtom superValue) {
    LumioScriptStack& registers = *runtime_.registerStack();
    // Register 0 is left alone, in line with the parameters, where 0 means no register.
    uint32_t next = 1;
    auto preload = [&](ScriptAtom value) {
        if (next < header.registerCount) registers.at(context.registerBase + next) = value;
        // Counts on even when the value did not fit. A flagged value that is missing, such as a
        // super value that was not made or a clip without a parent, also uses up its register, so
        // the numbers of the values after it do not shift.
        ++next;
    };
    const uint16_t flags = header.flags;
    if ((flags & LegacyFunctionHeader::kPreloadThis) != 0) preload(context.thisValue);
    if ((flags & LegacyFunctionHeader::kPreloadArguments) != 0) {
        LegacyActivation* caller = context.previous.get();
        // With no arguments localBase equals the top of the local stack and names no element, so a
        // null pointer is passed instead of its address.
        ScriptObject* arguments = runtime_.buildArgumentsObject(
            context.callee.get(), caller != nullptr ? caller->callee.get() : nullptr,
            context.localCount > 0 ? &runtime_.localVariableStack()->at(context.localBase) : nullptr,
            static_cast<int32_t>(context.localCount));
        preload(objectAtom(arguments));
    }
    if ((flags & LegacyFunctionHeader::kPreloadSuper) != 0) preload(superValue);
    if ((flags & (LegacyFunctionHeader::kPreloadRoot | LegacyFunctionHeader::kPreloadParent)) != 0) {
        auto* target = dynamic_cast<ScriptThread*>(context.target.get());
        SecurityContext* securityContext = runtime_.currentSecurityContext();
        // A call without a target clip finds its root and parent from the root node of the running
        // security context.
        SObject* start = target != nullptr ? clipNode(*target) : runtime_.securityContextRoot(securityContext);
        auto clipValue = [&](SObject* node) {
            ScriptThread* clip = node != nullptr ? nodeTimeline(*node) : nullptr;
            ScriptAtom value;
            if (clip != nullptr) value.makeMovieClip(runtime_, clip);
            return value;
        };
        if ((flags & LegacyFunctionHeader::kPreloadRoot) != 0) {
            preload(clipValue(start != nullptr ? rootClipOf(runtime_, *start, securityContext) : nullptr));
        }
        if ((flags & LegacyFunctionHeader::kPreloadParent) != 0) {
            preload(clipValue(start != nullptr ? parentClipOf(runtime_, *start, securityContext) : nullptr));
        }
    }
    if ((flags & LegacyFunctionHeader::kPreloadGlobal) != 0) preload(objectAtom(runtime_.getGlobalObject(true)));
}

// ---- The runtime's entries ------------------------------------------------------------------------------

void LegacyRuntime::attachCallStacks(LumioScriptStack* action, LumioScriptStack* registers, LumioScriptStack* locals) {
    actionStack_ = action;
    registerStack_ = registers;
    localVariableStack_ = locals;
}

// The common entry behind the runtime's call methods. It leaves the action stack as run left it,
// so callers that want a clean stack remember its top before pushing and truncate to it
// afterwards.
LegacyCallOutcome callLegacyFunction(LegacyRuntime& runtime, ScriptObject* thisObject, ScriptThread* targetClip,
                                     ScriptAtom name, int32_t argumentCount, bool construct,
                                     ScriptObject* functionObject, uint32_t lookupFlags, LegacyCallKind callKind) {
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return LegacyCallOutcome::kNotFound;
    LegacyCallOutcome outcome;
    {
        // The block ends the steps before the bound fields are updated, which gives back the
        // function, this and constructed values first.
        LegacyCallSteps steps(runtime, *stack);
        outcome = steps.run(thisObject, targetClip, name, argumentCount, construct, functionObject, lookupFlags,
                            callKind);
    }
    // Fields bound to variables show what an event assigned (or what its sender assigned before it)
    // once it is handled; inside a native call they wait for its end.
    if (callKind == LegacyCallKind::kEvent && runtime.nativeCallDepth() == 0) updateAllBoundTextFields(runtime);
    return outcome;
}

// True means that a body was queued and still has to run. A native function that has already run
// gives false, so false is no sign of failure; callers that need to tell use callLegacyFunction's
// outcome.
bool LegacyRuntime::callFunction(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                                 int32_t argumentCount, bool construct, ScriptObject* functionObject,
                                 uint32_t lookupFlags, LegacyCallKind callKind) {
    return callLegacyFunction(*this, thisObject, targetClip, name, argumentCount, construct, functionObject,
                              lookupFlags, callKind) == LegacyCallOutcome::kQueued;
}

bool LegacyRuntime::callFunctionAndFlush(ScriptObject* thisObject, ScriptThread* targetClip, ScriptAtom name,
                                         int32_t argumentCount, bool construct, ScriptObject* functionObject,
                                         uint32_t lookupFlags, LegacyCallKind callKind) {
    const bool queued =
        callFunction(thisObject, targetClip, name, argumentCount, construct, functionObject, lookupFlags, callKind);
    // Only a queued body waits for this step. A native call is already complete, and a deferred
    // one waits in the player's list.
    if (queued) handleScriptAbort(true);
    return queued;
}

bool LegacyRuntime::callMethodByName(ScriptObject* thisObject, ScriptThread* targetClip, const char* name,
                                     int32_t argumentCount, bool construct, ScriptObject* functionObject,
                                     uint32_t lookupFlags, LegacyCallKind callKind) {
    return callFunction(thisObject, targetClip, internName(name), argumentCount, construct, functionObject,
                        lookupFlags, callKind);
}

void callLegacyEvent(LegacyRuntime& runtime, ScriptObject& object, const char* name, const ScriptAtom* arguments,
                     int32_t count) {
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return;
    // The arguments go on the action stack as callers push them, the first one on top.
    const uint32_t base = stack->top();
    // For arguments {a, b} this pushes b and then a, so that a is popped as argument 0.
    for (int32_t i = count - 1; i >= 0; --i) stack->push(arguments[i]);
    if (runtime.callMethodByName(&object, nullptr, name, count, false, nullptr, 0, LegacyCallKind::kEvent)) {
        runtime.handleScriptAbort(true);
    }
    // An event has no use for a result, so whatever the call left above the base is dropped, be it
    // a native result, undefined or the arguments of an aborted call.
    stack->truncate(base);
}

// Calls with arguments from an array and leaves the action stack at the height it had. When result
// is given it is always assigned, with undefined where the call produced nothing.
LegacyCallOutcome callWithArguments(LegacyRuntime& runtime, ScriptObject* self, ScriptAtom name,
                                    ScriptObject* function, const ScriptAtom* arguments, int32_t count,
                                    uint32_t lookupFlags, RCScriptAtom* result, bool construct) {
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return LegacyCallOutcome::kNotFound;
    const uint32_t base = stack->top();
    for (int32_t i = count - 1; i >= 0; --i) stack->push(arguments[i]);
    const LegacyCallOutcome outcome = callLegacyFunction(runtime, self, nullptr, name, count, construct, function,
                                                         lookupFlags, LegacyCallKind::kPlain);
    if (outcome == LegacyCallOutcome::kQueued) runtime.handleScriptAbort(true);
    // The one result replaces the arguments. A queued body leaves none; an aborted call and a clip gone
    // while being constructed leave the arguments, which are no result.
    const bool pushedResult = outcome != LegacyCallOutcome::kAborted && outcome != LegacyCallOutcome::kClipGone;
    if (result != nullptr) {
        // With a base of 5 and two arguments in slots 5 and 6, a native call pops both and pushes
        // its result into slot 5, which is read here. After a queued body the top is back at 5 and
        // the answer is undefined. The value must be taken before the truncate below removes its
        // slot.
        result->assign(pushedResult && stack->top() > base ? stack->at(base) : ScriptAtom::undefined());
    }
    stack->truncate(base);
    return outcome;
}

bool LegacyRuntime::callMethod(ScriptObject& self, ScriptObject& function, const ScriptAtom* arguments, int count,
                               RCScriptAtom* result) {
    const LegacyCallOutcome outcome =
        callWithArguments(*this, &self, ScriptAtom::undefined(), &function, arguments, count, 0, result);
    // A queued body has given no result yet: only a native function's call counts as made.
    return outcome == LegacyCallOutcome::kNative;
}

ScriptAtom LegacyRuntime::callMethodByName(ScriptObject& self, const char* name) {
    RCScriptAtom result;
    (void)callWithArguments(*this, &self, internName(name), nullptr, nullptr, 0, 0, &result);
    // Copied out before the counted value is released. The atom returned is a plain one, so a
    // caller that keeps it must hold it in a counted value of its own.
    const ScriptAtom value = result;
    result.release();
    return value;
}

bool LegacyRuntime::broadcastMessage(ScriptObject& broadcaster, const char* eventName, const ScriptAtom* arguments,
                                     int32_t count, bool checkAccess) {
    return callBroadcastMessage(broadcaster, internName(eventName), arguments, count, checkAccess);
}

// Undoes what callScriptFunction set up for the innermost context: its registers, its local
// values, the current link and the depth. The bases belong to that context, so contexts must be
// finished innermost first, once each. With no current context it does nothing.
void LegacyRuntime::finishActivation() {
    LegacyActivation* context = currentActivation_;
    if (context == nullptr) return;
    if (registerStack_ != nullptr) registerStack_->truncate(context->registerBase);
    if (localVariableStack_ != nullptr) localVariableStack_->truncate(context->localBase);
    currentActivation_ = context->previous.get();
    --activationDepth_;
}

void LegacyRuntime::dropQueuedActivations() {
    while (LegacyActivation* context = currentActivation_) {
        // The list is emptied before the context is left, so none of its queued bodies can still
        // run. Finishing moves on to the previous context, so three nested activations take three
        // passes and end at a null current context.
        if (ActionList* actions = context->actions.get()) actions->clear();
        finishActivation();
    }
}

bool LegacyRuntime::modalDialogOpen() const { return player_.isSuspended(); }

void LegacyRuntime::waitEventJitter() {
    const uint32_t jitter = player_.eventJitter();
    // Also keeps the modulo below from dividing by zero.
    if (jitter == 0) return;
    // One generator per thread, seeded at its first use, so threads share no random state.
    static thread_local std::minstd_rand random(std::random_device{}());
    // A jitter of 1000 gives a wait of 0 to 999 microseconds. The loop below spins on the steady
    // clock for that time, so the thread stays busy and a change of the system time does not alter
    // the wait.
    const auto wait = std::chrono::microseconds(random() % jitter);
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
    }
}

bool LegacyRuntime::clipRemoved(const ScriptThread& clip) const { return clip.isTornDown(); }

bool LegacyRuntime::retriesLookupWithoutContext(const ScriptObject&) const { return false; }

bool LegacyRuntime::opensCallsAcrossContexts(const ScriptObject&) const { return false; }

ScriptFlushGuard::~ScriptFlushGuard() {
    // The flush at the end of the guarded scope is for content of version 6 and later; for version
    // 5 and below the guard does nothing.
    if (runtime_.contentVersion() > 5) runtime_.handleScriptAbort(false);
}

}  // namespace lumio
