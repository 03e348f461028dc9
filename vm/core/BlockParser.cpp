/*
 * Reads a binary block from front to back and builds the pool that describes it. decode checks the
 * version word and then either reuses a pool known for the same record or runs a parser, whose
 * parse method fills the constant tables first and the definitions after them. The sections share
 * one forward-moving reader, and later ones check their indexes against tables filled earlier, so
 * their order is fixed. parseTraits serves instances, classes, scripts and activations alike.
 * Errors leave through corrupt or verifyError, and a pool is registered only after parse has
 * returned.
 */
#include "vm/core/BlockParser.h"

#include <algorithm>
#include <cstring>

#include "vm/core/BitSet.h"
#include "vm/core/BlockBindings.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/CompiledBlockRecordPools.h"
#include "vm/core/MethodDebugInfo.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/PoolObject.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/format/BlockFormat.h"

namespace vexcore {

namespace {

// Serves as the default size and as the threshold in parseInstances: an ancestor passes its size
// on only when it is larger than this.
constexpr uint16_t kDefaultInstanceSize = 32;
// Used both as the size of a class object and as the offset of its slots, so slots begin right
// after the ClassClosure part.
constexpr uint16_t kClassObjectSize = sizeof(ClassClosure);
constexpr uint32_t kInterfaceCountLimit = 0x0FFFFFFF;

}  // namespace

// The reader starts at position 4 because decode has already read the version bytes and passes
// them as versionWord. The trace gets a writer only when the parse verbosity flag is set. core_
// has to be declared before trace_ in the class, since members are initialised in declaration
// order and trace_ reads it.
BlockParser::BlockParser(BlockLoader& loader, BlockBuffer* buffer, BlockErrorReporter* toplevel, BlockDomain* domain,
                         BlockBindings* bindings, int32_t apiVersion, uint32_t versionWord)
    : loader_(loader),
      core_(loader.core()),
      buffer_(buffer),
      toplevel_(toplevel),
      domain_(domain),
      bindings_(bindings),
      apiVersion_(apiVersion),
      versionWord_(versionWord),
      reader_(buffer->data(), buffer->length(), 4, toplevel),
      trace_(core_.isVerbose(VmCore::kVerboseParse) ? &core_.console() : nullptr) {}

// Entry point for a block. With bindings it returns an existing pool or a newly parsed one;
// without them it goes to decodeStub, which calls back here with the bindings of a matching
// record.
PoolObject* BlockParser::decode(BlockLoader& loader, BlockBuffer* buffer, BlockErrorReporter* toplevel,
                                BlockDomain* domain, BlockBindings* bindings, int32_t apiVersion) {
    VmCore& core = loader.core();
    // 1. The version word. Positions are 32-bit offsets, so larger buffers are refused as corrupt.
    BlockByteReader header(buffer->data(), buffer->length(), 0, toplevel);
    // The lower bound covers the two 16-bit reads that follow.
    if (buffer->length() < 4 || buffer->length() > 0xFFFFFFFFu) header.corrupt();
    const uint16_t minor = header.u16();
    const uint16_t major = header.u16();
    // Minor comes first in the block, but major takes the high half: major 46 and minor 16 give 46
    // * 65536 + 16 = 3014672.
    const uint32_t word = (uint32_t{major} << 16) | minor;
    if (core.isVerbose(VmCore::kVerboseParse)) {
        core.console().write("major=").writeInt(major).write(" minor=").writeInt(minor).write("\n");
    }
    // Zero has to pass here because a stub begins with four zero bytes and is recognised only
    // later, in decodeStub.
    if (word != 0 && word != kVersion46_16 && word != kVersion47_12) {
        BlockErrorReporter::verifyError(toplevel, ErrorId::InvalidBlockFile, core.intToString(major),
                                        core.intToString(minor));
    }

    // 3. Without bindings only a compiled-block stub is accepted.
    if (bindings == nullptr) return decodeStub(loader, buffer, toplevel, domain, apiVersion);

    // 2. A block this core already parsed from the same record into the same domain gives the same pool.
    const CompiledBlockRecord* record = bindings->record();
    // Only compiled blocks have a record to search by; a block without one is parsed each time.
    if (record != nullptr) {
        // Returning here skips the registration below, so a reused pool does not take method ids a
        // second time.
        if (PoolObject* parsed = CompiledBlockRecordPools::instance().findInDomain(record, &core, domain)) return parsed;
    }
    // The parser lives for this call only. What has to last is in the pool it returns.
    BlockParser parser(loader, buffer, toplevel, domain, bindings, apiVersion, word);
    PoolObject* pool = parser.parse();

    // Only a completely parsed pool is published: stamped with its method ids, kept by the core and,
    // for a compiled block, entered in the record's list of parsed pools.
    pool->firstMethodId_ = loader.methodIdTotal();
    // Must follow the stamp above, which takes the total before this pool is counted: with a total
    // of 120 and 30 methods, the pool is stamped 120 and the next one gets 150.
    loader.addMethodIds(static_cast<int32_t>(pool->methodCount()));
    loader.addLivePool(pool);
    if (record != nullptr) {
        CompiledBlockRecordPools::instance().add(record, &core, domain, pool);
        // Runs after parse because parseBodies has by then made records from the body headers, and
        // the table's records replace them for the methods the table covers.
        if (record->debugTable != nullptr && debuggerAttached(core)) attachDebugTables(pool, record);
    }
    return pool;
}

// Decides whether debug records are made during parsing. A pool parsed while this was false can be
// completed later by attachMissingDebugRecords.
bool BlockParser::debuggerAttached(VmCore& core) { return core.throwHooks().debugger() != nullptr; }

// Shared by parseBodies and attachMissingDebugRecords, so that a record made late has the same
// contents as one made during parsing. It is static and takes the core from the pool, because no
// parser exists in the late case.
void BlockParser::attachBodyDebugRecord(PoolObject* pool, uint32_t methodIndex, int32_t localCount,
                                        uint32_t codeLength, int32_t scopeRange) {
    VmCore& core = *pool->core();
    pool->setMethodDebugInfo(methodIndex, MethodDebugInfo::create(core.gc(), core.constant(CoreString::kUndefined),
                                                                  localCount, static_cast<int32_t>(codeLength),
                                                                  scopeRange));
}

// For a pool parsed before a debugger was attached. Calling it again changes nothing once a record
// exists, because the first loop then returns.
void BlockParser::attachMissingDebugRecords(PoolObject* pool) {
    // The parser makes every record or none: a pool with one has them all.
    for (uint32_t i = 0; i < pool->methodCount(); ++i) {
        if (pool->methodDebugInfo(i) != nullptr) return;
    }
    // As the parser does: each body's record from its header (read whole when the block was
    // parsed), then the compiled table's.
    for (uint32_t i = 0; i < pool->methodCount(); ++i) {
        const MethodInfo* method = pool->getMethod(i);
        // Methods without a body get no record in this loop; only the compiled table can supply
        // one for them.
        if (method == nullptr || !method->hasBody()) continue;
        const MethodInfo::BodyFrame frame = method->readBodyFrame(nullptr);
        attachBodyDebugRecord(pool, i, frame.localCount, method->codeLength(), frame.scopeRange);
    }
    const CompiledBlockRecord* record = pool->compiledRecord();
    if (record != nullptr && record->debugTable != nullptr) attachDebugTables(pool, record);
}

// Replaces the record of each method that the compiled table covers, using the table's local
// count, scope range, names and lines.
void BlockParser::attachDebugTables(PoolObject* pool, const CompiledBlockRecord* record) {
    VmCore& core = *pool->core();
    String* undefinedName = core.constant(CoreString::kUndefined);
    // Takes the smaller count, so neither the table nor the pool's method list is read past its
    // end when the two differ.
    const uint64_t methods = std::min<uint64_t>(record->methodCount, pool->methodCount());
    for (uint32_t i = 0; i < methods; ++i) {
        const CompiledMethodDebugEntry& entry = record->debugTable[i];
        // Passes -1 as the code length, since a table entry gives none to take.
        auto* info = MethodDebugInfo::create(core.gc(), undefinedName, entry.localCount, -1, entry.scopeRange);
        pool->setMethodDebugInfo(i, info);
        // Names are string indexes of the block; 0 and indexes out of range leave the default.
        for (int32_t local = 0; entry.localNames != nullptr && local < entry.localCount; ++local) {
            // The index is signed. Testing for > 0 before the cast matters, because -1 would
            // otherwise turn into 4294967295.
            const int32_t nameIndex = entry.localNames[local];
            if (nameIndex > 0 && static_cast<uint32_t>(nameIndex) < pool->stringCount()) {
                info->setLocalName(local, pool->getString(static_cast<uint32_t>(nameIndex)));
            }
        }
        // Both arrays of an entry may be null, whatever its counts say, so the pointer is part of
        // the loop condition.
        for (int32_t line = 0; entry.lines != nullptr && line < entry.lineCount; ++line) info->addLine(entry.lines[line]);
    }
}

// Resolves a stub, which is four zero bytes followed by a digest, to the compiled record it names
// and decodes that record's own block. Anything else ends in CorruptBlock. There is no return
// after the last call, so verifyError must not come back.
PoolObject* BlockParser::decodeStub(BlockLoader& loader, BlockBuffer* buffer, BlockErrorReporter* toplevel,
                                    BlockDomain* domain, int32_t apiVersion) {
    const uint8_t* bytes = buffer->data();
    // The length is compared first, so the byte tests run only on a buffer of exactly the stub
    // size.
    const bool isStub = buffer->length() == kStubSize && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 &&
                        bytes[3] == 0;
    if (isStub) {
        // The first record whose digest equals the stub's, byte for byte.
        for (const CompiledBlockRecord* record : loader.programRecords()) {
            // The digest starts at offset 4, right behind the zero version word.
            if (std::memcmp(record->digest, bytes + 4, CompiledBlockRecord::kDigestSize) != 0) continue;
            // The buffer is laid over the record's bytes, and from here on the stub's own buffer
            // is no longer used.
            BlockBuffer* block = BlockBuffer::over(loader.core().gc(), record->blockBytes, record->blockLength);
            BlockBindings bindings(loader, nullptr, record, 0, 0);
            // This recursion is one level deep: the bindings are not null now, so the inner call
            // cannot reach decodeStub. It also does all the registration of the pool.
            PoolObject* pool = decode(loader, block, toplevel, domain, &bindings, apiVersion);
            bindings.release();
            return pool;
        }
    }
    BlockErrorReporter::verifyError(toplevel, ErrorId::CorruptBlock);
}

// Runs the sections in block order. Each one leaves the reader exactly where the next begins, so a
// section that consumed too little or too much would make everything after it misread.
PoolObject* BlockParser::parse() {
    // 1. The pool.
    pool_ = PoolObject::create(loader_, buffer_, apiVersion_);
    pool_->setDomain(domain_);
    trace_.setPool(pool_);
    pool_->versionWord_ = versionWord_;
    // Must be set before parseNamespaces, which picks namespace versions by it, and before
    // parseInstances, which lets only such pools extend Function.
    if (bindings_->methodCount() != 0 || bindings_->classCount() != 0) pool_->hasNativeBindings_ = true;
    pool_->record_ = bindings_->record();
    pool_->verboseFlags_ = core_.verboseFlags();
    loader_.bindingsCache().clear();
    loader_.metadataCache().clear();

    // 2. Constant pools.
    parseInts();
    parseUints();
    parseDoubles();
    parseStrings();
    parseNamespaces();
    parseNamespaceSets();
    parseMultinames();
    // Needs the complete offset table and has to finish before type names are resolved, since
    // following a cyclic type name would not end.
    checkTypeNames();
    trace_.multinameEntries();

    // 3.-8. Definitions.
    parseMethods();
    parseMetadata();
    parseInstances();
    // True for the first pool a loader parses. Its instances are parsed by now, so the built-in
    // traits can be taken from them; they must be in place before parseClasses, which uses the
    // loader's class traits as the base of every class.
    if (!loader_.hasBuiltinTraits()) {
        loader_.initBuiltinTraits(pool_);
        parseClasses();
        // The second half waits until the class traits of this pool exist too.
        loader_.completeBuiltinTraits(pool_);
    } else {
        parseClasses();
    }
    parseScripts();
    // Comes last because a body needs its method's declaring traits for the interface check, and
    // its own traits may refer to classes.
    parseBodies();
    return pool_;
}

// ---- Constant pools ---------------------------------------------------------------------------------------

void BlockParser::parseInts() {
    const uint32_t count = reader_.count();
    // A count of n stands for n - 1 entries in the block: count 3 reads entries 1 and 2. Counts 0
    // and 1 both give a table with just entry 0, so index 0 is valid in each pool. The other
    // constant tables follow the same rule.
    pool_->ints_.assign(count == 0 ? 1 : count, 0);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = reader_.position();
        pool_->ints_[i] = reader_.s32();
        trace_.intEntry(position, i, pool_->ints_[i]);
    }
}

