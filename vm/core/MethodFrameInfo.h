#pragma once

#include <cstdint>

namespace vexcore {

class CodeContext;
class MethodEnv;
class MethodInfo;
class Namespace;
class String;
class InterpreterToplevel;

// What the frame queries read of a method frame's environment: its method and pool, the code
// context and toplevel it runs in, and its scope chain's default XML namespace. The method
// environments answer it; the core's CallStack asks.
class MethodFrameInfo {
public:
    virtual ~MethodFrameInfo() = default;
    // The environment's method (null for an environment without one).
    virtual MethodInfo* method(const MethodEnv* env) = 0;
    // The method belongs to a builtin pool.
    virtual bool isBuiltin(const MethodEnv* env) = 0;
    virtual CodeContext* codeContext(const MethodEnv* env) = 0;
    // The API version index of the method's pool.
    virtual int32_t apiVersion(const MethodEnv* env) = 0;
    // The default XML namespace of the environment's scope chain; may be null.
    virtual Namespace* scopeDefaultXmlNamespace(const MethodEnv* env) = 0;
    virtual InterpreterToplevel* toplevel(const MethodEnv* env) = 0;
    // The method's display name.
    virtual String* methodName(const MethodInfo* method) = 0;
};

}  // namespace vexcore
