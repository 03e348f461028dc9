#pragma once

namespace pelgc {

class EnterFrame;

// Base of objects that an out-of-memory abort must undo on its way back to the thread's
// EnterFrame (locks, collector owner scopes). Register with EnterFrame::addAbortUnwindObject;
// the abort calls unwind(), which normally removes the object from its frame.
class AbortUnwindObject {
public:
    AbortUnwindObject() = default;
    AbortUnwindObject(const AbortUnwindObject&) = delete;
    AbortUnwindObject& operator=(const AbortUnwindObject&) = delete;
    // Leaves the owning frame's list when the object is still registered.
    virtual ~AbortUnwindObject();

    virtual void unwind() = 0;

    [[nodiscard]] EnterFrame* owningFrame() const { return frame_; }

private:
    friend class EnterFrame;
    AbortUnwindObject* next_ = nullptr;
    AbortUnwindObject* previous_ = nullptr;
    EnterFrame* frame_ = nullptr;
};

}  // namespace pelgc
