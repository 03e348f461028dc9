/*
 * Keeps filters in a doubly linked list whose links live in the filters themselves, so linking
 * allocates nothing and the list deletes what it holds. Movie records, other lists and legacy
 * arrays all feed append; the last two go through clone, so the originals stay with their owners.
 * Comparison, conversion and bounds follow next_ from head_, which makes order significant.
 */
#include "render/filters/FilterList.h"

#include "render/filters/FilterRecordStream.h"
#include "render/filters/LegacyFilterArguments.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeGradientFilter.h"
#include "render/filters/ShadowKinds.h"

namespace lumio {

std::unique_ptr<NativeBitmapFilter> readMovieFilter(int32_t movieFilterId, FilterRecordStream& record) {
    switch (movieFilterId) {
        case 0: return std::make_unique<NativeDropShadowFilter>(record);
        case 1: return std::make_unique<NativeBlurFilter>(record);
        case 2: return std::make_unique<NativeGlowFilter>(record);
        case 3: return std::make_unique<NativeBevelFilter>(record);
        case 4: return std::make_unique<NativeGradientFilter>(false, record);
        case 5: return std::make_unique<NativeConvolutionFilter>(record);
        case 6: return std::make_unique<NativeColorMatrixFilter>(record);
        case 7: return std::make_unique<NativeGradientFilter>(true, record);
        default: return nullptr;
    }
}

// Takes ownership through release(), so from here only the list's links reach the filter. It must
// not be null, because its links are written at once.
void FilterList::append(std::unique_ptr<NativeBitmapFilter> filter) {
    NativeBitmapFilter* f = filter.release();
    f->previous_ = tail_;
    f->next_ = nullptr;
    if (tail_ != nullptr) tail_->next_ = f;
    else head_ = f;
    tail_ = f;
    ++count_;
}

void FilterList::clear() {
    NativeBitmapFilter* f = head_;
    // The list already reads as empty while the destructors below run; those may call into a GPU
    // device.
    head_ = tail_ = nullptr;
    count_ = 0;
    while (f != nullptr) {
        // The link is read first because it is destroyed together with the filter.
        NativeBitmapFilter* next = f->next_;
        delete f;
        f = next;
    }
}

int64_t FilterList::readFromMovie(FilterRecordStream& stream) {
    const auto unreadable = [&] { return stream.hasError() || stream.position() < 0 || stream.data() == nullptr || stream.atLength(); };
    if (unreadable()) {
        stream.setError();
        return 0;
    }
    const int32_t count = stream.readU8();
    for (int32_t i = 0; i < count; ++i) {
        // Tested before the error check, so reaching the end returns 0 without setting the flag
        // here. Filters appended before a failure stay: a count of 3 whose data ends after one
        // filter leaves that one.
        if (stream.position() >= stream.end()) return 0;
        if (unreadable()) {
            stream.setError();
            return 0;
        }
        const int32_t id = stream.readU8();
        // An unknown id has no record: the next byte is the next id.
        if (std::unique_ptr<NativeBitmapFilter> filter = readMovieFilter(id, stream)) append(std::move(filter));
    }
    return stream.position();
}

void FilterList::copyFrom(const FilterList& other) {
    // Without this test clear() would delete the very filters about to be cloned.
    if (&other == this) return;
    clear();
    for (const NativeBitmapFilter* f = other.head_; f != nullptr; f = f->next_) append(f->clone());
}

bool FilterList::equals(const FilterList& other) const {
    if (&other == this) return true;
    // Equal counts make both walks below end together, so neither list can be a mere prefix of the
    // other.
    if (count_ != other.count_) return false;
    for (const NativeBitmapFilter *a = head_, *b = other.head_; a != nullptr && b != nullptr; a = a->next_, b = b->next_) {
        if (a->movieFilterId() != b->movieFilterId() || !a->equals(*b)) return false;
    }
    return true;
}

bool FilterList::toLegacyArray(LegacyFilterArrayBuilder& builder) const {
    for (const NativeBitmapFilter* f = head_; f != nullptr; f = f->next_) {
        // Stops at the first failure; elements already given to the builder are not taken back.
        if (!builder.append(*f)) return false;
    }
    return true;
}

void FilterList::setFromLegacyArray(const LegacyFilterArrayView* array) {
    clear();
    if (array == nullptr) return;
    const int32_t length = array->length();
    for (int32_t i = 0; i < length; ++i) {
        const NativeBitmapFilter* f = array->filterAt(i);
        // Null elements and kinds outside the legacy range are skipped, so the list can be shorter
        // than the array.
        if (f != nullptr && isLegacyFilterKind(f->legacyKind())) append(f->clone());
    }
}

bool FilterList::computeBounds(const SRECT& area, SRECT& out, int32_t unit, FilterScale scale) const {
    SRECT r = area;
    for (const NativeBitmapFilter* f = head_; f != nullptr; f = f->next_) {
        // Each filter grows the previous result, while area stays the source bounds for all. Two
        // blurs of amount 4 and quality 1, at unit and scale 1, take 0..100 to -2..102 and then
        // -4..104. out is written only when every filter succeeds.
        if (!f->computeBounds(area, r, r, unit, scale)) return false;
    }
    out = r;
    return true;
}

bool legacyArrayToFloats(const LegacyFilterArguments& arguments, int32_t index, float* out, int32_t n) {
    // A missing argument is treated like a non-array, and out is then left untouched.
    const int32_t length = arguments.has(index) ? arguments.arrayLength(index) : -1;
    if (length < 0) return false;
    for (int32_t i = 0; i < n; ++i) out[i] = i < length ? static_cast<float>(arguments.arrayNumber(index, i)) : 0.0f;
    return true;
}

}  // namespace lumio
