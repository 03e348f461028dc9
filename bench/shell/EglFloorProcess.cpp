// The EGL floor as a process: the driver loaded, a context made and one cleared frame read back, as
// the headless host's first frame in a GL mode needs before the player draws anything.
#include "bench/shell/EglFloor.h"

#include <cstdio>

int main() {
    auto opened = host::EglDisplay::openHeadless();
    if (!opened.display) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    return lumio::bench::drawEglFloorFrame(*opened.display) ? 0 : 1;
}
