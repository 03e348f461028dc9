#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/filters/FilterHost.h"
#include "render/window/BitmapFilter.h"

namespace lumio {

class BitmapSurface;
class FilterScriptHost;
class FilterScriptObject;

enum class FilterKind : uint8_t {
#define FILTER_KIND(name, className, movieFilterId, legacyKind) name,
#include "render/filters/FilterKinds.def"
#undef FILTER_KIND
};

inline constexpr size_t kFilterKindCount = 0
#define FILTER_KIND(name, className, movieFilterId, legacyKind) +1
#include "render/filters/FilterKinds.def"
#undef FILTER_KIND
    ;

struct FilterKindInfo {
    const char* className;
    int32_t movieFilterId;
    int32_t legacyKind;
};
[[nodiscard]] const FilterKindInfo& filterKindInfo(FilterKind kind);
// The legacy kind numbers of the nine filter classes of the legacy runtime.
[[nodiscard]] bool isLegacyFilterKind(int32_t legacyKind);

// How far a blur of `quality` passes spreads a pixel, in box widths.
[[nodiscard]] float blurPassFactor(int32_t quality);
// A pixel-sized blur amount at an axis scale: max((b - 1) * s + 1, 1), at most 2^20; NaN blurs like 1.
[[nodiscard]] double scaledBlurAmount(double blur, double scale);

// The scale at which a display object is shown; pixel-sized parameters are multiplied by it.
struct FilterScale {
    double x = 1.0;
    double y = 1.0;
};

// One call of a filter: the source rectangle of the source surface (whose whole area is
// sourceBounds) filtered into the target, targetRect being the output area in source coordinates as
// computeBounds gave it. The target's pixel (0, 0) lies at the source point (-ox, -oy), the filter's
// origin shift at this scale. Source and target may be the same surface.
struct FilterApply {
    BitmapSurface* source = nullptr;
    SRECT sourceRect;
    BitmapSurface* target = nullptr;
    SRECT targetRect;
    SRECT sourceBounds;
    FilterScale scale;
    const FilterHost* host = nullptr;

    [[nodiscard]] const FilterHost& hostOrDefault() const { return host ? *host : defaultFilterHost(); }
};

// The GPU renderer's object for one filter, and the device that makes them and keeps the filters
// that hold one in its resource list.
class FilterGpuImplementation {
public:
    virtual ~FilterGpuImplementation() = default;
};
class NativeBitmapFilter;
class FilterGpuDevice {
public:
    virtual ~FilterGpuDevice() = default;
    // Null when the device has no implementation for the filter's kind.
    [[nodiscard]] virtual std::unique_ptr<FilterGpuImplementation> createFilterImplementation(const NativeBitmapFilter& filter) = 0;
    virtual void attachResource(NativeBitmapFilter& filter) = 0;
    virtual void detachResource(NativeBitmapFilter& filter) = 0;
};

// The native filter every kind shares. A FilterList owns the filters linked into it; a script object
// owns the filter it embeds, so a destroyed filter is never reached again.
class NativeBitmapFilter : public BitmapFilter {
public:
    NativeBitmapFilter(const NativeBitmapFilter&) = delete;
    NativeBitmapFilter& operator=(const NativeBitmapFilter&) = delete;
    ~NativeBitmapFilter() override;

    [[nodiscard]] FilterKind kind() const { return kind_; }
    [[nodiscard]] int32_t legacyKind() const { return filterKindInfo(kind_).legacyKind; }
    [[nodiscard]] int32_t movieFilterId() const { return filterKindInfo(kind_).movieFilterId; }
    [[nodiscard]] const char* className() const { return filterKindInfo(kind_).className; }

    // The rectangle the output covers when the changed area of a source whose whole area is
    // sourceBounds is filtered; rectangles in units of which `unit` make a pixel. False when a
    // coordinate would leave the 32-bit range. `out` may alias either input.
    [[nodiscard]] virtual bool computeBounds(const SRECT& sourceBounds, const SRECT& changed, SRECT& out, int32_t unit,
                                             FilterScale scale) const = 0;
    // False when nothing could be drawn (unsupported format, refused lock, failed allocation).
    [[nodiscard]] virtual bool applyFilter(const FilterApply& call) const = 0;
    [[nodiscard]] virtual std::unique_ptr<NativeBitmapFilter> clone() const = 0;
    // Same kind and every compared parameter equal.
    [[nodiscard]] virtual bool equals(const NativeBitmapFilter& other) const = 0;
    // A new instance of the matching script class holding a copy of this filter.
    [[nodiscard]] virtual FilterScriptObject* createScriptObject(FilterScriptHost& host) const;

    // How far computeBounds moves the top-left corner of {0, 100, 0, 100} at this scale (pixels,
    // positive outward).
    [[nodiscard]] SPOINT originShift(FilterScale scale) const;

    // GPU data: created on demand by the device, dropped when the device tears its resources down.
    FilterGpuImplementation* acquireGpuImplementation(FilterGpuDevice& device);
    void releaseGpuData();
    [[nodiscard]] int32_t restoreGpuData() const { return 0; }
    [[nodiscard]] int64_t gpuBytes() const { return 0; }
    [[nodiscard]] FilterGpuImplementation* gpuImplementation() const { return gpuImplementation_.get(); }

    // Links of the FilterList that holds the filter.
    [[nodiscard]] NativeBitmapFilter* next() const { return next_; }
    [[nodiscard]] NativeBitmapFilter* previous() const { return previous_; }

    // The stage window's filter interface, at scale 1 (cached surfaces are filtered in pixels).
    [[nodiscard]] bool filterRect(const SRECT& in, SRECT& out, int32_t factor, double viewScale) const final;
    void apply(BitmapSurface& src, const SRECT& srcRect, BitmapSurface& dst, const SRECT& dstRect) const final;
    [[nodiscard]] const char* name() const final { return className(); }

protected:
    explicit NativeBitmapFilter(FilterKind kind) : kind_(kind) {}

private:
    friend class FilterList;

    FilterKind kind_;
    NativeBitmapFilter* next_ = nullptr;
    NativeBitmapFilter* previous_ = nullptr;
    std::unique_ptr<FilterGpuImplementation> gpuImplementation_;
    FilterGpuDevice* gpuDevice_ = nullptr;
};

}  // namespace lumio
