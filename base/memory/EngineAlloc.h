#pragma once

#include <cstddef>

// C-style allocation entry points over the engine's fixed-size allocator, for the C code the engine
// links (codecs, transports, locale services). A size of 0 counts as 1; failure ends the process
// through the allocator's abort; freeing inside a deferred-free scope queues the block.
extern "C" {
void* engineAlloc(size_t size);
void* engineCalloc(size_t count, size_t size);
// Copies the smaller of the old and new sizes; a null block allocates.
void* engineRealloc(void* block, size_t size);
void engineFree(void* block);
}
