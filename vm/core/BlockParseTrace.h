#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {

class Multiname;
class Namespace;
class NamespaceSet;
class PoolObject;
class String;
class TextWriter;
class Traits;

// The block parser's "parse" trace: one line per pool entry, method, metadata entry, instance, class,
// script, body, handler and trait, written to the core's console as the parser reaches them. A trace
// made without a writer is off and every call is a no-op, so the parser calls it unconditionally.
class BlockParseTrace {
public:
    explicit BlockParseTrace(TextWriter* out) : out_(out) {}

    [[nodiscard]] bool on() const { return out_ != nullptr; }
    // Type texts need the pool being built; set once it exists.
    void setPool(PoolObject* pool) { pool_ = pool; }
    // Offsets in the lines count from the first entry of the current section.
    void beginSection(uint32_t firstEntryPosition) { sectionStart_ = firstEntryPosition; }

    void intEntry(uint32_t position, uint32_t index, int32_t value);
    void uintEntry(uint32_t position, uint32_t index, uint32_t value);
    void doubleEntry(uint32_t position, uint32_t index, double value);
    void stringEntry(uint32_t position, uint32_t index, const String* text);
    void namespaceEntry(uint32_t position, uint32_t index, uint8_t kind, const Namespace* ns);
    void namespaceSetEntry(uint32_t position, uint32_t index, const NamespaceSet* set);
    // Every multiname entry of the pool, once the type-name check has passed.
    void multinameEntries();

    void methodCount(uint32_t count);
    void method(uint32_t position, uint32_t index, uint32_t returnType, const std::vector<uint32_t>& paramTypes,
                uint32_t nameIndex, uint8_t flags);
    void metadataCount(uint32_t count);
    void metadata(const String* name, const std::vector<uint32_t>& keysAndValues);
    void classCount(uint32_t count);
    void instance(uint32_t position, uint32_t index, uint32_t nameIndex, uint32_t superIndex,
                  const std::vector<uint32_t>& interfaces, uint32_t initIndex);
    void classEntry(uint32_t position, uint32_t index, const Namespace* ns, const String* name, uint32_t initIndex);
    void scriptCount(uint32_t count);
    void script(uint32_t position, uint32_t index, uint32_t initIndex);
    void bodyCount(uint32_t count);
    void body(uint32_t position, uint32_t methodIndex, const uint32_t (&header)[5], uint32_t exceptionCount);
    void handler(uint32_t index, uint32_t from, uint32_t to, uint32_t target, uint32_t type, uint32_t nameIndex);
    void traitCount(uint32_t count);
    void methodTrait(uint8_t kindByte, uint32_t nameIndex, uint32_t dispId, uint32_t methodIndex);
    void slotTrait(uint8_t kindByte, uint32_t nameIndex, uint32_t slotId, uint32_t valueIndex, uint32_t type);
    void classTrait(uint32_t nameIndex, const Traits* classTraits);
    void traitMetadata(const String* name);

private:
    TextWriter& entryStart(uint32_t position);
    // The multiname at index as text; 0 is the any name "*", an index out of range its number.
    TextWriter& writeType(uint32_t index);
    // A string index as its text, or the bare number when it is out of range.
    TextWriter& writeStringAt(uint32_t index);

    TextWriter* out_;
    PoolObject* pool_ = nullptr;
    uint32_t sectionStart_ = 0;
};

}  // namespace vexcore
