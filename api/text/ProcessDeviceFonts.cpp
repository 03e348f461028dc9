/*
 * Matches font requests to device faces and turns a face into outlines read from its installed
 * font file. A face leads to a file path and face index, and that pair to a mapped file whose
 * outlines are opened once. Both steps are cached, failures included, under one lookup lock that
 * outlinesOfFile expects its caller to hold.
 */
#include "api/text/ProcessDeviceFonts.h"

#include <atomic>

#include "platform/os/PreferredLanguages.h"
#include "text/engine/CompositionLock.h"
#include "text/engine/DeviceFontProvider.h"

namespace vexcore {

namespace {

// The user's first preferred language.
std::string firstPreferredLanguage() {
    const std::string& languages = platform::preferredLanguages();
    // Without a semicolon find gives npos and substr keeps the whole string; "de;en" gives "de".
    return languages.substr(0, languages.find(';'));
}

}  // namespace

ProcessDeviceFonts* ProcessDeviceFonts::shared() {
    static std::mutex making;
    static std::atomic<ProcessDeviceFonts*> made{nullptr};
    if (ProcessDeviceFonts* fonts = made.load(std::memory_order_acquire)) return fonts;
    const std::lock_guard<std::mutex> hold(making);
    // Checked again under the mutex, since another thread may have stored the object after the
    // first load.
    if (made.load(std::memory_order_relaxed) == nullptr) {
        lumio::fonts::FontStatus status = 0;
        if (lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status)) {
            made.store(new ProcessDeviceFonts(*provider), std::memory_order_release);
        }
    }
    return made.load(std::memory_order_relaxed);
}

ProcessDeviceFonts::ProcessDeviceFonts(lumio::text::DeviceFontProvider& provider)
    : fonts_(provider), measuring_(fonts_, firstPreferredLanguage()),
      rasterizer_(lumio::text::DeviceGlyphRasterizer::create(provider)) {
    if (rasterizer_) drawing_.emplace(lumio::DeviceTextDrawing{measuring_, *rasterizer_});
}

lumio::EmbeddedFontOutlines* ProcessDeviceFonts::outlinesFor(const lumio::classic::DeviceFontRequest& request) {
    lumio::fonts::FontFace* face = nullptr;
    {
        // The lock ends with this block because outlinesOfFace takes the same non-recursive mutex;
        // holding it across that call would deadlock.
        const std::lock_guard<std::mutex> hold(lookupLock_);
        face = measuring_.faceFor(request);
    }
    return face != nullptr ? outlinesOfFace(face) : nullptr;
}

lumio::EmbeddedFontOutlines* ProcessDeviceFonts::outlinesOfFace(const lumio::fonts::FontFace* face) {
    const std::lock_guard<std::mutex> hold(lookupLock_);
    // Faces live as long as the provider's cache, so a face's outlines are looked up once.
    auto [known, first] = byFace_.try_emplace(face, nullptr);
    // A null answer is stored too, so a face without a usable file is not looked up again.
    if (first) known->second = outlinesOfFile(face);
    return known->second;
}

lumio::EmbeddedFontOutlines* ProcessDeviceFonts::outlinesOfFile(const lumio::fonts::FontFace* face) {
    std::optional<::host::SystemFontMatch> match;
    {
        lumio::text::CompositionScope scope(fonts_.provider().compositionLock());
        match = fonts_.provider().platformFontOf(face);
    }
    if (!match) return nullptr;
    // Map nodes never move, so the returned outlines pointer stays valid as files are added. A
    // file that fails to open keeps its empty slot and is not tried again.
    auto [slot, added] = byFile_.try_emplace({match->path, match->faceIndex});
    if (added) {
        if (std::optional<::host::MappedFontFile> mapped = ::host::MappedFontFile::open(match->path)) {
            slot->second.file.emplace(std::move(*mapped));
            slot->second.outlines =
                lumio::EmbeddedFontOutlines::open(allocator_, slot->second.file->data(),
                                                  slot->second.file->size(), match->faceIndex);
        }
    }
    return slot->second.outlines.get();
}

}  // namespace vexcore
