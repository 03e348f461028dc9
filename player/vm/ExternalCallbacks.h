#pragma once

#include <string>
#include <vector>

namespace vexcore {
class ScriptObject;
}

namespace lumio {

class PinnedObjects;
class SecurityContext;

// The functions content offers its container by name, one record per name, newest first. A container
// would call them; the closures stay alive (pinned) while their record stands, since the script half
// keeps no reference to the wrapper it hands over.
class ExternalCallbacks {
public:
    struct Record {
        std::string name;
        const SecurityContext* owner;
        vexcore::ScriptObject* closure;
        bool nullCallback;
    };

    explicit ExternalCallbacks(PinnedObjects& pins) : pins_(pins) {}

    // Adds the record, replacing one of the same name when the caller may script the content that
    // registered it. Otherwise nothing changes and the answer is that record's owner; null on success.
    const SecurityContext* add(const SecurityContext& caller, std::string name, vexcore::ScriptObject* closure,
                               bool nullCallback);
    [[nodiscard]] const std::vector<Record>& records() const { return records_; }

private:
    [[nodiscard]] bool holds(const vexcore::ScriptObject* closure) const;

    PinnedObjects& pins_;
    std::vector<Record> records_;
};

}  // namespace lumio
