// Set-up of the libFuzzer builds of the targets that decode JPEG XR images (in decode children).
//
// The decode children's fork server is started before the first input, while the process is small:
// every child is a fork of the server's copy of it, and a crashing image replaces its child.
//
// jxrlib prints a line with fprintf for every unknown tag of an image, thousands for a hostile one.
// The decode child's streams are open for reading only, so the C library refuses each line before
// formatting it, but AddressSanitizer's printf interceptor first checks every argument against the
// format: that was about a sixth of jxr_decode_fuzz's time. The formats are the library's own, never
// the input's; every other target keeps the check.
//
// The allocator's quarantine is 2 MB here instead of 256. jxrlib allocates and clears its buffers
// anew for every image (megabytes for an input of zud_reader_fuzz), and a freed block is reused only
// once the quarantine is full: until then every allocation is fresh memory whose pages fault in. A
// decode child, replaced whenever an image crashes it (about every fiftieth input of zud_reader_fuzz),
// starts with an empty quarantine and spent about half its time in those faults while the parent
// waited for it (zud_reader_fuzz, side by side: 456 and 499 inputs a second at 256 MB, 645 and 742 at
// 16 MB; 8,000 inputs over one grown corpus, three alternated runs: 9.7 s at 16 MB, 6.1 s at 2 MB,
// no faster at 1 MB). A freed block still stays unusable until 2 MB more have been freed after it,
// inputs' worth of the parent's allocations.
#include "render/bitmap/decode/DecodeForkServer.h"

extern "C" const char* __asan_default_options();
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

extern "C" const char* __asan_default_options() { return "check_printf=0:quarantine_size_mb=2"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)lumio::DecodeForkServer::shared();
    return 0;
}
