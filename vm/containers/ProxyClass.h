#pragma once

#include <cstdint>

#include "vm/core/Binding.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

// The overridable methods of Proxy, in the order of the class object's binding words.
enum class ProxyMethod : int32_t {
    kGetProperty,
    kSetProperty,
    kHasProperty,
    kDeleteProperty,
    kCallProperty,
    kGetDescendants,
    kNextNameIndex,
    kNextName,
    kNextValue,
};
inline constexpr int32_t kProxyMethodCount = 9;

// The class object of Proxy. When it is made it looks up, in Proxy's instance type, the binding of each
// overridable method in the proxy namespace. A subclass's override takes the dispatch position of the
// method it overrides, so these positions hold for the instances of every subclass.
class ProxyClass final : public ClassClosure {
public:
    // The URI of the namespace the overridable methods live in (the script constant lumio_proxy).
    static constexpr const char* kNamespaceUri = "lumio:proxy";

    // A plain Object as prototype; a Proxy type that lacks one of the methods is a corrupt block
    // (VerifyError #1107).
    explicit ProxyClass(DispatchTable* classTable);

    [[nodiscard]] Binding binding(ProxyMethod method) const { return bindings_[static_cast<int32_t>(method)]; }

    // The creation procedure of Proxy and its subclasses.
    static ScriptObject* createProxyInstance(ClassClosure* classObject);

private:
    Binding bindings_[kProxyMethodCount] = {};
};

}  // namespace vexcore
