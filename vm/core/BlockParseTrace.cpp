/*
 * Turns the parser's progress into readable text lines and keeps nothing between calls except the
 * writer, the pool and the start of the current section. Each public method here leaves at once
 * when no writer is set. Type and string indexes are resolved through the pool at print time, so
 * setPool has to run before a line that contains one. beginSection has to run before the first
 * line that shows a position; counts, metadata, traits and exception handlers are printed without
 * one.
 */
#include "vm/core/BlockParseTrace.h"

#include "vm/core/Multiname.h"
#include "vm/core/PoolObject.h"
#include "vm/core/TextWriter.h"
#include "vm/core/Traits.h"
#include "vm/format/BlockFormat.h"

namespace vexcore {

// ---- Constant pools ---------------------------------------------------------------------------------------

TextWriter& BlockParseTrace::entryStart(uint32_t position) {
    // Prints the distance from the section start: with a section starting at 200, an entry at 215
    // shows 15. The subtraction is unsigned, so a position before sectionStart_ would wrap. There
    // is no on() test here, so callers make it first.
    return out_->write("    ").writeUint(position - sectionStart_).write(":");
}

void BlockParseTrace::intEntry(uint32_t position, uint32_t index, int32_t value) {
    if (!on()) return;
    entryStart(position).write("cpool_int[").writeUint(index).write("]=int ").writeInt(value).write("\n");
}

void BlockParseTrace::uintEntry(uint32_t position, uint32_t index, uint32_t value) {
    if (!on()) return;
    entryStart(position).write("cpool_uint[").writeUint(index).write("]=uint ").writeUint(value).write("\n");
}

void BlockParseTrace::doubleEntry(uint32_t position, uint32_t index, double value) {
    if (!on()) return;
    entryStart(position).write("cpool_double[").writeUint(index).write("]=double ").writeDouble(value).write("\n");
}

// The text is evaluated before the call even when the trace is off, which is why parseStrings
// tests on() itself before it asks the pool for a string.
void BlockParseTrace::stringEntry(uint32_t position, uint32_t index, const String* text) {
    if (!on()) return;
    entryStart(position).write("cpool_string[").writeUint(index).write("]=utf8 ").writeString(text).write("\n");
}

// Takes the kind byte of the block next to the namespace because the parser folds kinds together:
// Namespace and PackageNamespace both become a public namespace, and only the byte tells them
// apart.
void BlockParseTrace::namespaceEntry(uint32_t position, uint32_t index, uint8_t kind, const Namespace* ns) {
    if (!on()) return;
    entryStart(position).write("cpool_ns[").writeUint(index).write("]=").write(constantKindName(kind)).write(" ");
    out_->writeNamespace(ns).write("\n");
}

void BlockParseTrace::namespaceSetEntry(uint32_t position, uint32_t index, const NamespaceSet* set) {
    if (!on()) return;
    entryStart(position).write("cpool_ns_set[").writeUint(index).write("]=namespaceset ");
    out_->writeNamespaceSet(set).write("\n");
}

// Walks the pool's finished offset table in a pass of its own, since a type name may refer to an
// entry that comes later in the block.
void BlockParseTrace::multinameEntries() {
    if (!on()) return;
    const uint32_t count = pool_->multinameCount();
    // Entry 0 has no bytes in the block, so the section starts at entry 1. With a count of 0 or 1
    // there is no such entry to ask for.
    if (count > 1) beginSection(pool_->multinameOffset(1));
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = pool_->multinameOffset(i);
        // The stored offset points at the entry's kind byte, with the operands after it.
        const uint8_t kind = pool_->blockBytes()[position];
        entryStart(position).write("cpool_mn[").writeUint(i).write("]=").write(constantKindName(kind)).write(" ");
        writeType(i).write("\n");
    }
}

// ---- Methods and metadata -----------------------------------------------------------------------------

void BlockParseTrace::methodCount(uint32_t count) {
    if (!on()) return;
    out_->write("method_count=").writeUint(count).write("\n");
}

