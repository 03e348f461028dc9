#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class BackgroundThreadManager;

// What filters ask of the player while they run: the movie's content version (some edge rules
// changed with it), the bitmap size limit and the background workers. Filters read their source
// through a copy of the pixels they need, so they need no temporary surfaces of the player's.
class FilterHost {
public:
    static constexpr int32_t kLatestContentVersion = 50;

    virtual ~FilterHost() = default;
    [[nodiscard]] virtual int32_t contentVersion() const { return kLatestContentVersion; }
    // Whether a bitmap of this size may be made (positive sides, at most 16,777,215 pixels).
    [[nodiscard]] virtual bool isValidBitmapSize(int32_t width, int32_t height) const;
    // The pool that bands run on; null runs every band on the calling thread.
    [[nodiscard]] virtual BackgroundThreadManager* backgroundWorkers() const { return nullptr; }
};

// The host without workers, of the latest content version.
[[nodiscard]] const FilterHost& defaultFilterHost();

// The script side: makes the script object of a filter's class around a copy of the filter. The
// script natives implement it; the object type is theirs.
class FilterScriptObject;
class NativeBitmapFilter;
class FilterScriptHost {
public:
    virtual ~FilterScriptHost() = default;
    [[nodiscard]] virtual FilterScriptObject* createFilterObject(const char* className,
                                                                 std::unique_ptr<NativeBitmapFilter> filter) = 0;
};

}  // namespace lumio
