#pragma once

#include <cstdint>

#include "vm/core/ScriptObject.h"

namespace vexcore {

enum class ProxyMethod : int32_t;

// An instance of Proxy (or of a script class derived from it). Every property operation (reads,
// writes, deletions, membership tests, calls, descendant queries and for-in/for-each enumeration) goes
// to the method in the proxy namespace that the instance's class overrides; Proxy's own bodies throw
// IllegalOperationError. Names that arrive as multinames are handed over as a new QName; array
// indexes as their decimal String; Atom names unchanged. The instance has no state of its own.
class ProxyObject final : public ScriptObject {
public:
    ProxyObject(DispatchTable* vtable, ScriptObject* delegate);

    Atom getAtomProperty(Atom name) override;
    void setAtomProperty(Atom name, Atom value) override;
    bool deleteAtomProperty(Atom name) override;
    [[nodiscard]] bool hasAtomProperty(Atom name) override;

    Atom getMultinameProperty(const Multiname* name) override;
    void setMultinameProperty(const Multiname* name, Atom value) override;
    bool deleteMultinameProperty(const Multiname* name) override;
    [[nodiscard]] bool hasMultinameProperty(const Multiname* name) override;

    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool delUintProperty(uint32_t index) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;

    Atom callProperty(const Multiname* name, int32_t argc, Atom* argv) override;
    Atom getDescendants(const Multiname* name) override;

    int32_t nextNameIndex(int32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;

    // Whether name is a QName made from an attribute name.
    [[nodiscard]] static bool isAttribute(Atom name);

private:
    // Calls the method with argv[0] = this and argc arguments after it.
    Atom invoke(ProxyMethod method, int32_t argc, Atom* argv);
    // The same with one or two arguments.
    Atom invoke(ProxyMethod method, Atom argument);
    Atom invoke(ProxyMethod method, Atom argument, Atom value);
    // A Boolean answer counts as false only when it is exactly false.
    [[nodiscard]] static bool isNotFalse(Atom answer) { return answer != kFalseAtom; }
    // A new QName of the whole name: local name, namespace or set, attribute flag.
    [[nodiscard]] Atom qnameOf(const Multiname* name);
    [[nodiscard]] Atom indexText(uint32_t index);
};

}  // namespace vexcore