void BlockParser::parseUints() {
    const uint32_t count = reader_.count();
    // Entry 0 stays 0 here as well, and the values are kept unsigned.
    pool_->uints_.assign(count == 0 ? 1 : count, 0);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = reader_.position();
        pool_->uints_[i] = reader_.u32();
        trace_.uintEntry(position, i, pool_->uints_[i]);
    }
}

void BlockParser::parseDoubles() {
    const uint32_t count = reader_.count();
    // Fills the whole table with NaN atoms first, so that it holds valid atoms while the boxes for
    // later entries are still being allocated. Entry 0 keeps its NaN.
    pool_->doubles_.assign(core_.gc(), count == 0 ? 1 : count, core_.nanAtom());
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = reader_.position();
        const double value = reader_.d64();
        // The pool may already be marked: each new box is published through the barrier at once.
        pool_->doubles_.set(core_.gc(), i, core_.allocDouble(value));
        trace_.doubleEntry(position, i, value);
    }
}

void BlockParser::parseStrings() {
    const uint32_t count = reader_.count();
    auto& table = pool_->strings_;
    // An entry holds either a String pointer or a tagged block position. Entry 0 is the empty
    // string as a pointer from the start; the others are stored as positions.
    table.assign(core_.gc(), count == 0 ? 1 : count, 0);
    table.set(core_.gc(), 0, reinterpret_cast<uintptr_t>(core_.emptyString()));
    pool_->stringAreaStart_ = reader_.position();
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t prefix = reader_.position();
        uint32_t length = 0;
        // Checked before the length is read, so that running out of bytes takes the cleanup path
        // below instead of failing with the table half filled.
        bool ok = reader_.bytesLeft() > 0;
        if (ok) {
            // The sum is formed in 64 bits so that it cannot wrap. In a block of 100 bytes, a text
            // starting at 90 may have length 9 (99 < 100) but not 10.
            length = reader_.u30();
            // The text must end before the block's last byte.
            ok = uint64_t{reader_.position()} + length < reader_.length();
        }
        if (!ok) {
            // Leave nothing that points into a block that failed.
            table.assign(core_.gc(), 1, reinterpret_cast<uintptr_t>(core_.emptyString()));
            pool_->stringAreaStart_ = pool_->stringAreaEnd_ = 0;
            reader_.corrupt();
        }
        // Stores the position of the length prefix, shifted left and marked with a low 1: prefix
        // 100 becomes 201. Pointers to aligned objects are even, so the low bit tells the two
        // forms apart, and no String is made until one is asked for.
        table.set(core_.gc(), i, (uintptr_t{prefix} << 1) | 1);
        reader_.skip(length);
        // The guard matters for cost: without it getString would run for each entry even with the
        // trace off.
        if (trace_.on()) trace_.stringEntry(prefix, i, pool_->getString(i));
    }
    // Start and end enclose the run of length prefixes and texts, from the first prefix to the
    // byte after the last text.
    pool_->stringAreaEnd_ = reader_.position();
}

