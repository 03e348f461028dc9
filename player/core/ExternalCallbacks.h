#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace lumio {

class ScriptThread;
class SecurityContext;

// The functions content offers its container by name: one list per player for both script
// generations, one record per name, newest first. Each record is a root that keeps its function
// alive. A replaced record is retired, not destroyed: the container may be inside its call (one that
// registers its own name again), so it stays until an unload that clears script callbacks, or the
// list's end.
class ExternalCallbacks {
public:
    class Record : public pelgc::GCRoot {
    public:
        Record(pelgc::GC* gc, std::string name, const SecurityContext* owner);
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        // The legacy timeline that registered the record; none for a newer script's record.
        [[nodiscard]] virtual const ScriptThread* movie() const { return nullptr; }
        // Whether an unload that clears script callbacks removes the record (the flag the newer
        // script half gives at registration).
        [[nodiscard]] virtual bool clearedOnUnload() const { return false; }
        // The container's call with its request text: the function's answer as text, none without one.
        virtual std::optional<std::string> invoke(const std::string& request) = 0;

        const std::string name;
        const SecurityContext* const owner;
    };

    // Whether code of the caller's context may script content of the owner's: the sandbox rule that
    // decides whether a registration may take a name another context registered.
    using AccessRule = std::function<bool(const SecurityContext& caller, const SecurityContext* owner)>;

    ExternalCallbacks() = default;
    ExternalCallbacks(const ExternalCallbacks&) = delete;
    ExternalCallbacks& operator=(const ExternalCallbacks&) = delete;

    // Adds the record, taking the place of one of the same name when its owner is the caller or the
    // rule lets the caller script its owner (that one is retired). Otherwise the record is dropped and
    // the answer is the standing record's owner; null on success.
    const SecurityContext* add(const SecurityContext& caller, std::unique_ptr<Record> record,
                               const AccessRule& mayScript);
    // The record the container's call of the name reaches, or null.
    [[nodiscard]] Record* find(std::string_view name) const;
    // A movie unloads: the legacy records its timeline registered go (none for a null timeline); with
    // clearScriptCallbacks, the flagged records of the newer scripts go too, and every retired one.
    void removeMovieCallbacks(const ScriptThread* movie, bool clearScriptCallbacks);
    // Every record, standing and retired (the player's teardown, before its script machines go).
    void clear();

    [[nodiscard]] const std::vector<std::unique_ptr<Record>>& records() const { return records_; }
    [[nodiscard]] std::size_t retiredCount() const { return retired_.size(); }

private:
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<Record>> retired_;
};

}  // namespace lumio
