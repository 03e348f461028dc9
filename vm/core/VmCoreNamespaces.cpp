// The core's namespaces: the namespace intern table, public namespaces by API version, and the
// set of URIs whose public namespaces are versioned.

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr uint32_t kNamespaceProbeFirstStep = 7;

// The slot where the probe for ns begins. The low three bits of the URI word are shifted out and
// the API version plays no part, so namespaces that differ only in these share a start and are
// told apart by the comparison in internNamespace. With capacity 64, the word 0x1238 gives 0x247,
// and 0x247 & 63 is slot 7. The mask needs a power-of-two capacity.
uint32_t firstNamespaceSlot(const Namespace* ns, int32_t capacity) {
    return static_cast<uint32_t>(ns->uriWord() >> 3) & static_cast<uint32_t>(capacity - 1) & 0x7FFFFFFF;
}

// Brings any index into the table of versions: -1, which stripVersionMarker gives for no marker,
// becomes 0, and an index past the end becomes the last one.
int32_t clampVersionIndex(int32_t index) { return std::clamp(index, 0, ApiVersions::kIndexCount - 1); }

}  // namespace

// Moves every entry into a new block, also at an unchanged capacity, where it closes the holes the
// presweep left. The table's references move with the pointers, so neither the reference counts
// nor the live count change.
void VmCore::rehashNamespaceTable(int32_t newCapacity) {
    InternTable& table = namespaceTable_;
    if (newCapacity < 0 || newCapacity >= kInternCapacityLimit) pelgc::GCHeap::abortObjectTooLarge();
    // Asked for without the heap's reclaiming step, because the presweep rehashes from inside a
    // collection; a refusal is the out-of-memory abort.
    auto** slots = static_cast<void**>(pelgc::systemAlloc(static_cast<std::size_t>(newCapacity) * sizeof(void*),
                                                          pelgc::kSystemAllocZero | pelgc::kSystemAllocCanFail));
    if (slots == nullptr) pelgc::GCHeap::abortOutOfMemory();
    const uint32_t mask = static_cast<uint32_t>(newCapacity - 1);
    for (int32_t i = 0; i < table.capacity; ++i) {
        auto* ns = static_cast<Namespace*>(table.slots[i]);
        if (ns == nullptr) continue;
        uint32_t slot = firstNamespaceSlot(ns, newCapacity);
        // Must step exactly as the probe in internNamespace does, or that probe would miss entries
        // placed here. From slot 7 of 64 it tries 7, 14, 22, 31. The entries are already distinct,
        // so only an empty slot is looked for.
        for (uint32_t step = kNamespaceProbeFirstStep; slots[slot] != nullptr; slot = (slot + step++) & mask) {
        }
        slots[slot] = ns;
    }
    pelgc::systemFree(table.slots);
    table.slots = slots;
    table.capacity = newCapacity;
}

Namespace* VmCore::internNamespace(Namespace* ns) {
    // 1. Namespaces without a prefix (private ones among them) are never interned.
    if (ns == nullptr || isNullAtom(ns->prefix())) return ns;

    // 2. Grow at 80 %.
    InternTable& table = namespaceTable_;
    // Growing comes before the probe because it replaces the slots and the mask. It also keeps
    // empty slots in the table, which end the probe. At capacity 64, 51 live entries stay (255 <
    // 256) and 52 double it (260 >= 256).
    if (int64_t{table.live} * 5 >= int64_t{table.capacity} * 4) rehashNamespaceTable(table.capacity * 2);

    // 3. Probe for the same URI word (URI and kind) and API version.
    const uint32_t mask = static_cast<uint32_t>(table.capacity - 1);
    uint32_t slot = firstNamespaceSlot(ns, table.capacity);
    for (uint32_t step = kNamespaceProbeFirstStep; table.slots[slot] != nullptr; slot = (slot + step++) & mask) {
        // An equal namespace found here is returned in place of ns, so callers must go on with the
        // result and not with their argument.
        auto* existing = static_cast<Namespace*>(table.slots[slot]);
        if (existing->uriWord() == ns->uriWord() && existing->apiVersion() == ns->apiVersion()) return existing;
    }

    // 4. New: stored, counted, and given the table's reference.
    ns->incrementRef();
    table.slots[slot] = ns;
    ++table.live;
    return ns;
}

