#pragma once

#include "platform/gc/AbortUnwindObject.h"

namespace pelgc {

class GC;

// Makes the calling thread the owner of a collector for its lifetime. Scopes nest: entering a collector
// that is already the thread's current one does nothing, and the collector's maintenance step runs only
// at the first entry and the last exit. In try mode the scope stays empty when another thread holds the
// collector. An out-of-memory abort that passes the scope gives the collector up.
class GCOwnerScope final : public AbortUnwindObject {
public:
    explicit GCOwnerScope(GC* gc, bool tryOnly = false);
    ~GCOwnerScope() override;

    void unwind() override;

    // False when the scope did not enter (already current, or refused in try mode).
    [[nodiscard]] bool entered() const { return gc_ != nullptr; }

private:
    GC* gc_ = nullptr;
    GC* previous_ = nullptr;
};

}  // namespace pelgc
