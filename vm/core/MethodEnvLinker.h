#pragma once

#include "vm/core/DispatchTableLinker.h"

namespace vexcore {

// Links dispatch tables with method environments: each slot gets a plain MethodEnv over the scope
// chain the table is linked with, resolving errors go to the given reporter (the toplevel), and the
// execution manager hears of every linked table (the interface buckets are its business).
class MethodEnvLinker final : public DispatchTableLinker {
public:
    explicit MethodEnvLinker(BlockErrorReporter* reporter) : reporter_(reporter) {}

    MethodEnv* createMethodEnv(DispatchTable* table, MethodInfo* method, ScopeChain* scope) override;
    void installInterfaceResolvers(DispatchTable* table) override;
    BlockErrorReporter* errorReporter() override { return reporter_; }

private:
    BlockErrorReporter* reporter_;
};

}  // namespace vexcore
