#pragma once

#include "vm/core/MethodFrameInfo.h"

namespace vexcore {

// The frame queries' view of method environments: everything comes from the environment's method,
// pool, block environment and scope chain. Stateless; one instance serves every core.
class MethodEnvFrameInfo final : public MethodFrameInfo {
public:
    [[nodiscard]] static MethodEnvFrameInfo& instance();

    MethodInfo* method(const MethodEnv* env) override;
    bool isBuiltin(const MethodEnv* env) override;
    CodeContext* codeContext(const MethodEnv* env) override;
    int32_t apiVersion(const MethodEnv* env) override;
    Namespace* scopeDefaultXmlNamespace(const MethodEnv* env) override;
    InterpreterToplevel* toplevel(const MethodEnv* env) override;
    String* methodName(const MethodInfo* method) override;
};

}  // namespace vexcore
