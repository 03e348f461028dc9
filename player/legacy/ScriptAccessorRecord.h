#pragma once

#include <cstdint>

#include "platform/gc/GCObject.h"
#include "player/legacy/RCScriptAtom.h"

namespace lumio {

// What an object's accessor table holds for one name: the watch callback with its user data, and the
// getter and setter of an accessor property. Undefined fields are absent (a setter may also be null).
// While a callback runs through the record it is marked, so that it cannot re-enter itself: older
// content not at all (busy), newer content up to kMaxDepth nested calls.
class ScriptAccessorRecord : public pelgc::GCObject {
public:
    static constexpr uint8_t kMaxDepth = 64;

    ~ScriptAccessorRecord() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] bool hasWatch() const { return !watchCallback.isUndefined(); }
    [[nodiscard]] bool hasGetter() const { return !getter.isUndefined(); }
    // Whether a callback may run through the record now.
    [[nodiscard]] bool canEnter() const { return busy == 0 && depth <= kMaxDepth; }
    // Marks and unmarks one call by content of the version.
    void enter(int32_t lmvVersion);
    void leave(int32_t lmvVersion);

    RCScriptAtom watchCallback;
    RCScriptAtom watchUserData;
    RCScriptAtom getter;
    RCScriptAtom setter;
    uint8_t depth = 0;
    uint8_t busy = 0;
};

// One call through a record, marked while this lives: a script error unwinding through the call
// unmarks it as a return does.
class AccessorRecordCall {
public:
    AccessorRecordCall(ScriptAccessorRecord& record, int32_t lmvVersion) : record_(record), version_(lmvVersion) {
        record_.enter(version_);
    }
    ~AccessorRecordCall() { record_.leave(version_); }
    AccessorRecordCall(const AccessorRecordCall&) = delete;
    AccessorRecordCall& operator=(const AccessorRecordCall&) = delete;

private:
    ScriptAccessorRecord& record_;
    int32_t version_;
};

}  // namespace lumio
