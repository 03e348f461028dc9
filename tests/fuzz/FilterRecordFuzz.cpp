// The filter-list record reader: arbitrary bytes as a placed object's filter list, read from a buffer
// of exactly their size (so a read past the record shows under ASan), the stream's length set or not
// by the first byte. Each filter read is cloned, compared, bounded and, when its work stays small,
// applied to a small surface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/filters/FilterList.h"
#include "render/filters/FilterRecordStream.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeDropShadowFilter.h"
#include "render/gpu/BitmapSurface.h"

namespace {

// Filters whose blur work grows with their parameters are applied only when it stays small.
bool filterFuzzWorkIsSmall(const lumio::NativeBitmapFilter& filter) {
    if (const auto* blur = dynamic_cast<const lumio::NativeBlurFilter*>(&filter)) {
        return blur->quality() <= 3 && blur->blurX() <= 32 && blur->blurY() <= 32;
    }
    if (const auto* shadow = dynamic_cast<const lumio::NativeDropShadowFilter*>(&filter)) {
        const lumio::ShadowRecord& r = shadow->record();
        return r.quality <= 3 && r.blurX <= 32 && r.blurY <= 32 && r.distance > -64 && r.distance < 64;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 16)) return 0;
    const bool withLength = (data[0] & 1) != 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    const auto* record = bytes.empty() ? nullptr : bytes.data();
    const auto end = static_cast<int64_t>(bytes.size());
    lumio::FilterRecordStream stream(record, end, withLength ? end : -1);
    lumio::FilterList list;
    const int64_t position = list.readFromMovie(stream);
    if (position < 0 || position > end) __builtin_trap();

    lumio::FilterList copy;
    copy.copyFrom(list);
    if (copy.count() != list.count()) __builtin_trap();
    (void)copy.equals(list);
    const lumio::SRECT area{0, 120, 0, 120};
    lumio::SRECT bounds;
    (void)list.computeBounds(area, bounds, 20, {1.5, 0.75});

    auto source = lumio::MemoryBitmapSurface::create(6, 6, static_cast<uint32_t>(lumio::SurfaceFormat::Argb32));
    auto target = lumio::MemoryBitmapSurface::create(10, 10, static_cast<uint32_t>(lumio::SurfaceFormat::Argb32));
    if (!source || !target) return 0;
    source->clearRect();
    for (const lumio::NativeBitmapFilter* f = list.head(); f != nullptr; f = f->next()) {
        if (!filterFuzzWorkIsSmall(*f)) continue;
        lumio::FilterApply call;
        call.source = source.get();
        call.sourceRect = {0, 6, 0, 6};
        call.target = target.get();
        call.sourceBounds = {0, 6, 0, 6};
        if (!f->computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {})) continue;
        (void)f->applyFilter(call);
    }
    return 0;
}
