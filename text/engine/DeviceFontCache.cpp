/*
 * Opens device fonts on demand and keeps each face with its stream in a linked list, so asking
 * again for the same name and style returns the same face. A request first passes through the name
 * mapping, then the list is searched, and only a miss opens a stream, builds a face over it and
 * stores both. The mapped name lives in one shared buffer that the next request overwrites, which
 * is why a new entry takes its own copy. Each entry owns its name, stream and face until the cache
 * is destroyed.
 */
#include "text/engine/DeviceFontCache.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "platform/host/DeviceFontNames.h"
#include "text/engine/PlatformFontStream.h"

namespace lumio::text {

using fonts::FailureKind;
using fonts::fontCode;
using fonts::FontStatus;

namespace {
constexpr auto kCache = fonts::FontComponent::DeviceFontCache;
constexpr FontStatus kNameBufferAllocation =
    fontCode(0x24, fonts::FontComponent::FontNameBuffer, FailureKind::Allocation);
constexpr FontStatus kCacheAllocation = fontCode(0x25, kCache, FailureKind::Allocation);
constexpr FontStatus kEntryAllocation = fontCode(0x64, kCache, FailureKind::Allocation);
constexpr FontStatus kNameCopyAllocation = fontCode(0x6F, kCache, FailureKind::Allocation);

// The length is compared before the characters, so std::equal does not read past the end of either
// unterminated name.
bool sameDescription(const DeviceFontDescription& a, const char16_t* name, int32_t length, bool bold, bool italic) {
    return a.length == length && a.bold == bold && a.italic == italic && std::equal(name, name + length, a.name);
}
}  // namespace

DeviceFontCache* DeviceFontCache::create(fonts::FontAllocator& allocator, FontStatus* status) {
    void* block = allocator.allocate(sizeof(DeviceFontCache));
    if (!block) {
        fonts::setFontStatus(status, kCacheAllocation);
        return nullptr;
    }
    auto* cache = new (block) DeviceFontCache(allocator);
    cache->nameBuffer_ = static_cast<char16_t*>(allocator.allocate(sizeof(char16_t) * kNameCapacity));
    if (!cache->nameBuffer_) {
        fonts::setFontStatus(status, kNameBufferAllocation);
        // With no entries yet, destroy() has just the cache block and the missing buffer to deal
        // with.
        cache->destroy();
        return nullptr;
    }
    return cache;
}

void DeviceFontCache::destroy() {
    while (Entry* entry = entries_) {
        entries_ = entry->next;
        // The face goes before its stream because it was created over the stream's source.
        fonts::destroyFace(entry->face);
        entry->stream->destroy();
        allocator_.release(entry->name);
        allocator_.release(entry);
    }
    allocator_.release(nameBuffer_);
    // The reference is copied out first, since allocator_ is a member and ends with the
    // destructor.
    fonts::FontAllocator& allocator = allocator_;
    this->~DeviceFontCache();
    allocator.release(this);
}

// A name of 31 characters is looked up, while one of 32 comes back unchanged. When the result is a
// new name it points into nameBuffer_, so it holds only until the next call.
DeviceFontDescription DeviceFontCache::mapped(const DeviceFontDescription& description) {
    // Only short ASCII names can be families of the table.
    if (description.length <= 0 || description.length >= kNameCapacity) return description;
    char family[kNameCapacity];
    for (int32_t i = 0; i < description.length; ++i) {
        if (description.name[i] >= 0x80) return description;
        family[i] = static_cast<char>(description.name[i]);
    }
    std::string_view familyName(family, static_cast<size_t>(description.length));
    std::string_view postScript = host::deviceFontPostScriptName(familyName, description.bold, description.italic);
    if (postScript == familyName || postScript.size() >= kNameCapacity) return description;
    std::copy(postScript.begin(), postScript.end(), nameBuffer_);
    return {nameBuffer_, static_cast<int32_t>(postScript.size()), description.bold, description.italic};
}

fonts::FontFace* DeviceFontCache::fontForDescription(FontStatus* status, const DeviceFontDescription& description) {
    if (fonts::failed(status)) return nullptr;
    DeviceFontDescription wanted = mapped(description);
    // The search uses the mapped name, so two names that map to the same PostScript name and style
    // share one entry.
    for (Entry* entry = entries_; entry; entry = entry->next) {
        if (sameDescription(wanted, entry->name, entry->length, entry->bold, entry->italic)) return entry->face;
    }
    PlatformFontStream* stream = PlatformFontStream::create(allocator_, status, wanted);
    // A failed opening leaves no entry behind, so the next request for this font tries again.
    if (!stream) return nullptr;
    // The requested style lets the engine embolden or slant a font that lacks it.
    fonts::FaceOptions options{wanted.bold, wanted.italic};
    fonts::FontFace* face = fonts::createFace(allocator_, status, &stream->source(), stream->faceIndex(), &options);
    if (!face || fonts::failed(status)) {
        // Nothing may be handed out over a stream that is about to go.
        fonts::destroyFace(face);
        stream->destroy();
        return nullptr;
    }
    return addEntry(status, wanted, stream, face);
}

// Takes over the stream and the face in both outcomes: they end up in the list, or are destroyed
// here when memory runs out.
fonts::FontFace* DeviceFontCache::addEntry(FontStatus* status, const DeviceFontDescription& description,
                                           PlatformFontStream* stream, fonts::FontFace* face) {
    auto* entry = static_cast<Entry*>(allocator_.allocate(sizeof(Entry)));
    auto* name =
        static_cast<char16_t*>(allocator_.allocate(sizeof(char16_t) * static_cast<size_t>(description.length)));
    if (!entry || !name) {
        // If both allocations failed, the entry's code is the one reported.
        fonts::setFontStatus(status, entry ? kNameCopyAllocation : kEntryAllocation);
        allocator_.release(name);
        allocator_.release(entry);
        fonts::destroyFace(face);
        stream->destroy();
        return nullptr;
    }
    std::copy(description.name, description.name + description.length, name);
    *entry = {name, description.length, description.bold, description.italic, stream, face, entries_};
    entries_ = entry;
    return face;
}

void DeviceFontCache::purge() {
    // Entries and faces stay in the list, so face pointers already handed out remain valid.
    for (Entry* entry = entries_; entry; entry = entry->next) entry->stream->purgeTables();
}

const PlatformFontStream* DeviceFontCache::streamOf(const fonts::FontFace* face) const {
    for (const Entry* entry = entries_; entry; entry = entry->next) {
        if (entry->face == face) return entry->stream;
    }
    return nullptr;
}

}  // namespace lumio::text
