#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"
#include "vm/xml/XMLNamedProperties.h"
#include "vm/xml/XMLNamespaceList.h"
#include "vm/xml/XMLNodeList.h"

namespace vexcore {

class Multiname;
class XMLNode;
class XMLObject;
struct XMLContext;

// An instance of XMLList: an ordered sequence of nodes and the place it came from (the target object
// and the target property), so that assigning into an empty or short list can create the XML that is
// missing. Entries are kept as nodes; a script object is made for an entry when a script reads it.
class XMLListObject final : public XMLNamedProperties<XMLListObject> {
public:
    // An empty list; targetObject is an XML or XMLList object or null, targetProperty may be null.
    XMLListObject(DispatchTable* vtable, ScriptObject* prototype, ScriptObject* targetObject,
                  const Multiname* targetProperty);

    // The XMLList an atom holds, or null.
    [[nodiscard]] static XMLListObject* fromAtom(Atom value);

    // ---- Entries ------------------------------------------------------------------------------------

    [[nodiscard]] uint32_t length() const;
    // Null beyond the end.
    [[nodiscard]] XMLNode* nodeAt(uint32_t index) const;
    // A script object for entry index (the caller stays below length()).
    [[nodiscard]] XMLObject* entryAt(uint32_t index);
    // The entries' nodes in order.
    [[nodiscard]] std::vector<XMLNode*> nodes() const;
    // An XML value is added; a list gives its target and all its entries; other values are ignored.
    void append(Atom value);
    // Adds a node that the list's target names (the target is not derived again).
    void appendNode(XMLNode* node);
    void insertNode(uint32_t index, XMLNode* node);
    void setNodeAt(uint32_t index, XMLNode* node);
    void removeAt(uint32_t index);

    // ---- Target -------------------------------------------------------------------------------------

    [[nodiscard]] ScriptObject* targetObject() const { return targetObject_; }
    // False when the list has no target property.
    [[nodiscard]] bool targetProperty(Multiname& out) const;
    void setTargetProperty(const Multiname* name);
    // After appends: the target object and property taken from the last entry.
    void fixTarget();

    // ---- The E4X operations ---------------------------------------------------------------------------

    // A new list with the same target holding a deep copy of every entry.
    [[nodiscard]] XMLListObject* copy();
    // This list when not empty; otherwise the XML the target names, created when it is missing (null
    // when it cannot be).
    [[nodiscard]] Atom resolveValue();
    // E4X equality with any value.
    [[nodiscard]] bool listEquals(Atom value);

    [[nodiscard]] Atom getProperty(const Multiname& name);
    void putProperty(const Multiname& name, Atom value);
    void putIndex(uint32_t index, Atom value);
    void deleteProperty(const Multiname& name);
    void deleteIndex(uint32_t index);
    [[nodiscard]] bool hasProperty(const Multiname& name);
    [[nodiscard]] XMLListObject* descendants(const Multiname& name);

    // ---- The object protocol ------------------------------------------------------------------------

    Atom getDescendants(const Multiname* name) override;
    Atom callProperty(const Multiname* name, int32_t argc, Atom* argv) override;
    Atom getUintProperty(uint32_t index) override;
    void setUintProperty(uint32_t index, Atom value) override;
    bool delUintProperty(uint32_t index) override;
    [[nodiscard]] bool hasUintProperty(uint32_t index) override;
    String* toString() override;
    // The markup (ToXMLString) under the current XML settings.
    [[nodiscard]] String* toXMLString();
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    int32_t nextNameIndex(int32_t index) override;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    [[nodiscard]] XMLNodeList* entries();
    void setTargetObject(ScriptObject* target) { targetObject_ = target; }

    pelgc::GCMember<XMLNodeList> entries_;
    pelgc::GCMember<ScriptObject> targetObject_;
    // The target property: its local name (null: any), its namespaces (null: any) and kind.
    pelgc::GCMember<String> targetName_;
    pelgc::GCMember<XMLNamespaceList> targetNamespaces_;
    bool hasTargetProperty_ = false;
    bool targetAttribute_ = false;
    bool appended_ = false;
};

}  // namespace vexcore
