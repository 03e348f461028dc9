#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace lumio {

class ScriptPlayer;
class SecurityContext;

// The functions content offers its container by name: one list per player for both script
// generations, one record per name, newest first. Each record is a root that keeps its function
// alive. A replaced record is retired, not destroyed: the container may be inside its call (one that
// registers its own name again), so it stays until an unload that clears script callbacks, or the
// list's end. A record removed while a call runs (one that unloads its own movie) is destroyed when the
// outermost call returns.
class ExternalCallbacks {
public:
    class Record : public pelgc::GCRoot {
    public:
        Record(pelgc::GC* gc, std::string name, const SecurityContext* owner);
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        // The movie whose content registered a legacy record; none for a newer script's record.
        [[nodiscard]] virtual const ScriptPlayer* movie() const { return nullptr; }
        // Whether an unload that clears script callbacks removes the record (the flag the newer
        // script half gives at registration).
        [[nodiscard]] virtual bool clearedOnUnload() const { return false; }

        const std::string name;
        const SecurityContext* const owner;

    protected:
        friend class ExternalCallbacks;
        // The container's call with its request text: the function's answer as text, none without one.
        virtual std::optional<std::string> invoke(const std::string& request) = 0;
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
    // The container calls the function registered under the name with the request text: its answer,
    // none without a record or an answer. Records removed meanwhile outlive the call.
    std::optional<std::string> invoke(std::string_view name, const std::string& request);
    // A movie unloads: the legacy records its content registered go (none for a null movie); with
    // clearScriptCallbacks, the flagged records of the newer scripts go too, and every retired one.
    void removeMovieCallbacks(const ScriptPlayer* movie, bool clearScriptCallbacks);
    // The standing and retired records the predicate picks go (a legacy runtime's own, when it ends).
    void remove(const std::function<bool(const Record&)>& which);
    // Every record, standing and retired (the player's teardown, before its script machines go).
    void clear();

    [[nodiscard]] const std::vector<std::unique_ptr<Record>>& records() const { return records_; }
    [[nodiscard]] std::size_t retiredCount() const { return retired_.size(); }

private:
    // Takes the records the predicate picks out of the list: destroyed now, or kept until the outermost
    // call returns while one runs.
    void take(std::vector<std::unique_ptr<Record>>& from, const std::function<bool(const Record&)>& which);

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<Record>> retired_;
    // Records removed during a call, and how many calls run.
    std::vector<std::unique_ptr<Record>> removedDuringCall_;
    int32_t callDepth_ = 0;
};

}  // namespace lumio
