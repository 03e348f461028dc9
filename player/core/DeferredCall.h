#pragma once

#include <cstdint>

namespace lumio {

// A timed call that fell due while the player was suspended, kept until the player resumes: a legacy
// function call with its target (kind 0) or the callback of a native object (kind 1). The legacy
// runtime and the native timers make them; the player runs or drops them on resume.
class DeferredCall {
public:
    enum class Kind : uint8_t { LegacyFunction = 0, NativeCallback = 1 };

    explicit DeferredCall(Kind kind, const void* callbackObject = nullptr)
        : kind_(kind), callbackObject_(callbackObject) {}
    virtual ~DeferredCall() = default;
    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;

    [[nodiscard]] Kind kind() const { return kind_; }
    // The native object whose callback this is (kind 1), else null.
    [[nodiscard]] const void* callbackObject() const { return callbackObject_; }
    // A native callback whose object is closed is skipped.
    [[nodiscard]] virtual bool targetClosed() const { return false; }
    // Makes the call; index is the record's place in the player's list.
    virtual void run(int32_t index) = 0;

    bool cancelled = false;

private:
    Kind kind_;
    const void* callbackObject_;
};

}  // namespace lumio