// Makes a namespace of whatever kind is passed, not only public ones, and does not intern it. The
// URI is interned first; a null URI counts as the empty string.
Namespace* VmCore::newPublicNamespace(String* uri, Namespace::Kind kind, int32_t versionIndex) {
    uri = internString(uri != nullptr ? uri : emptyString());
    // Only the empty URI gets a known prefix, the empty string. Neither value is the null atom,
    // which would keep internNamespace from storing the namespace.
    const Atom prefix = uri->isEmpty() ? stringAtom(emptyString()) : kUndefinedAtom;
    const int32_t version = ApiVersions::versionNumber(series_, clampVersionIndex(versionIndex));
    return new (gc()) Namespace(prefix, uri, kind, version);
}

Namespace* VmCore::newNamespaceFromString(String* uri, Namespace::Kind kind) {
    uri = internString(uri != nullptr ? uri : emptyString());
    const Atom prefix = uri->isEmpty() ? stringAtom(emptyString()) : kUndefinedAtom;
    // Public namespaces take the highest version and other kinds 0. The version is part of a
    // namespace's identity in the intern table.
    const int32_t version = kind == Namespace::kPublic ? ApiVersions::kHighestVersion : 0;
    return new (gc()) Namespace(prefix, uri, kind, version);
}

// Swaps a public namespace with a versioned URI for the interned one of the given version. The
// replacement takes its prefix from the URI, so a prefix that ns carried is not kept.
Namespace* VmCore::namespaceForApiVersion(Namespace* ns, int32_t versionIndex) {
    if (ns == nullptr || ns->kind() != Namespace::kPublic || !isVersionedURI(ns->uri())) return ns;
    return internNamespace(newPublicNamespace(ns->uri(), Namespace::kPublic, versionIndex));
}

Namespace* VmCore::publicNamespaceForVersion(int32_t versionIndex) const {
    return publicNamespaces_->at(clampVersionIndex(versionIndex));
}

bool VmCore::isVersionedURI(const String* uri) const {
    if (uri == nullptr) return false;
    for (int32_t i = 0; i < versionedUriCount_; ++i) {
        // The pointer test settles interned strings at once; equals covers a URI that was not
        // interned.
        if (versionedUris_[i] == uri || versionedUris_[i]->equals(uri)) return true;
    }
    return false;
}

// The list ends at a null pointer, and a null list adds nothing. A URI already in the set is
// skipped, so adding a list twice is harmless.
void VmCore::addVersionedURIs(const char* const* uris) {
    for (; uris != nullptr && *uris != nullptr; ++uris) {
        String* uri = internConstantStringLatin1(*uris);
        if (isVersionedURI(uri)) continue;
        if (versionedUriCount_ == versionedUriCapacity_) {
            // A collected array of pointers, scanned conservatively: it keeps its strings alive.
            const int32_t capacity = std::max(8, versionedUriCapacity_ * 2);
            auto* grown = static_cast<VersionedUri*>(gc()->alloc(
                static_cast<std::size_t>(capacity) * sizeof(VersionedUri), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
            // Starts the lifetime of the elements in the raw block, since the loop below assigns
            // to them.
            std::uninitialized_default_construct_n(grown, capacity);
            for (int32_t i = 0; i < versionedUriCount_; ++i) grown[i] = versionedUris_[i];
            if (versionedUris_ != nullptr) gc()->free(versionedUris_);
            versionedUris_ = grown;
            versionedUriCapacity_ = capacity;
        }
        versionedUris_[versionedUriCount_++] = uri;
    }
}

// Splits a trailing version marker off the URI. A last unit of kFirstMarker + 3 sets versionIndex
// to 3 and returns the interned text before it; with no marker the index is -1 and uri comes back
// as it was, interned or not.
String* VmCore::stripVersionMarker(String* uri, int32_t& versionIndex) {
    versionIndex = -1;
    if (uri == nullptr || uri->isEmpty()) return uri;
    const char16_t last = uri->codeUnitAt(uri->length() - 1);
    if (!ApiVersions::isMarker(last)) return uri;
    versionIndex = last - ApiVersions::kFirstMarker;
    return internSubstring(uri, 0, uri->length() - 1);
}

}  // namespace vexcore
