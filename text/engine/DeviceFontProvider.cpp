#include "text/engine/DeviceFontProvider.h"

#include <mutex>
#include <new>

#include "platform/gc/GCHeap.h"
#include "text/engine/PlatformFontStream.h"

namespace lumio::text {

using fonts::FontStatus;

namespace {
constexpr FontStatus kProviderAllocation =
    fonts::fontCode(0x100, fonts::FontComponent::DeviceFontCache, fonts::FailureKind::Allocation);

struct SharedProvider {
    std::mutex mutex;
    DeviceFontProvider* provider = nullptr;
};
SharedProvider& sharedProvider() {
    static SharedProvider shared;
    return shared;
}
fonts::FixedMallocFontAllocator& providerMemory() {
    static fonts::FixedMallocFontAllocator memory;
    return memory;
}
}  // namespace

DeviceFontProvider* DeviceFontProvider::shared(FontStatus* status) {
    SharedProvider& shared = sharedProvider();
    std::lock_guard guard(shared.mutex);
    if (!shared.provider) shared.provider = create(providerMemory(), status);
    return shared.provider;
}

void DeviceFontProvider::destroy() {
    SharedProvider& shared = sharedProvider();
    std::lock_guard guard(shared.mutex);
    if (shared.provider) shared.provider->release();
    shared.provider = nullptr;
}

DeviceFontProvider* DeviceFontProvider::create(fonts::FontAllocator& memory, FontStatus* status) {
    void* block = memory.allocate(sizeof(DeviceFontProvider));
    if (!block) {
        fonts::setFontStatus(status, kProviderAllocation);
        return nullptr;
    }
    auto* provider = new (block) DeviceFontProvider(memory);
    for (int n = 0; n < ComposerAllocator::kOptionCount; ++n) provider->allocator_.setOption(n, 1);
    provider->cache_ = DeviceFontCache::create(provider->allocator_, status);
    if (provider->cache_)
        provider->fallbackTable_ = DeviceFontFallbackTable::create(provider->allocator_, status, *provider->cache_);
    if (provider->fallbackTable_) provider->fallbackTable_->fill(status);
    if (fonts::failed(status)) {
        provider->release();
        return nullptr;
    }
    if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) {
        heap->addOOMListener(provider);
        provider->listening_ = true;
    }
    return provider;
}

void DeviceFontProvider::release() {
    fonts::FontAllocator& memory = allocator_.memory();
    this->~DeviceFontProvider();
    memory.release(this);
}

DeviceFontProvider::~DeviceFontProvider() {
    if (listening_) {
        if (pelgc::GCHeap* heap = pelgc::GCHeap::instance()) heap->removeOOMListener(this);
    }
    if (fallbackTable_) fallbackTable_->destroy();
    if (cache_) cache_->destroy();
    fonts::destroyFace(fallbackFace_);
    if (fallbackSource_) fallbackSource_->release();
}

fonts::FontFace* DeviceFontProvider::fontForDescription(FontStatus* status, const DeviceFontDescription& description) {
    return cache_->fontForDescription(status, description);
}

fonts::FontFace* DeviceFontProvider::fontForName(FontStatus* status, std::u16string_view name, bool bold, bool italic) {
    return fontForDescription(status, {name.data(), static_cast<int32_t>(name.size()), bold, italic});
}

fonts::FontFace* DeviceFontProvider::fallbackFace(FontStatus* status) {
    if (fallbackFace_ || fonts::failed(status)) return fallbackFace_;
    if (!fallbackSource_) fallbackSource_ = fonts::createBuiltinNotdefSource(allocator_, status);
    if (fallbackSource_) fallbackFace_ = fonts::createFace(allocator_, status, fallbackSource_, 0, nullptr);
    return fallbackFace_;
}

FallbackFontIterator* DeviceFontProvider::fallbackFonts(FontStatus* status, int script, uint32_t character,
                                                        const fonts::LocaleRow* locale, bool bold, bool italic) {
    return FallbackFontIterator::create(status, *fallbackTable_, script, character, locale, bold, italic);
}

std::optional<host::SystemFontMatch> DeviceFontProvider::platformFontOf(const fonts::FontFace* face) const {
    const PlatformFontStream* stream = cache_->streamOf(face);
    if (!stream) return std::nullopt;
    return stream->match();
}

void DeviceFontProvider::memoryStatusChanged(pelgc::MemoryStatus oldStatus, pelgc::MemoryStatus newStatus) {
    if (oldStatus != pelgc::MemoryStatus::freeMemoryRequest || newStatus != pelgc::MemoryStatus::freeMemoryRequest) {
        return;
    }
    bool acquired = lock_.acquire(true);
    if (!acquired) return;
    cache_->purge();
    lock_.release(acquired);
}

}  // namespace lumio::text
