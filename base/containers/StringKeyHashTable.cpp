#include "base/containers/StringKeyHashTable.h"

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"

#include <bit>

namespace lumio {

namespace {

const char* toText(uintptr_t key) { return reinterpret_cast<const char*>(key); }

}  // namespace

uint32_t hashStringNoCase(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p != '\0'; ++p) h = static_cast<uint8_t>(foldUpper(*p)) ^ std::rotl(h, 4);
    return h;
}

StringKeyHashTable::~StringKeyHashTable() {
    // Entries leave through this class's freeEntry while it is still this class.
    removeAll();
}

uint64_t StringKeyHashTable::hash(uintptr_t key) const { return hashStringNoCase(toText(key)); }

bool StringKeyHashTable::keysEqual(uintptr_t storedKey, uintptr_t key) const {
    return equalsWithCase(toText(storedKey), toText(key), flags_ & kExactKeys);
}

void StringKeyHashTable::freeEntry(uintptr_t key, uintptr_t) {
    if ((flags_ & kOwnsKeys) != 0) pelgc::systemFree(reinterpret_cast<void*>(key));
}

}  // namespace lumio
