#pragma once

namespace vexcore {

class BlockErrorReporter;
class DispatchTable;
class MethodEnv;
class MethodInfo;
class ScopeChain;

// What linking a dispatch table needs of the method environments and the execution manager: a new
// environment for a method over a scope chain, and the interface resolvers installed in a table's
// buckets. The method environments' side implements it.
class DispatchTableLinker {
public:
    virtual ~DispatchTableLinker() = default;
    // A new environment of method bound to table, over scope (its constructor checks the method's
    // declaring traits against the scope's and registers it with its block environment).
    virtual MethodEnv* createMethodEnv(DispatchTable* table, MethodInfo* method, ScopeChain* scope) = 0;
    // Points every interface bucket of table at its resolver.
    virtual void installInterfaceResolvers(DispatchTable* table) = 0;
    // Where resolving a table's traits reports its errors (null: a failure stops the process).
    virtual BlockErrorReporter* errorReporter() = 0;
};

}  // namespace vexcore
