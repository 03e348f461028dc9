#pragma once

#include "render/bitmap/HeapAbortUnwind.h"
#include "render/bitmap/ImageDecodeHost.h"

namespace lumio {

// A telemetry span of the player, open for the object's life and closed on every exit: by the
// destructor, or by an out-of-memory abort that skips it.
class DecodeTelemetrySpan final : public HeapAbortUnwind {
public:
    DecodeTelemetrySpan(ImageDecodeHost& player, const char* key) : player_(player), key_(key) {
        player_.beginTelemetrySpan(key_);
        enterHeapFrame();
    }
    ~DecodeTelemetrySpan() override {
        leaveHeapFrame();
        close();
    }
    DecodeTelemetrySpan(const DecodeTelemetrySpan&) = delete;
    DecodeTelemetrySpan& operator=(const DecodeTelemetrySpan&) = delete;

private:
    void abortUnwind() override { close(); }
    void close() {
        if (open_) player_.endTelemetrySpan(key_);
        open_ = false;
    }

    ImageDecodeHost& player_;
    const char* key_;
    bool open_ = true;
};

}  // namespace lumio
