#pragma once

#include "api/events/EventObject.h"

namespace lumio {
struct LumioKey;
}

namespace vexcore {

// The native object behind lumio.events::TextEvent and all its subclasses (the error events
// included): the event object plus an owned copy of the key record of the key press that typed the
// text, absent until set. The copy lives in the engine's allocator and its security context is
// always null, so a copy never keeps a content's context alive.
class TextEventObject : public EventObject {
public:
    TextEventObject(DispatchTable* vtable, ScriptObject* delegate);
    // Returns the record copy to the allocator.
    ~TextEventObject() override;

    // Replaces the copy held so far by a new copy of every field of key before its security context.
    void setKeyRecord(const lumio::LumioKey& key);
    // The copy, or null when none was set.
    [[nodiscard]] const lumio::LumioKey* keyRecord() const { return keyRecord_; }
    // Takes a copy of source's record; a source without one changes nothing.
    void copyNativeData(const TextEventObject& source);

private:
    void releaseKeyRecord();

    lumio::LumioKey* keyRecord_ = nullptr;
};

}  // namespace vexcore
