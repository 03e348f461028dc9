// A font allocator over malloc for fuzz targets, so that the sanitizers see every block of the font
// engine on its own.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "text/fonts/FontAllocator.h"

class MallocFontAllocator final : public lumio::fonts::FontAllocator {
public:
    void* allocate(size_t size) override { return std::malloc(size == 0 ? 1 : size); }
    void* reallocate(void* block, size_t size) override { return std::realloc(block, size == 0 ? 1 : size); }
    void release(void* block) override { std::free(block); }
};
