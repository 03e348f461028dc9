#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class Multiname;
class Toplevel;

// A sandbox bridge as code of another security context reads it: a native object of the reader's
// world with no prototype and a member-less class layout of its own, holding one counted reference to
// the bridge object of the other world. Reads and calls reach the bridge object with their values
// copied across (arguments into the bridge's world, results and thrown values into the reader's; a
// function read becomes a proxy function calling the bridge's with the bridge as this); assignments
// are ignored and deletions answer false; membership and enumeration are asked of the bridge object,
// the values an enumeration hands out copied as reads are.
class SandboxBridgeProxy final : public ScriptObject {
public:
    // A new proxy of bridge, read from code of reader's world: traits and dispatch table made for it alone.
    [[nodiscard]] static SandboxBridgeProxy* create(Toplevel& reader, ScriptObject* bridge);

    // Releases the bridge object first, then runs the plain object's destructor.
    ~SandboxBridgeProxy() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    Atom callProperty(const Multiname* name, int32_t argc, Atom* argv) override;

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

    int32_t nextNameIndex(int32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;

    [[nodiscard]] ScriptObject* bridge() const { return bridge_.get(); }

private:
    SandboxBridgeProxy(DispatchTable* vtable, ScriptObject* bridge);

    // The bridge object's property of that local name (public), read in its world.
    [[nodiscard]] Atom readNamed(String* name);
    [[nodiscard]] bool hasNamed(String* name);
    // A value of the bridge's world as the reader receives it: a function as a proxy function with
    // the bridge as this, anything else copied.
    [[nodiscard]] Atom arriving(Atom value);

    pelgc::GCMember<ScriptObject> bridge_;
};

}  // namespace vexcore
