// The write barriers of GC. While marking, a store into a black object turns the object grey again so
// that it is rescanned: a black object never holds the only reference to a white one. At any time, a
// store into a permanent object that no mark scans lists it for the scans of the marks. Stores of
// counted referents also keep the reference counts.

#include <cstring>
#include <utility>

#include "platform/gc/GC.h"
#include "platform/gc/RCObject.h"

namespace pelgc {

bool GC::trapSlot(void* slot) {
    if (!marking_ && !pageHoldsPermanent(slot)) return false;
    void* container = findBeginning(slot, true);
    return container != nullptr && trapContainer(container);
}

bool GC::pageHoldsPermanent(const void* address) {
    switch (pageMap_.kindOf(address)) {
        case PageKind::kNone:
            return false;
        case PageKind::kSmallBlock:
        case PageKind::kLargeFirst:
            return headerOf(address)->holdsPermanent != 0;
        case PageKind::kLargeContinuation:
            return reinterpret_cast<const GCPageHeader*>(pageMap_.largeObjectFirstPage(address))->holdsPermanent != 0;
    }
    return false;
}

void GC::writeBarrierRC(const void* container, void* slot, RCObject* value) {
    RCObject::storeCountedGeneral(this, container, slot, value);
}

void GC::writeBarrierRCNoContainer(void* slot, RCObject* value) {
    auto*& field = *static_cast<RCObject**>(slot);
    RCObject* old = field;
    if (value != nullptr) value->incrementRef();
    writeBarrierNoContainer(slot, value);
    if (old != nullptr) RCObject::decrementRef(old);
}

void GC::clearRCSlot(void* slot) {
    auto*& field = *static_cast<RCObject**>(slot);
    RCObject* old = std::exchange(field, nullptr);
    if (old != nullptr) RCObject::decrementRef(old);
}

void GC::writeBarrierTrapAddress(const void* address) {
    if (!marking_ && !(hasPermanentObjects_ && pageHoldsPermanent(address))) return;
    void* container = findBeginning(address, true);
    if (container != nullptr && trapContainer(container)) noteBarrierTrap();
}

void GC::trapLargeObject(void* object) {
    if (!marking_) return;
    const GCPageHeader* header = headerOf(object);
    if (header->containsPointers != 0 && header->itemSize > SizeClasses::kLargestSize && trapContainer(object)) {
        noteBarrierTrap();
    }
}

void GC::moveSlots(void* object, std::size_t destinationOffset, std::size_t sourceOffset, std::size_t count,
                   bool zeroVacated) {
    if (destinationOffset == sourceOffset || count == 0) return;
    // A small object is rescanned whole anyway when it is written to; a large one is scanned in pieces,
    // and its moved slots could slip past a piece already scanned.
    if (marking_) trapLargeObject(object);
    auto* bytes = static_cast<char*>(object);
    const std::size_t length = count * sizeof(void*);
    std::memmove(bytes + destinationOffset, bytes + sourceOffset, length);
    if (!zeroVacated) return;
    // The bytes of the source range that the destination does not cover: one slot when a list takes
    // out one entry, cleared without a call.
    std::size_t from = sourceOffset;
    std::size_t to = std::min(sourceOffset + length, destinationOffset);
    if (destinationOffset < sourceOffset) {
        from = std::max(destinationOffset + length, sourceOffset);
        to = sourceOffset + length;
    }
    if (to - from == sizeof(void*)) {
        constexpr uintptr_t kCleared = 0;
        std::memcpy(bytes + from, &kCleared, sizeof kCleared);
        return;
    }
    std::memset(bytes + from, 0, to - from);
}

void GC::reverseSlots(void* object, std::size_t offset, std::size_t count) {
    if (object == nullptr || count < 2) return;
    trapLargeObject(object);
    auto* slots = reinterpret_cast<void**>(static_cast<char*>(object) + offset);
    for (std::size_t low = 0, high = count - 1; low < high; ++low, --high) std::swap(slots[low], slots[high]);
}

void GC::traceAtom(uintptr_t atom) {
    // Object, string, namespace, undefined-tagged and boxed double atoms carry a pointer.
    switch (atom & 7) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 7:
            traceObject(reinterpret_cast<const void*>(atom & ~uintptr_t{7}));
            break;
        default:
            break;
    }
}

}  // namespace pelgc