void BlockParser::parseNamespaces() {
    const uint32_t count = reader_.count();
    pool_->namespaces_.reserve(count == 0 ? 1 : count);
    // Entry 0 is the null namespace, so that index i of the block and position i of the list stay
    // equal.
    pool_->addNamespace(nullptr);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = reader_.position();
        const uint8_t kind = reader_.u8();
        Namespace::Kind nsKind;
        switch (static_cast<ConstantKind>(kind)) {
            case ConstantKind::PrivateNamespace: {
                // String index 0 is allowed here and gives a private namespace with the empty
                // name.
                String* uri = readStringIndex(true);
                if (uri == nullptr) uri = core_.emptyString();
                // A private namespace is created fresh for each entry and is not interned, so two
                // entries with the same name remain different namespaces. The other kinds go
                // through internNamespace below.
                pool_->addNamespace(new (core_.gc()) Namespace(kNullStringAtom, core_.internString(uri), Namespace::kPrivate, 0));
                trace_.namespaceEntry(position, i, kind, pool_->getNamespace(i));
                continue;
            }
            case ConstantKind::Namespace:
            case ConstantKind::PackageNamespace: nsKind = Namespace::kPublic; break;
            case ConstantKind::PackageInternalNamespace: nsKind = Namespace::kPackageInternal; break;
            case ConstantKind::ProtectedNamespace: nsKind = Namespace::kProtected; break;
            case ConstantKind::ExplicitNamespace: nsKind = Namespace::kExplicit; break;
            case ConstantKind::StaticProtectedNamespace: nsKind = Namespace::kStaticProtected; break;
            // nsKind has no value on this path, so the code below relies on fail not returning.
            default: fail(ErrorId::ConstantPoolEntryWrongType, number(i));
        }
        String* uri = readStringIndex(true);
        int32_t versionIndex;
        if (uri == nullptr) {
            // No name: the namespace of the undefined value at the current version.
            uri = core_.constant(CoreString::kUndefined);
            versionIndex = core_.defaultApiVersion();
        } else {
            // The marker stays -1 when the name carries no version, which keeps "none" apart from
            // version 0.
            int32_t marker = -1;
            uri = core_.stripVersionMarker(uri, marker);
            versionIndex = marker >= 0 ? marker : 0;
            // Example for a public name with marker 20 in a pool built for version 30: without
            // native bindings the pool's 30 wins, with them the marker's 20 is kept. Other kinds
            // use their marker, or 0 if they have none.
            if (nsKind == Namespace::kPublic) {
                if (!pool_->hasNativeBindings()) {
                    versionIndex = apiVersion_;
                } else if (marker < 0) {
                    // Reached only in a pool with native bindings when the name has no marker. A
                    // URI the core lists as versioned then gets 78, any other 0.
                    versionIndex = core_.isVersionedURI(uri) ? 78 : 0;
                }
            }
        }
        pool_->addNamespace(core_.internNamespace(core_.newPublicNamespace(uri, nsKind, versionIndex)));
        trace_.namespaceEntry(position, i, kind, pool_->getNamespace(i));
    }
}

void BlockParser::parseNamespaceSets() {
    const uint32_t count = reader_.count();
    auto& sets = pool_->namespaceSets_;
    sets.assign(core_.gc(), count == 0 ? 1 : count, nullptr);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 1; i < count; ++i) {
        const uint32_t position = reader_.position();
        const uint32_t members = reader_.count();
        NamespaceSet* set = NamespaceSet::create(core_.gc(), static_cast<int32_t>(members));
        // The set is stored in the table, which reports to the collector, before its members are
        // filled in.
        sets.set(core_.gc(), i, set);
        for (uint32_t m = 0; m < members; ++m) {
            Namespace* ns = readNamespaceIndex();
            // Namespace index 0 reads as null and is refused, so a finished set has no null
            // member. A set with no members at all is accepted.
            if (ns == nullptr) fail(ErrorId::IllegalNamespaceValue);
            set->setAt(static_cast<int32_t>(m), ns);
        }
        trace_.namespaceSetEntry(position, i, set);
    }
}

