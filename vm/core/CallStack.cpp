/*
 * Answers questions about the running code by walking the core's script frames from the innermost
 * outwards. A context frame answers from its own CodeContext, while a method frame's environment
 * is mostly looked up through MethodFrameInfo, which must be set before such a lookup. The context
 * and API version queries pass over builtin methods, so builtin code gets the answers of the code
 * that called it.
 */
#include "vm/core/CallStack.h"

#include <cstdio>
#include <cstdlib>

#include "vm/core/CallFrame.h"
#include "vm/core/CodeContext.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/Namespace.h"
#include "vm/core/VmCore.h"

namespace vexcore {

CallStack::CallStack(VmCore& core) : core_(core) {}

MethodFrameInfo& CallStack::methodFrames() const {
    if (methodFrames_ == nullptr) {
        std::fputs("vexcore: a method frame was pushed before method environments exist\n", stderr);
        std::abort();
    }
    return *methodFrames_;
}

CodeContext* CallStack::codeContext() const { return codeContextWhere(nullptr); }

// A null accept ends the walk at the first context frame or non-builtin method, even if that
// method's context is null. With a filter, a null or refused context sends the walk further out.
CodeContext* CallStack::codeContextWhere(bool (*accept)(const CodeContext&)) const {
    for (const CallFrame* frame = core_.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        CodeContext* context = frame->codeContext();
        if (context == nullptr) {
            const MethodEnv* env = frame->methodEnv();
            if (env == nullptr || methodFrames().isBuiltin(env)) continue;
            context = methodFrames().codeContext(env);
        }
        if (accept == nullptr || (context != nullptr && accept(*context))) return context;
    }
    return nullptr;
}

InterpreterToplevel* CallStack::innermostToplevel() const {
    for (const CallFrame* frame = core_.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        // Builtin methods are not passed over here, unlike in codeContextWhere, and the
        // environment answers without MethodFrameInfo.
        if (const MethodEnv* env = frame->methodEnv()) return env->interpreterToplevel();
    }
    return nullptr;
}

int32_t CallStack::currentApiVersion() const {
    for (const CallFrame* frame = core_.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        if (const CodeContext* context = frame->codeContext()) return context->apiVersion();
        const MethodEnv* env = frame->methodEnv();
        if (env == nullptr || methodFrames().isBuiltin(env)) continue;
        return methodFrames().apiVersion(env);
    }
    // Reached when the list is empty or holds only builtin methods and frames without an
    // environment.
    return core_.defaultApiVersion();
}

const CompatibilityFlags* CallStack::currentCompatibilityFlags() const {
    const CodeContext* context = codeContext();
    return context != nullptr ? context->compatibilityFlags() : defaultFlags_;
}

Namespace* CallStack::currentPublicNamespace() const {
    return core_.publicNamespaceForVersion(currentApiVersion());
}

Namespace* CallStack::defaultXmlNamespace() const {
    const CallFrame* frame = core_.innermostFrame();
    if (frame == nullptr) return core_.publicNamespace();
    for (; frame != nullptr; frame = frame->previous()) {
        // Tested before the method's scope default, so a namespace set by dxns in this frame wins
        // over the one from its scope.
        if (frame->hasDefaultXmlNamespace()) return frame->defaultXmlNamespace();
        const MethodEnv* env = frame->methodEnv();
        if (env == nullptr) continue;
        // The first method frame ends the walk, builtin or not; its callers are not asked.
        return methodFrames().scopeDefaultXmlNamespace(env);
    }
    return nullptr;
}

// With current version 5, namespaces of versions 0 to 5 are visible and one of version 6 is not.
bool CallStack::isNamespaceVisible(const Namespace* ns) const { return currentApiVersion() >= ns->apiVersion(); }

bool CallStack::noScriptOnStack() const {
    for (const CallFrame* frame = core_.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        const MethodEnv* env = frame->methodEnv();
        // Context frames do not count as script, nor do environments for which no method is found.
        if (env != nullptr && methodFrames().method(env) != nullptr) return false;
    }
    return true;
}

int32_t CallStack::collectFrameMethods(MethodInfo** out, int32_t capacity) const {
    int32_t count = 0;
    for (const CallFrame* frame = core_.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        const MethodEnv* env = frame->methodEnv();
        if (env == nullptr) continue;
        // One more method than fits: say so with capacity + 1.
        if (count == capacity) return capacity + 1;
        // With capacity 2 and three method frames, two entries are written and the result is 3, so
        // a caller must not read as many entries as an overflowing result says.
        out[count++] = methodFrames().method(env);
    }
    return count;
}

void CallStack::setDefaultXmlNamespace(CallFrame& frame, String* uri) {
    frame.setDefaultXmlNamespace(core_.newPublicNamespace(uri, Namespace::kPublic, currentApiVersion()));
}

// The value is turned into a string and interned before the frame is changed.
void CallStack::setDefaultXmlNamespaceLate(CallFrame& frame, Atom value) {
    setDefaultXmlNamespace(frame, core_.internString(core_.atomToString(value)));
}

}  // namespace vexcore
