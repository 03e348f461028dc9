#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

class SecurityContext;

// The functions content offers its container by name, one record per name, newest first. A container
// would call them; each record is a root that keeps its closure alive, since the script half keeps no
// reference to the wrapper it hands over. The record also counts as a reference: counts record heap
// references only, so a closure held by a root alone would be reaped once no stack points to it. A
// replaced record is retired, not destroyed: the container may be inside its call (one that registers
// its own name again), so it stays until an unload that clears callbacks, or the player's end.
class ExternalCallbacks {
public:
    class Record final : public pelgc::GCRoot {
    public:
        Record(pelgc::GC* gc, std::string name, const SecurityContext* owner, vexcore::ScriptObject* closure,
               bool nullCallback);
        ~Record() override;
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        const std::string name;
        const SecurityContext* const owner;
        vexcore::ScriptObject* const closure;
        const bool nullCallback;
    };

    explicit ExternalCallbacks(pelgc::GC* gc) : gc_(gc) {}

    // Adds the record, taking the place of one of the same name when the caller may script the content
    // that registered it (that one is retired). Otherwise nothing changes and the answer is that
    // record's owner; null on success.
    const SecurityContext* add(const SecurityContext& caller, std::string name, vexcore::ScriptObject* closure,
                               bool nullCallback);
    // An unload that clears callbacks: the records made without a callback go, and every retired one.
    void clearOnUnload();

    [[nodiscard]] const std::vector<std::unique_ptr<Record>>& records() const { return records_; }
    [[nodiscard]] std::size_t retiredCount() const { return retired_.size(); }

private:
    pelgc::GC* gc_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<Record>> retired_;
};

}  // namespace lumio