void BlockParser::parseMultinames() {
    const uint32_t count = reader_.count();
    // Only the offset of each entry is kept. The operands are range-checked now and decoded from
    // the block again whenever a name is needed.
    auto& offsets = pool_->multinameOffsets_;
    offsets.assign(count == 0 ? 1 : count, 0);
    // Accepts string index 0, unlike checkSet, which refuses namespace set 0 because that table
    // entry is null.
    const auto checkString = [&] {
        const uint32_t index = reader_.u30();
        if (index >= pool_->stringCount()) fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->stringCount()));
    };
    const auto checkSet = [&] {
        const uint32_t index = reader_.u30();
        if (index == 0 || index >= pool_->namespaceSetCount()) {
            fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->namespaceSetCount()));
        }
    };
    for (uint32_t i = 1; i < count; ++i) {
        offsets[i] = reader_.position();
        const uint8_t kind = reader_.u8();
        switch (static_cast<ConstantKind>(kind)) {
            case ConstantKind::QName:
            case ConstantKind::QNameAttribute: {
                const uint32_t ns = reader_.u30();
                // Namespace index 0 passes here. Code that needs a real namespace, such as
                // parseTraits, tests for null itself.
                if (ns >= pool_->namespaceCount()) fail(ErrorId::ConstantPoolIndexOutOfRange, number(ns), number(pool_->namespaceCount()));
                checkString();
                break;
            }
            case ConstantKind::RtQName:
            case ConstantKind::RtQNameAttribute: checkString(); break;
            case ConstantKind::RtQNameLate:
            case ConstantKind::RtQNameLateAttribute: break;
            case ConstantKind::Multiname:
            case ConstantKind::MultinameAttribute:
                checkString();
                checkSet();
                break;
            case ConstantKind::MultinameLate:
            case ConstantKind::MultinameLateAttribute: checkSet(); break;
            case ConstantKind::TypeName: {
                const uint32_t base = reader_.u30();
                // Compared with the full count and not with i, so a type name may point forward.
                // That is what makes cycles possible and checkTypeNames necessary.
                if (base == 0 || base >= count) fail(ErrorId::ConstantPoolIndexOutOfRange, number(base), number(count));
                // Exactly one type parameter is accepted, and checkTypeNames relies on this when
                // it skips the number.
                if (reader_.u30() != 1) reader_.corrupt();
                const uint32_t param = reader_.u30();
                // A parameter index of 0 is allowed and means the any type.
                if (param >= count) fail(ErrorId::ConstantPoolIndexOutOfRange, number(param), number(count));
                break;
            }
            default: fail(ErrorId::ConstantPoolEntryWrongType, number(i));
        }
    }
}

// Refuses type names that are nested in their base or that lead back to themselves through their
// parameters. It needs the offsets of all entries, hence a pass of its own after parseMultinames.
void BlockParser::checkTypeNames() {
    const uint32_t count = pool_->multinameCount();
    const uint8_t* bytes = buffer_->data();
    const auto kindOf = [&](uint32_t index) {
        // Index 0 has no bytes in the block; its stored offset is 0, which would read the version
        // word instead of a kind.
        return static_cast<ConstantKind>(index == 0 ? uint8_t{0} : bytes[pool_->multinameOffsets_[index]]);
    };
    // The base and parameter of a type name entry (already range-checked).
    const auto operands = [&](uint32_t index, uint32_t& base, uint32_t& param) {
        // Starts one byte after the offset to step over the kind. A separate reader leaves reader_
        // at the end of the multinames.
        BlockByteReader entry(bytes, buffer_->length(), pool_->multinameOffsets_[index] + 1, toplevel_);
        base = entry.u30();
        (void)entry.u30();
        param = entry.u30();
    };
    BitSet visited;
    for (uint32_t i = 1; i < count; ++i) {
        if (kindOf(i) != ConstantKind::TypeName) continue;
        uint32_t base = 0;
        uint32_t param = 0;
        operands(i, base, param);
        // A type application of a type application is not a type.
        if (kindOf(base) == ConstantKind::TypeName) reader_.corrupt();
        // Follow the parameters while they are type applications; coming back to one is a cycle.
        visited.clearAll();
        uint32_t current = i;
        visited.set(current);
        // Example: entry 5 has parameter 6 and entry 6 has parameter 5. From 5 the walk marks 5,
        // then 6, then finds 5 marked and fails. Each round marks a new entry, so the loop ends
        // after at most count rounds.
        while (kindOf(param) == ConstantKind::TypeName) {
            if (visited.get(param)) reader_.corrupt();
            visited.set(param);
            current = param;
            operands(current, base, param);
        }
    }
}

// ---- Methods and metadata -----------------------------------------------------------------------------

void BlockParser::parseMethods() {
    const uint32_t count = reader_.u30();
    // A method takes at least one byte, so a count larger than the rest of the block is refused
    // before memory is reserved for it. With a count of 0 there must still be a byte left for the
    // next section.
    if ((count == 0 ? 1 : count) > reader_.bytesLeft()) reader_.corrupt();
    pool_->methods_.reserve(count);
    if (loader_.options.keepMethodNames) pool_->methodNames_.assign(count, 0);
    // Sized here for all methods so that parseBodies can store a record by method index.
    if (debuggerAttached(core_)) pool_->debugInfos_.assign(core_.gc(), count, nullptr);
    trace_.methodCount(count);
    trace_.beginSection(reader_.position());
    std::vector<uint32_t> paramTypes;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t position = reader_.position();
        const uint32_t paramCount = reader_.u30();
        const uint32_t returnType = readTypeNameIndex();
        paramTypes.clear();
        for (uint32_t p = 0; p < paramCount; ++p) {
            const uint32_t type = readTypeNameIndex();
            // The index is range-checked in any case; the list is only kept for the trace.
            if (trace_.on()) paramTypes.push_back(type);
        }
        // The debug name is not range-checked here. It is just stored or printed.
        const uint32_t nameIndex = reader_.u30();
        const uint8_t flags = reader_.u8();
        trace_.method(position, i, returnType, paramTypes, nameIndex, flags);

        // Native methods need an entry in the bindings; other methods may have compiled code.
        const NativeMethodEntry* native = nullptr;
        CompiledCodeInfo compiled{};
        uintptr_t codeAddress = 0;
        bool hasCompiledCode = false;
        if ((flags & MethodInfo::kNative) != 0) {
            native = bindings_->nativeMethod(i);
            if (native == nullptr) {
                // With verifyOnly set, a native method without an entry is accepted, and the pool
                // counts as having native bindings from then on.
                if (core_.settings.verifyOnly == 0) fail(ErrorId::NativeMethodsInLoadedCode);
                pool_->hasNativeBindings_ = true;
            }
        }
        // A native method with a table entry skips this, as its handler comes from the entry. When
        // bindCompiled returns true, codeAddress and the invoker are ready for bindCompiledCode
        // below.
        if (native == nullptr) hasCompiledCode = bindings_->bindCompiled(compiled, codeAddress, pool_, returnType, i);

        if ((flags & MethodInfo::kHasOptional) != 0) {
            const uint32_t optionCount = reader_.u30();
            // The flag promises at least one default value, and there cannot be more of them than
            // parameters. The index and kind pairs are then stepped over to reach the next method.
            if (optionCount == 0 || optionCount > paramCount) reader_.corrupt();
            for (uint32_t o = 0; o < optionCount; ++o) {
                (void)reader_.u30();
                (void)reader_.u8();
            }
        }
        if ((flags & MethodInfo::kHasParamNames) != 0) {
            // Parameter names are read only to move past them.
            for (uint32_t p = 0; p < paramCount; ++p) (void)reader_.u30();
        }

        // The method receives the position of its entry, through which the parts skipped above can
        // be found again.
        MethodInfo* method = MethodInfo::create(core_.gc(), static_cast<int32_t>(i), pool_, position, flags, native);
        if (hasCompiledCode) method->bindCompiledCode(codeAddress, compiled.invoker);
        if (bindings_->hasRecordMark(i)) method->setExtraFlag(MethodInfo::kRecordMark);
        // A positive number is a string index. parseTraits later overwrites it with a negated
        // multiname index for methods named by a trait: 12 means string 12, -7 means multiname 7.
        if (loader_.options.keepMethodNames) pool_->methodNames_[i] = static_cast<int32_t>(nameIndex);
        pool_->methods_.push_back(core_.gc(), method);
    }
}