// paramTypes is filled by the parser only while the trace is on. Its size is printed as the
// parameter count, so it must hold one index per parameter.
void BlockParseTrace::method(uint32_t position, uint32_t index, uint32_t returnType,
                             const std::vector<uint32_t>& paramTypes, uint32_t nameIndex, uint8_t flags) {
    if (!on()) return;
    entryStart(position).write("method[").writeUint(index).write("]\n");
    out_->write("        returnType=");
    writeType(returnType).write("\n");
    out_->write("        param_count=").writeUint(static_cast<uint32_t>(paramTypes.size())).write("\n");
    for (std::size_t k = 0; k < paramTypes.size(); ++k) {
        // Parameters are numbered from 1: paramTypes[0] prints as paramType[1].
        out_->write("            paramType[").writeUint(static_cast<uint32_t>(k + 1)).write("]=");
        writeType(paramTypes[k]).write("\n");
    }
    out_->write("        name_index=").writeUint(nameIndex);
    // The parser passes nameIndex without a range check, so the text is added only for an index
    // inside the string table. Index 0 means no name and prints as a bare number.
    if (nameIndex > 0 && nameIndex < pool_->stringCount()) {
        out_->write(" \"").writeString(pool_->getString(nameIndex)).write("\"");
    }
    out_->write("\n        flags=").writeUint(flags).write("\n");
}

void BlockParseTrace::metadataCount(uint32_t count) {
    if (!on()) return;
    out_->write("metadata_count=").writeUint(count).write("\n");
}

// Expects keys and values interleaved in one flat list. The list {3, 7, 4, 9} prints as (s3,s7
// s4,s9), where sN is string N.
void BlockParseTrace::metadata(const String* name, const std::vector<uint32_t>& keysAndValues) {
    if (!on()) return;
    out_->write("    ").writeString(name);
    if (!keysAndValues.empty()) {
        out_->write("(");
        // Testing k + 1 keeps the read of the value inside the list even if its length were odd.
        for (std::size_t k = 0; k + 1 < keysAndValues.size(); k += 2) {
            if (k > 0) out_->write(" ");
            // Neither index has been range-checked when metadata is parsed; writeStringAt prints
            // the number if there is no such string.
            writeStringAt(keysAndValues[k]).write(",");
            writeStringAt(keysAndValues[k + 1]);
        }
        out_->write(")");
    }
    out_->write("\n");
}

// ---- Classes, scripts and bodies -------------------------------------------------------------------------

void BlockParseTrace::classCount(uint32_t count) {
    if (!on()) return;
    out_->write("class_count=").writeUint(count).write("\n");
}

// The header line holds the interface count, and the interfaces follow on lines of their own,
// numbered from 0.
void BlockParseTrace::instance(uint32_t position, uint32_t index, uint32_t nameIndex, uint32_t superIndex,
                               const std::vector<uint32_t>& interfaces, uint32_t initIndex) {
    if (!on()) return;
    entryStart(position).write("instance[").writeUint(index).write("] ");
    writeType(nameIndex);
    // Index 0 means no base class. It is left out here because writeType would print it as "*".
    if (superIndex != 0) {
        out_->write(" extends ");
        writeType(superIndex);
    }
    out_->write(" interface_count=").writeUint(static_cast<uint32_t>(interfaces.size()));
    out_->write(" iinit_index=").writeUint(initIndex).write("\n");
    for (std::size_t j = 0; j < interfaces.size(); ++j) {
        out_->write("        interface[").writeUint(static_cast<uint32_t>(j)).write("]=");
        writeType(interfaces[j]).write("\n");
    }
}

// A class entry in the block holds no name, so the caller passes the namespace and name of the
// instance with the same index.
void BlockParseTrace::classEntry(uint32_t position, uint32_t index, const Namespace* ns, const String* name,
                                 uint32_t initIndex) {
    if (!on()) return;
    entryStart(position).write("class[").writeUint(index).write("] ");
    out_->writeNamespace(ns).write("::").writeString(name).write(" cinit_index=").writeUint(initIndex).write("\n");
}

void BlockParseTrace::scriptCount(uint32_t count) {
    if (!on()) return;
    out_->write("script_count=").writeUint(count).write("\n");
}

void BlockParseTrace::script(uint32_t position, uint32_t index, uint32_t initIndex) {
    if (!on()) return;
    entryStart(position).write("script[").writeUint(index).write("] init_index=").writeUint(initIndex).write("\n");
}

void BlockParseTrace::bodyCount(uint32_t count) {
    if (!on()) return;
    out_->write("bodies_count=").writeUint(count).write("\n");
}

