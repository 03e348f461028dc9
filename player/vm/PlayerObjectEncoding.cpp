// AMF0 on the player's streams: the base codec, with movie clips written as undefined (a clip cannot
// travel in a message).
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf0ScriptWriter.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {

namespace {

class PlayerAmf0Writer final : public vexcore::Amf0ScriptWriter {
public:
    PlayerAmf0Writer(PlayerToplevel& toplevel, vexcore::DataOutput& target) : Amf0ScriptWriter(toplevel, target) {
        auto* core = dynamic_cast<PlayerVmCore*>(toplevel.core());
        if (core != nullptr) movieClip_ = core->apiClasses().get(ApiClass::MovieClip)->instanceTraits();
    }

protected:
    bool writeHook(vexcore::ScriptObject* object) override {
        if (movieClip_ == nullptr || !object->traits()->isSubtypeOf(movieClip_)) return false;
        writeU8(static_cast<uint8_t>(vexcore::amf0::Marker::kUndefined));
        return true;
    }

private:
    vexcore::Traits* movieClip_ = nullptr;
};

}  // namespace

vexcore::Atom PlayerToplevel::readAmf0Object(vexcore::DataInput& input) {
    vexcore::Amf0ScriptReader reader(*this, input);
    return reader.readAtom();
}

void PlayerToplevel::writeAmf0Object(vexcore::DataOutput& output, vexcore::Atom value) {
    PlayerAmf0Writer writer(*this, output);
    writer.writeAtom(value);
}

}  // namespace lumio