void BlockParser::parseMetadata() {
    const uint32_t count = reader_.count();
    // applyExecPolicy uses these offsets to read an entry's keys and values again; only the name
    // is resolved now.
    pool_->metadataOffsets_.assign(count, 0);
    metadataNames_.assign(count, nullptr);
    trace_.metadataCount(count);
    std::vector<uint32_t> keysAndValues;
    for (uint32_t i = 0; i < count; ++i) {
        pool_->metadataOffsets_[i] = reader_.position();
        // Metadata must have a name, so index 0 is refused.
        metadataNames_[i] = readStringIndex(false);
        const uint32_t items = reader_.u30();
        keysAndValues.clear();
        for (uint32_t k = 0; k < items; ++k) {
            const uint32_t key = reader_.u30();
            const uint32_t value = reader_.u30();
            // Keys and values alternate here, each pair being read together, and their ranges are
            // not checked at this point.
            if (trace_.on()) keysAndValues.insert(keysAndValues.end(), {key, value});
        }
        trace_.metadata(metadataNames_[i], keysAndValues);
    }
}

// ---- Classes and scripts ------------------------------------------------------------------------------

void BlockParser::parseInstances() {
    // Kept as a member because the block gives the count once: parseClasses reads the same number
    // of entries, and parseTraits checks class indexes against it.
    classCount_ = reader_.count();
    pool_->parsedInstances_.reserve(classCount_);
    trace_.classCount(classCount_);
    trace_.beginSection(reader_.position());
    std::vector<uint32_t> interfaces;
    for (uint32_t i = 0; i < classCount_; ++i) {
        const uint32_t position = reader_.position();
        // 1. Name and namespace.
        Multiname name;
        const uint32_t nameIndex = readDeclaredName(name);
        // The class is registered under the first namespace of its name, which must not be null.
        Namespace* ns = namespaceOfName(name);
        String* localName = name.name();

        // 2. The base must be neither final, nor Class, nor (outside the engine's blocks) Function, nor
        //    an interface.
        const uint32_t superIndex = reader_.u30();
        // Index 0 means no base and is not looked up.
        Traits* base = superIndex == 0 ? nullptr : pool_->resolveTypeName(superIndex, toplevel_);
        if (base != nullptr) {
            const bool finalBase = base->isFinal() || base == loader_.classTraits() ||
                                   (base == loader_.functionTraits() && !pool_->hasNativeBindings());
            if (finalBase) {
                if (trace_.on()) {
                    core_.console().writeString(localName).write(" can't extend final class ").writeString(base->name()).write("\n");
                }
                fail(ErrorId::CannotExtendFinalClass, localName);
            }
            if (base->isInterface()) fail(ErrorId::CannotExtend, localName, base->name());
        }

        // 3. Flags, protected namespace, interfaces, constructor.
        const uint8_t flags = reader_.u8();
        // The namespace index is present in the block only when the flag is set, so reading it
        // unconditionally would shift everything that follows.
        Namespace* protectedNs = (flags & instance_flags::kProtectedNamespace) != 0 ? readNamespaceIndex() : nullptr;
        const uint32_t interfaceCount = reader_.u30();
        if (interfaceCount > kInterfaceCountLimit) reader_.corrupt();
        interfaces.clear();
        for (uint32_t k = 0; k < interfaceCount; ++k) {
            const uint32_t index = reader_.u30();
            if (trace_.on()) interfaces.push_back(index);
            if (index == 0 || index >= pool_->multinameCount()) {
                fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->multinameCount()));
            }
            Multiname interfaceName;
            pool_->parseMultiname(interfaceName, index);
            Traits* found = pool_->resolveMultiname(interfaceName);
            // kAmbiguousTraits is a marker value and not an object, so it has to be ruled out
            // before isInterface is called. The interfaces are only checked here; the resolved
            // traits are not stored.
            if (found == nullptr || found == PoolObject::kAmbiguousTraits || !found->isInterface()) {
                fail(ErrorId::CannotImplement, localName, interfaceName.name());
            }
        }
        uint32_t initIndex = 0;
        MethodInfo* init = readMethod(initIndex);
        trace_.instance(position, i, nameIndex, superIndex, interfaces, initIndex);

        // 4. Instance size: the native class entry's, else the nearest larger native ancestor's.
        uint16_t instanceSize = kDefaultInstanceSize;
        uint16_t slotsOffset = 0;
        const NativeClassEntry* native = bindings_->nativeClass(i);
        if (native != nullptr && native->instanceSize != 0) {
            instanceSize = native->instanceSize;
            slotsOffset = native->instanceSlotsOffset;
        } else {
            // Example: with a base of size 32 whose own base has size 48, the first is passed over
            // and 48 is used. slotsOffset stays 0 on this path, and the size stays 32 if no
            // ancestor is larger.
            for (Traits* ancestor = base; ancestor != nullptr; ancestor = ancestor->base()) {
                if (ancestor->instanceSize() > kDefaultInstanceSize) {
                    instanceSize = ancestor->instanceSize();
                    break;
                }
            }
        }

        // 5. Traits.
        const TraitsKind kind = (flags & instance_flags::kInterface) != 0 ? TraitsKind::kInterface : TraitsKind::kInstance;
        Traits* traits = parseTraits(instanceSize, slotsOffset, base, ns, localName, nullptr, position, kind,
                                     protectedNs, (flags & instance_flags::kFinal) != 0);
        if (native != nullptr) {
            // Set after parseTraits because the traits object does not exist before. Only bit 0 of
            // each byte counts.
            traits->setFlag(0x80, (native->instanceFlag7 & 1) != 0);
            traits->setFlag(0x100, (native->instanceFlag8 & 1) != 0);
        }
        // 6. The first root class of a core is its Object.
        if (base == nullptr && loader_.objectTraits() == nullptr && kind == TraitsKind::kInstance) {
            // Has to happen in the first block, since parseScripts takes the loader's object
            // traits as the base of every script.
            loader_.setBuiltinTraits(BuiltinType::kObject, traits);
        }
        // 7. Dynamic unless sealed.
        traits->setDynamic((flags & instance_flags::kSealed) == 0);
        // 8. The constructor, and the registration.
        if (init->hasDeclaringTraits()) fail(ErrorId::AlreadyBound, methodName(init), traitsName(init->declaringTraits()));
        (void)init->makeMethodOf(traits);
        // The check above runs after parseTraits, so a constructor that is also named as a method
        // in the same class is refused as already bound.
        traits->setInit(init);
        pool_->parsedInstances_.push_back(core_.gc(), traits);
        // Registered last, when flags, traits and constructor are complete.
        pool_->addPoolClassDefinition(localName, ns, traits);
    }
}