// The header array keeps the block's order: max stack, local count, initial scope depth, max scope
// depth, code length.
void BlockParseTrace::body(uint32_t position, uint32_t methodIndex, const uint32_t (&header)[5],
                           uint32_t exceptionCount) {
    if (!on()) return;
    entryStart(position).write("method[").writeUint(methodIndex).write("] max_stack=").writeUint(header[0]);
    out_->write(" local_count=").writeUint(header[1]).write(" init_scope_depth=").writeUint(header[2]);
    out_->write(" max_scope_depth=").writeUint(header[3]).write(" code_length=").writeUint(header[4]);
    out_->write(" exception_count=").writeUint(exceptionCount).write("\n");
}

// Prints from, to and target as read from the block; the parser does not compare them with the
// code length.
void BlockParseTrace::handler(uint32_t index, uint32_t from, uint32_t to, uint32_t target, uint32_t type,
                              uint32_t nameIndex) {
    if (!on()) return;
    out_->write("            exception[").writeUint(index).write("] from=").writeUint(from).write(" to=").writeUint(to);
    out_->write(" target=").writeUint(target).write(" type=");
    writeType(type).write(" name=");
    // For a handler, name index 0 means that no variable is named, so it must not go through
    // writeType, which would print "*".
    if (nameIndex == 0) {
        out_->write("(none)");
    } else {
        writeType(nameIndex);
    }
    out_->write("\n");
}

// ---- Traits ---------------------------------------------------------------------------------------------

void BlockParseTrace::traitCount(uint32_t count) {
    if (!on()) return;
    out_->write("        trait_count=").writeUint(count).write("\n");
}

// kindByte packs the trait kind and the attribute bits together, so the kind is masked out before
// its name is looked up.
void BlockParseTrace::methodTrait(uint8_t kindByte, uint32_t nameIndex, uint32_t dispId, uint32_t methodIndex) {
    if (!on()) return;
    out_->write("            ").write(traitKindName(kindByte & trait_attributes::kKindMask)).write(" name=");
    writeType(nameIndex).write(" disp_id=").writeUint(dispId).write(" (ignored) method_index=").writeUint(methodIndex);
    // A method without the final bit is shown as virtual. Finality that comes from the whole
    // traits being final does not appear here, as only the trait's own bits are tested.
    out_->write(" attr=").write((kindByte & trait_attributes::kFinal) != 0 ? "final" : "virtual");
    if ((kindByte & trait_attributes::kOverride) != 0) out_->write("|override");
    out_->write("\n");
}

// A valueIndex of 0 means the trait has no default value, in which case the block holds no value
// kind byte either.
void BlockParseTrace::slotTrait(uint8_t kindByte, uint32_t nameIndex, uint32_t slotId, uint32_t valueIndex,
                                uint32_t type) {
    if (!on()) return;
    out_->write("            ").write(traitKindName(kindByte & trait_attributes::kKindMask)).write(" name=");
    writeType(nameIndex).write(" slot_id=").writeUint(slotId).write(" value_index=").writeUint(valueIndex);
    out_->write(" type=");
    writeType(type).write("\n");
}

// classTraits is dereferenced and must not be null. The slot id is printed as a fixed 0, since the
// parser reads the block's value and drops it.
void BlockParseTrace::classTrait(uint32_t nameIndex, const Traits* classTraits) {
    if (!on()) return;
    out_->write("            class name=");
    writeType(nameIndex).write(" slot_id=0 type=").writeString(classTraits->name()).write("\n");
}

void BlockParseTrace::traitMetadata(const String* name) {
    if (!on()) return;
    out_->write("            [").writeString(name).write("]\n");
}

// ---- Texts ----------------------------------------------------------------------------------------------

TextWriter& BlockParseTrace::writeType(uint32_t index) {
    // Handled before the range test because entry 0 has no bytes that could be parsed.
    if (index == 0) return out_->write("*");
    if (index >= pool_->multinameCount()) return out_->writeUint(index);
    // The pool keeps only an offset for a multiname, so the name is decoded again for each line
    // printed.
    Multiname name;
    pool_->parseMultiname(name, index);
    return out_->writeMultiname(name);
}

TextWriter& BlockParseTrace::writeStringAt(uint32_t index) {
    if (index < pool_->stringCount()) return out_->writeString(pool_->getString(index));
    return out_->writeUint(index);
}

}  // namespace vexcore
