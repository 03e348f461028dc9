/*
 * Gives the font tests an allocator that counts and can fail, access to fixture files, and a
 * one-call way to open a face. openFace makes a source from the font's bytes, then a face from the
 * source, and hands back an owner that undoes this in reverse. The allocator has to outlive that
 * owner, and a leak check reads live() after the owner is gone.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/MemoryFontSource.h"

namespace lumio::fonts::testing {

// An allocator over malloc that counts live blocks and can fail from the nth allocation on.
class TestAllocator final : public FontAllocator {
public:
    void* allocate(size_t size) override {
        if (shouldFail()) return nullptr;
        ++live_;
        return std::malloc(size == 0 ? 1 : size);
    }
    void* reallocate(void* block, size_t newSize) override {
        if (shouldFail()) return nullptr;
        // A null block makes this a first allocation, so it counts as live. A refused call returns
        // earlier and leaves the old block valid and counted.
        if (!block) ++live_;
        return std::realloc(block, newSize == 0 ? 1 : newSize);
    }
    void release(void* block) override {
        if (!block) return;
        --live_;
        std::free(block);
    }
    // Allocations from the nth (counting from 0 from now) on fail.
    void failFrom(int64_t n) { failAt_ = calls_ + n; }
    [[nodiscard]] int64_t live() const { return live_; }

private:
    // Calls are counted only once failAt_ is set, because && stops before calls_++ while it is -1.
    // After failFrom(2) two calls pass and later ones fail.
    bool shouldFail() { return failAt_ >= 0 && calls_++ >= failAt_; }
    int64_t live_ = 0;
    int64_t calls_ = 0;
    int64_t failAt_ = -1;
};

inline std::filesystem::path fixturePath(const std::string& name) {
    return lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / name;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A font file in memory with its source and one face.
struct OpenedFace {
    std::vector<uint8_t> bytes;
    MemoryFontSource* source = nullptr;
    FontFace* face = nullptr;
    FontStatus status = 0;
    uint32_t faceCount = 0;

    OpenedFace() = default;
    OpenedFace(const OpenedFace&) = delete;
    OpenedFace& operator=(const OpenedFace&) = delete;
    ~OpenedFace() {
        destroyFace(face);
        if (source) source->release();
    }
};

inline std::unique_ptr<OpenedFace> openFace(FontAllocator& allocator, std::vector<uint8_t> bytes, uint32_t index = 0,
                                            const FaceOptions* options = nullptr) {
    auto opened = std::make_unique<OpenedFace>();
    // Moved in first, so that the pointer given to the source refers to storage the owner keeps.
    opened->bytes = std::move(bytes);
    opened->source = MemoryFontSource::create(allocator, &opened->status, opened->bytes.data(), opened->bytes.size(),
                                              0x1234, &opened->faceCount);
    if (opened->source) opened->face = createFace(allocator, &opened->status, opened->source, index, options);
    return opened;
}

}  // namespace lumio::fonts::testing