void BlockParser::parseClasses() {
    pool_->classes_.reserve(classCount_);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 0; i < classCount_; ++i) {
        const uint32_t position = reader_.position();
        uint32_t initIndex = 0;
        MethodInfo* cinit = readMethod(initIndex);
        // Classes have no name of their own in the block; entry i belongs to instance i, and
        // parseInstances has filled the list to the same count.
        Traits* instance = pool_->parsedInstances_[i];
        // For an instance named Point the class traits are named Point$, which keeps the two apart
        // in messages.
        String* className = core_.internString(String::concat(instance->name(), core_.newStringLatin1("$")));

        uint16_t size = kClassObjectSize;
        uint16_t slotsOffset = kClassObjectSize;
        const NativeClassEntry* native = bindings_->nativeClass(i);
        // A classSize of 0 in the table means the defaults, and the entry's slot offset is then
        // ignored as well.
        if (native != nullptr && native->classSize != 0) {
            size = native->classSize;
            slotsOffset = native->classSlotsOffset;
        }
        trace_.classEntry(position, i, instance->ns(), instance->name(), initIndex);
        // Every class derives from the loader's class traits and shares the namespace and
        // protected namespace of its instance. The final argument true makes its methods final.
        Traits* traits = parseTraits(size, slotsOffset, loader_.classTraits(), instance->ns(), className, nullptr,
                                     position, TraitsKind::kClass, instance->protectedNamespace(), true);
        if (native != nullptr) {
            // Combined with OR to keep the flags set so far. A table value of 5 (binary 101) turns
            // on flag bits 5 and 7. The cast is needed because the operands are promoted to int.
            traits->flags_ = static_cast<uint16_t>(traits->flags_ | ((native->classTraitsFlags & 7) << Traits::kNativeClassFlagsShift));
        }
        if (cinit->hasDeclaringTraits()) fail(ErrorId::AlreadyBound, methodName(cinit), traitsName(cinit->declaringTraits()));
        (void)cinit->makeMethodOf(traits);
        traits->setInit(cinit);
        cinit->setFlag(MethodInfo::kStaticInit);
        traits->setDynamic(true);
        // Links the two halves. registerScriptDefinition needs this link to publish the instance
        // side of a class.
        traits->setInstanceTraits(instance);
        // Added only when complete, so a class trait can refer to classes before this one but not
        // to itself or a later one.
        pool_->classes_.push_back(core_.gc(), traits);
    }
    // The list was only a bridge between the two sections; each instance can now be reached
    // through its class.
    pool_->parsedInstances_.clear();
}

void BlockParser::parseScripts() {
    const uint32_t count = reader_.count();
    pool_->scripts_.reserve(count);
    String* global = core_.internStringLatin1("global");
    trace_.scriptCount(count);
    trace_.beginSection(reader_.position());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t position = reader_.position();
        uint32_t initIndex = 0;
        MethodInfo* init = readMethod(initIndex);
        trace_.script(position, i, initIndex);
        if (init->hasDeclaringTraits()) fail(ErrorId::AlreadyBound, methodName(init), traitsName(init->declaringTraits()));
        // Passing init makes parseTraits register every trait of the script as a global
        // definition. The script object derives from Object.
        Traits* traits = parseTraits(32, 32, loader_.objectTraits(), core_.publicNamespaceForVersion(apiVersion_),
                                     global, init, position, TraitsKind::kScript, nullptr, true);
        traits->setDynamic(true);
        (void)init->makeMethodOf(traits);
        traits->setInit(init);
        // Marks the script initializer the same way as a class initializer.
        init->setFlag(MethodInfo::kStaticInit);
        pool_->scripts_.push_back(core_.gc(), traits);
    }
}

void BlockParser::parseBodies() {
    const uint32_t count = reader_.u30();
    trace_.bodyCount(count);
    trace_.beginSection(reader_.position());
    for (uint32_t b = 0; b < count; ++b) {
        // 1. Header and code: max stack, local count, init scope depth, max scope depth, code length.
        const uint32_t position = reader_.position();
        uint32_t methodIndex = 0;
        MethodInfo* method = readMethod(methodIndex);
        // bodyPos marks the five header numbers and codePos the first instruction. setBody keeps
        // both, because readBodyFrame needs the header later.
        const uint32_t bodyPos = reader_.position();
        uint32_t header[5];
        for (uint32_t& field : header) field = reader_.u30();
        const uint32_t codeLength = header[4];
        const uint32_t codePos = reader_.position();
        // At least one byte must remain for the handler count: in a block of 200 bytes with code
        // at 150, length 49 passes and 50 does not. The sum is 64-bit so that it cannot wrap.
        if (uint64_t{codePos} + codeLength >= reader_.length()) reader_.corrupt();
        reader_.skip(codeLength);

        // 2. Exception handlers.
        const uint32_t handlers = reader_.u30();
        trace_.body(position, methodIndex, header, handlers);
        for (uint32_t h = 0; h < handlers; ++h) {
            const uint32_t from = reader_.u30();
            const uint32_t to = reader_.u30();
            const uint32_t target = reader_.u30();
            // Type index 0 is accepted and stands for any type.
            const uint32_t type = readTypeNameIndex();
            const uint32_t nameIndex = reader_.u30();
            if (nameIndex >= pool_->multinameCount()) {
                fail(ErrorId::ConstantPoolIndexOutOfRange, number(nameIndex), number(pool_->multinameCount()));
            }
            trace_.handler(h, from, to, target, type, nameIndex);
        }
        // Set even for a method that then does not take this body.
        if (handlers > 0) method->setFlag(MethodInfo::kHasExceptions);

        // 3. Only a method that expects a body takes it, once.
        if (method->expectsBody()) {
            Traits* declarer = method->declaringTraits();
            // A method that no traits has claimed has no declarer, so null is normal here.
            if (declarer != nullptr && declarer->isInterface()) fail(ErrorId::IllegalInterfaceMethodBody, methodName(method));
            if (method->hasBody()) fail(ErrorId::DuplicateMethodBody, methodName(method));
            method->setBody(bodyPos, codePos, codeLength);
            // The debugger's record: local count, code length and scope range.
            if (debuggerAttached(core_)) {
                // The scope range is the depth the body can add: a maximum of 9 and an initial
                // depth of 4 give 5.
                attachBodyDebugRecord(pool_, methodIndex, static_cast<int32_t>(header[1]), codeLength,
                                      static_cast<int32_t>(header[3] - header[2]));
            }
        }

        // 4. Activation traits, for every method with body traits or NEED_ACTIVATION.
        const uint32_t traitsStart = reader_.position();
        // Looks ahead at the count only. If it is 0 and no activation is needed, the count is
        // consumed and the reader already stands at the next body.
        const uint32_t traitCount = reader_.u30();
        if (traitCount > 0 || method->needsActivation()) {
            // parseTraits reads the count itself, so the reader has to go back to it. A method
            // that needs an activation gets empty traits even when the count is 0.
            reader_.seek(traitsStart);
            Namespace* ns = nullptr;
            String* name = nullptr;
            // Without kept method names the activation traits have neither name nor namespace.
            if (loader_.options.keepMethodNames) {
                ns = core_.publicNamespaceForVersion(apiVersion_);
                name = core_.internString(method->getMethodName());
            }
            Traits* activation = parseTraits(32, 32, nullptr, ns, name, nullptr, traitsStart, TraitsKind::kActivation,
                                             nullptr, true);
            method->setActivationTraits(activation);
        }
    }
}

