#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "vm/core/AtomMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/xml/XMLScanner.h"

namespace vexcore {

// The native object behind lumio.xml::XMLTag: one token as XMLParser.getNext hands it out.
class XMLTagObject final : public ScriptObject {
public:
    XMLTagObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    uint32_t type = 0;
    bool empty = false;
    pelgc::GCMember<String> value;
    // An Object holding the attributes, or null.
    AtomMember attrs{kNullObjectAtom};
};

// The native object behind lumio.xml::XMLParser: the scanner over the text of the last startParse,
// none before the first.
class XMLParserObject final : public ScriptObject {
public:
    XMLParserObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Starts a new scanner over source from its first unit.
    void startParse(String* source, bool ignoreWhite);
    [[nodiscard]] XMLScanner* scanner() const { return scanner_.get(); }

private:
    // The scanner reads the source without holding it, so the parser keeps it alive.
    pelgc::GCMember<String> source_;
    std::unique_ptr<XMLScanner> scanner_;
};

}  // namespace vexcore
