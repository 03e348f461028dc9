#pragma once

#include "platform/gc/GCMember.h"
#include "vm/bytearray/ClassAliasRegistry.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

class Toplevel;

// The class object of lumio.net::ObjectEncoding: the constants are script slots; natively it holds
// the current dynamic property writer (null at first, stored without any check) and the toplevel's
// class-alias registry, which object serialisation consults. The class cannot be instantiated
// (ArgumentError 2012); its prototype is a plain Object.
class ObjectEncodingClass final : public ClassClosure {
public:
    explicit ObjectEncodingClass(DispatchTable* classTable);

    [[nodiscard]] ScriptObject* dynamicPropertyWriter() const { return dynamicPropertyWriter_.get(); }
    void setDynamicPropertyWriter(ScriptObject* writer) { dynamicPropertyWriter_ = writer; }
    [[nodiscard]] ClassAliasRegistry& aliases() { return aliases_; }

    // The ObjectEncoding class object of a toplevel.
    [[nodiscard]] static ObjectEncodingClass& of(Toplevel& toplevel);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // A counted reference.
    pelgc::GCMember<ScriptObject> dynamicPropertyWriter_;
    ClassAliasRegistry aliases_;
};

}  // namespace vexcore