// Reads one trait list, starting at its count, and returns the new traits with its methods bound.
// start is a block position handed to the traits; scriptInit is non-null only for scripts and
// switches on the registration of global names.
Traits* BlockParser::parseTraits(uint16_t instanceSize, uint16_t slotsOffset, Traits* base, Namespace* ns,
                                 String* name, MethodInfo* scriptInit, uint32_t start, TraitsKind kind,
                                 Namespace* protectedNs, bool isFinal) {
    // 1. The count; an interface has no base.
    const uint32_t traitCount = reader_.count();
    trace_.traitCount(traitCount);
    // The count has been read, but no traits object has been made yet when this fails.
    if (kind == TraitsKind::kInterface && base != nullptr) fail(ErrorId::CannotExtend, name, base->name());

    // 2. The record.
    Traits* traits = Traits::create(pool_, base, instanceSize, slotsOffset, start, kind);
    traits->setName(ns, name);
    traits->setProtectedNamespace(protectedNs);

    // 3.-6. The entries.
    // Every method named here is also in the pool's method list, which keeps it alive.
    std::vector<MethodInfo*> methods;
    methods.reserve(traitCount);
    for (uint32_t t = 0; t < traitCount; ++t) {
        Multiname traitName;
        const uint32_t nameIndex = readDeclaredName(traitName);
        // The first namespace is the one a definition is registered under, so it may not be null.
        if (traitName.namespaceCount() == 0 || traitName.getNamespace(0) == nullptr) fail(ErrorId::IllegalNamespaceValue);
        const uint8_t kindByte = reader_.u8();
        // The low part of the byte is the kind and the rest are attribute bits, which are tested
        // further down.
        const auto traitKind = static_cast<TraitKind>(kindByte & trait_attributes::kKindMask);
        MethodInfo* method = nullptr;
        Traits* classTraits = nullptr;
        switch (traitKind) {
            case TraitKind::Slot:
            case TraitKind::Const: {
                const uint32_t slotId = reader_.u30();
                const uint32_t type = readTypeNameIndex();
                const uint32_t valueIndex = reader_.u30();
                // The value's kind byte follows only a nonzero index. Nothing about a slot is
                // stored; its fields are read to check the type and to reach the next trait.
                if (valueIndex != 0) (void)reader_.u8();
                trace_.slotTrait(kindByte, nameIndex, slotId, valueIndex, type);
                break;
            }
            case TraitKind::Method:
            case TraitKind::Getter:
            case TraitKind::Setter: {
                const uint32_t dispId = reader_.u30();
                uint32_t methodIndex = 0;
                method = readMethod(methodIndex);
                trace_.methodTrait(kindByte, nameIndex, dispId, methodIndex);
                break;
            }
            case TraitKind::Class: {
                (void)reader_.u30();
                const uint32_t classIndex = reader_.u30();
                // Two failures are told apart. With 5 classes in the block and class 2 being
                // parsed, index 5 exceeds the count, while index 2 is in range but not defined
                // yet. While instances are parsed no class is defined, so each class trait fails
                // there.
                if (classIndex >= classCount_) fail(ErrorId::ClassInfoExceedsCount, number(classIndex), number(classCount_));
                if (classIndex >= pool_->classCount()) fail(ErrorId::ClassInfoBeforeDefinition, number(classIndex));
                classTraits = pool_->getClass(classIndex);
                trace_.classTrait(nameIndex, classTraits);
                break;
            }
            default: fail(ErrorId::UnsupportedTraitsKind, number(static_cast<uint8_t>(traitKind)));
        }

        bool needsDxns = false;
        // 0xFFFFFFFF stands for "no such metadata", since 0 is a valid metadata index. If several
        // ExecPolicy entries are attached, the last one counts.
        uint32_t execPolicy = 0xFFFFFFFFu;
        uint32_t metadataPos = 0;
        if ((kindByte & trait_attributes::kMetadata) != 0) {
            // Points at the entry count, so the whole list can be read again from here.
            metadataPos = reader_.position();
            const uint32_t entries = reader_.u30();
            for (uint32_t m = 0; m < entries; ++m) {
                const uint32_t index = reader_.u30();
                if (index >= pool_->metadataCount()) reader_.corrupt();
                String* metadataName = metadataNames_[index];
                trace_.traitMetadata(metadataName);
                if (metadataName->equalsLatin1("NeedsDxns")) needsDxns = true;
                if (metadataName->equalsLatin1("ExecPolicy")) execPolicy = index;
            }
        }

        if (method != nullptr) {
            // Collected instead of bound at once: binding happens after the name bindings of the
            // traits are built.
            methods.push_back(method);
            if (traitKind == TraitKind::Getter) method->setFlag(MethodInfo::kGetter);
            if (traitKind == TraitKind::Setter) method->setFlag(MethodInfo::kSetter);
            // Methods of a final traits become final even without the attribute bit.
            if ((kindByte & trait_attributes::kFinal) != 0 || isFinal) method->setFlag(MethodInfo::kFinal);
            if ((kindByte & trait_attributes::kOverride) != 0) method->setFlag(MethodInfo::kOverride);
            if (needsDxns) method->setFlag(MethodInfo::kNeedsDxns);
            if (execPolicy != 0xFFFFFFFFu) applyExecPolicy(execPolicy, method);
            if (loader_.options.keepMethodNames && static_cast<uint32_t>(method->methodId()) < pool_->methodNames_.size()) {
                // The sign marks this as a multiname index and replaces the debug name stored by
                // parseMethods.
                pool_->methodNames_[static_cast<uint32_t>(method->methodId())] = -static_cast<int32_t>(nameIndex);
            }
        }
        if (classTraits != nullptr && metadataPos != 0) {
            (scriptInit != nullptr ? classTraits->instanceTraits() : classTraits)->setMetadataPos(metadataPos);
        }
        // For traits that are not classes null is passed, so that only classes are published as
        // types.
        if (scriptInit != nullptr) registerScriptDefinition(traitName, scriptInit, classTraits != nullptr ? classTraits->instanceTraits() : nullptr);
    }

    // 7. Final flag, name bindings, and the methods bound to this traits.
    if (isFinal) traits->setFinal();
    (void)traits->buildNameBindings(toplevel_);
    // A method that cannot be bound to these traits makes the whole block corrupt.
    for (MethodInfo* method : methods) {
        if (!method->makeMethodOf(traits)) reader_.corrupt();
    }
    return traits;
}

