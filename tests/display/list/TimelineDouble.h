#pragma once

#include <optional>

#include "display/list/NodeTimeline.h"
#include "display/list/SObject.h"

namespace lumio::testing {

// A timeline as the tree and the registries see it: a movie version, a security context and the
// movie's judgement of queued code, all set by the test.
struct TimelineDouble : NodeTimeline {
    explicit TimelineDouble(int32_t version = 10) : version(version) {}
    bool trace(pelgc::GC*, std::size_t) override { return false; }
    int32_t lmvVersion() const override { return version; }
    bool isScriptMovie() const override { return scriptMovie; }
    void detachRoot(SObject&) override { ++detachedRoots; }
    const void* securityContext() const override { return context; }
    std::optional<bool> actionCodeStillValid(const uint8_t* code, int32_t) const override {
        if (!hasMovie) return std::nullopt;
        return code != invalidCode;
    }

    int32_t version;
    bool scriptMovie = false;
    int detachedRoots = 0;
    const void* context = this;
    bool hasMovie = true;
    const uint8_t* invalidCode = nullptr;
};

}  // namespace lumio::testing
