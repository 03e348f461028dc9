#pragma once

#include <cstdint>
#include <memory>

#include "render/filters/NativeBitmapFilter.h"

namespace lumio {

class FilterRecordStream;
class LegacyFilterArguments;

// The legacy runtime's side of a filters array: its elements' native filters when they are filter
// objects, and a builder for the array of a list.
class LegacyFilterArrayView {
public:
    virtual ~LegacyFilterArrayView() = default;
    [[nodiscard]] virtual int32_t length() const = 0;
    // The native filter of element `index` when it is an object of a legacy filter class, else null.
    [[nodiscard]] virtual const NativeBitmapFilter* filterAt(int32_t index) const = 0;
};
class LegacyFilterArrayBuilder {
public:
    virtual ~LegacyFilterArrayBuilder() = default;
    // Appends the legacy script object of a filter; false when it cannot be made.
    [[nodiscard]] virtual bool append(const NativeBitmapFilter& filter) = 0;
};

// The filters of a display object, in order; it owns them.
class FilterList {
public:
    FilterList() = default;
    ~FilterList() { clear(); }
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;

    [[nodiscard]] NativeBitmapFilter* head() const { return head_; }
    [[nodiscard]] NativeBitmapFilter* tail() const { return tail_; }
    [[nodiscard]] int32_t count() const { return count_; }

    void append(std::unique_ptr<NativeBitmapFilter> filter);
    // Deletes every filter.
    void clear();
    // Reads a movie's filter list record (a count, then an id byte and a record per filter) and appends
    // its filters; answers the position after the record, or 0 (with the stream's error flag set unless
    // the stream's end was reached). Unknown ids are skipped without consuming a record.
    int64_t readFromMovie(FilterRecordStream& stream);
    // Replaces the filters by clones of other's (a list given itself stays as it is).
    void copyFrom(const FilterList& other);
    [[nodiscard]] bool equals(const FilterList& other) const;
    // The list as a legacy array; false when an element could not be made.
    [[nodiscard]] bool toLegacyArray(LegacyFilterArrayBuilder& builder) const;
    // Empties the list, then appends a clone of each filter element of the array (none without one).
    void setFromLegacyArray(const LegacyFilterArrayView* array);
    // The bounds of the list: each filter's computeBounds in order from the area.
    [[nodiscard]] bool computeBounds(const SRECT& area, SRECT& out, int32_t unit, FilterScale scale) const;

private:
    NativeBitmapFilter* head_ = nullptr;
    NativeBitmapFilter* tail_ = nullptr;
    int32_t count_ = 0;
};

// The filter of a movie filter id (0 to 7) read from its record; null for other ids.
[[nodiscard]] std::unique_ptr<NativeBitmapFilter> readMovieFilter(int32_t movieFilterId, FilterRecordStream& record);

// Elements 0 to n - 1 of an array argument as floats (0 past its end); false when it is not an array.
[[nodiscard]] bool legacyArrayToFloats(const LegacyFilterArguments& arguments, int32_t index, float* out, int32_t n);

}  // namespace lumio
