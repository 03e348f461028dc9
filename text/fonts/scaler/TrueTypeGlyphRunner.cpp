/*
 * Builds a glyph runner whose size setup succeeds and whose glyph runs return
 * kTrueTypeRunnerUnavailable, in memory from the caller's allocator; the allocator that made it
 * must also destroy it.
 */
#include "text/fonts/scaler/TrueTypeGlyphRunner.h"

#include <new>

namespace lumio::fonts {

namespace {

class UnavailableRunner final : public TrueTypeGlyphRunner {
public:
    bool setupSize(const int32_t*, int32_t) override { return true; }
    int32_t runGlyph(uint32_t, bool, int32_t, int32_t, PathSink&, int32_t&, int32_t&) override {
        return kTrueTypeRunnerUnavailable;
    }
};

}  // namespace

TrueTypeGlyphRunner* createTrueTypeGlyphRunner(FontAllocator& allocator, FontFace&) {
    void* block = allocator.allocate(sizeof(UnavailableRunner));
    return block ? new (block) UnavailableRunner() : nullptr;
}

void destroyTrueTypeGlyphRunner(FontAllocator& allocator, TrueTypeGlyphRunner* runner) {
    if (!runner) return;
    // Placement new built the object, so its destructor is called by hand before the block goes
    // back.
    runner->~TrueTypeGlyphRunner();
    allocator.release(runner);
}

}  // namespace lumio::fonts