// Publishes one trait of a script under its name. Every definition maps to the script's
// initializer, and a class also maps to its instance traits.
void BlockParser::registerScriptDefinition(const Multiname& name, MethodInfo* scriptInit, Traits* classInstance) {
    Namespace* ns = name.getNamespace(0);
    if (ns->hasPrefix() && name.namespaceCount() > 1) {
        // A definition made under several versions of a namespace is visible from the oldest one.
        int32_t smallest = 78;
        for (int32_t k = 0; k < name.namespaceCount(); ++k) {
            // Namespaces with versions 60, 45 and 70 give 45. Null members are passed over, and
            // the starting value 78 remains if no member is lower.
            if (Namespace* member = name.getNamespace(k); member != nullptr && member->apiVersion() < smallest) {
                smallest = member->apiVersion();
            }
        }
        ns = core_.namespaceForApiVersion(ns, smallest);
    }
    // A class is a type name and, like every other definition of the script, a global name that
    // finds the script defining it.
    if (classInstance != nullptr) pool_->addClassDefinition(name.name(), ns, classInstance);
    (void)pool_->addScriptDefinition(name.name(), ns, scriptInit);
}

// Applies the OSR entry of an ExecPolicy metadata item to a method.
void BlockParser::applyExecPolicy(uint32_t metadataIndex, MethodInfo* method) {
    // Uses its own reader at the entry's offset, because reader_ stands in the middle of a trait
    // list and must not move. The first number there is the metadata name, which is skipped.
    BlockByteReader entry(buffer_->data(), buffer_->length(), pool_->metadataOffsets_[metadataIndex], toplevel_);
    (void)entry.u30();
    const uint32_t items = entry.u30();
    for (uint32_t k = 0; k < items; ++k) {
        const uint32_t key = entry.u30();
        const uint32_t value = entry.u30();
        // The first range check these indexes get, as parseMetadata leaves them untested.
        if (key >= pool_->stringCount() || value >= pool_->stringCount()) reader_.corrupt();
        if (!pool_->getString(key)->equalsLatin1("OSR")) continue;
        String* text = pool_->getString(value);
        // Compares pointers to avoid converting the same text again for each method that uses it.
        if (text != lastPolicyText_) {
            const double parsed = text->toNumber();
            // The first comparison is true only for NaN, the second for values with a fraction:
            // "100" is accepted, "2.5" becomes 2 in the cast and is refused. The text is checked
            // even when execution policies are switched off.
            if (parsed != parsed || parsed != static_cast<double>(static_cast<int32_t>(parsed))) reader_.corrupt();
            lastPolicyText_ = text;
            lastPolicyValue_ = static_cast<int32_t>(parsed);
        }
        if (loader_.options.usesExecutionPolicies && !method->isNative()) {
            method->setOsrThreshold(lastPolicyValue_);
            // A threshold of 0 is stored without the flag, so an explicit 0 does not count as
            // having a threshold.
            if (lastPolicyValue_ != 0) method->setExtraFlag(MethodInfo::kHasOsrThreshold);
            if (core_.isVerbose(VmCore::kVerboseExecPolicy)) {
                core_.console().write("execpolicy OSR=").writeInt(lastPolicyValue_).write(" (").writeInt(method->methodId());
                core_.console().write(") ").writeString(method->getMethodName()).write("\n");
            }
        }
    }
}

// ---- Index readers ------------------------------------------------------------------------------------

String* BlockParser::readStringIndex(bool zeroIsNull) {
    // Index 0 gives null if the caller allows it and otherwise the same error as an index past the
    // end. Strings must be parsed before this is called.
    const uint32_t index = reader_.u30();
    if (index == 0 && zeroIsNull) return nullptr;
    if (index == 0 || index >= pool_->stringCount()) {
        fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->stringCount()));
    }
    return pool_->getString(index);
}

Namespace* BlockParser::readNamespaceIndex() {
    const uint32_t index = reader_.u30();
    // Null is returned without an error, and the caller decides: a namespace set refuses it, a
    // protected namespace accepts it.
    if (index == 0) return nullptr;
    if (index >= pool_->namespaceCount()) {
        fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->namespaceCount()));
    }
    return pool_->getNamespace(index);
}

uint32_t BlockParser::readTypeNameIndex() {
    const uint32_t index = reader_.u30();
    // Index 0 passes and means the any type. Only the range is checked; nothing is resolved.
    if (index >= pool_->multinameCount()) {
        fail(ErrorId::ConstantPoolIndexOutOfRange, number(index), number(pool_->multinameCount()));
    }
    return index;
}

// Decodes the name into out and returns its index, which parseTraits stores as the method name and
// the trace prints.
uint32_t BlockParser::readDeclaredName(Multiname& out) {
    const uint32_t index = reader_.u30();
    pool_->parseMultinameChecked(index, out, toplevel_);
    return index;
}

MethodInfo* BlockParser::readMethod(uint32_t& index) {
    index = reader_.u30();
    if (index >= pool_->methodCount()) {
        // A method count of 0 is reported as the message's count; every index then exceeds it.
        fail(ErrorId::MethodInfoExceedsCount, number(index), number(pool_->methodCount()));
    }
    MethodInfo* method = pool_->getMethod(index);
    // In range but still without a method object, which gets its own error. Callers can therefore
    // use the result without a null test.
    if (method == nullptr) fail(ErrorId::MethodInfoBeforeDefinition, number(index));
    return method;
}

// Takes the first namespace when a name has several, as parseTraits and registerScriptDefinition
// do.
Namespace* BlockParser::namespaceOfName(const Multiname& name) const {
    Namespace* ns = name.namespaceCount() > 0 ? name.getNamespace(0) : nullptr;
    if (ns == nullptr) fail(ErrorId::IllegalNamespaceValue);
    return ns;
}

// ---- Failure and diagnostics -----------------------------------------------------------------------

void BlockParser::fail(ErrorId id, const String* a1, const String* a2) const {
    // Callers depend on this not returning: switch defaults end with it, and indexes are used
    // right after the check that calls it.
    BlockErrorReporter::verifyError(toplevel_, id, a1, a2);
}

String* BlockParser::number(int64_t value) const {
    // Counts and indexes arrive as unsigned 32-bit values widened to 64 bits. Without this branch
    // 3000000000 would be printed as -1294967296.
    if (value > INT32_MAX) return core_.uintToString(static_cast<uint32_t>(value));
    return core_.intToString(static_cast<int32_t>(value));
}

String* BlockParser::methodName(MethodInfo* method) const { return method->getMethodName(); }

// Accepts null and passes it on, so an error can be raised without a traits name.
String* BlockParser::traitsName(Traits* traits) const { return traits != nullptr ? traits->formatClassName() : nullptr; }


}  // namespace vexcore
