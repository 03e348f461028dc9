// AMF0 on the player's streams: the base codec, with movie clips written as undefined (a clip cannot
// travel in a message) and XML documents written as their text and read back as new documents.
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/Amf0Format.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf0ScriptWriter.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

// The player's API class, or null on a core without the player's API block.
vexcore::ClassClosure* apiClassOf(vexcore::Toplevel& toplevel, ApiClass id) {
    auto* core = dynamic_cast<PlayerVmCore*>(toplevel.core());
    return core != nullptr ? core->apiClasses().get(id) : nullptr;
}

vexcore::Traits* instanceTraitsOf(vexcore::ClassClosure* cls) { return cls != nullptr ? cls->instanceTraits() : nullptr; }

class PlayerAmf0Writer final : public vexcore::Amf0ScriptWriter {
public:
    PlayerAmf0Writer(PlayerToplevel& toplevel, vexcore::DataOutput& target)
        : Amf0ScriptWriter(toplevel, target),
          movieClip_(instanceTraitsOf(apiClassOf(toplevel, ApiClass::MovieClip))),
          xmlDocument_(instanceTraitsOf(apiClassOf(toplevel, ApiClass::XMLDocument))) {}

protected:
    bool writeHook(vexcore::ScriptObject* object) override {
        if (movieClip_ == nullptr || !object->traits()->isSubtypeOf(movieClip_)) return false;
        writeU8(static_cast<uint8_t>(vexcore::amf0::Marker::kUndefined));
        return true;
    }
    // The document's string conversion (its toString, then valueOf) gives its text.
    vexcore::String* xmlDocumentText(vexcore::ScriptObject* object) override {
        if (xmlDocument_ == nullptr || !object->traits()->isSubtypeOf(xmlDocument_)) return nullptr;
        return scriptToplevel().core()->atomToString(object->toAtom());
    }

private:
    vexcore::Traits* movieClip_;
    vexcore::Traits* xmlDocument_;
};

class PlayerAmf0Reader final : public vexcore::Amf0ScriptReader {
public:
    PlayerAmf0Reader(PlayerToplevel& toplevel, vexcore::DataInput& source)
        : Amf0ScriptReader(toplevel, source), xmlDocument_(apiClassOf(toplevel, ApiClass::XMLDocument)) {}

protected:
    // A new XMLDocument parses the text.
    vexcore::Atom newXmlDocument(vexcore::String* text) override {
        if (xmlDocument_ == nullptr) return Amf0ScriptReader::newXmlDocument(text);
        vexcore::Atom argv[2] = {vexcore::kNullObjectAtom, vexcore::stringAtom(text)};
        return xmlDocument_->construct(1, argv);
    }

private:
    vexcore::ClassClosure* xmlDocument_;
};

}  // namespace

vexcore::Atom PlayerToplevel::readAmf0Object(vexcore::DataInput& input) {
    PlayerAmf0Reader reader(*this, input);
    return reader.readAtom();
}

void PlayerToplevel::writeAmf0Object(vexcore::DataOutput& output, vexcore::Atom value) {
    PlayerAmf0Writer writer(*this, output);
    writer.writeAtom(value);
}

}  // namespace lumio
