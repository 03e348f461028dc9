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
#include "render/bitmap/decode/DecodeForkServer.h"

extern "C" const char* __asan_default_options();
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

extern "C" const char* __asan_default_options() { return "check_printf=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)lumio::DecodeForkServer::shared();
    return 0;
}
