#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pelgc {
class GC;
}

namespace lumio {

class ScriptObject;
class SecurityContext;

// The classes movies registered for their exported symbols, one table per security context: an
// export name to the class function a placed clip of that symbol is constructed by. Names compare
// with their case in movies of LMV 7 and later, ignoring it before. Each class is held (counted and
// rooted) while it is registered.
class LegacyClassRegistry {
public:
    explicit LegacyClassRegistry(pelgc::GC& gc);
    ~LegacyClassRegistry();
    LegacyClassRegistry(const LegacyClassRegistry&) = delete;
    LegacyClassRegistry& operator=(const LegacyClassRegistry&) = delete;

    // The class registered under the name in the context; null when none.
    [[nodiscard]] ScriptObject* find(const SecurityContext* context, const char* name, bool caseSensitive) const;
    // The name the class is registered under in the context; null when it is registered under none.
    [[nodiscard]] const char* nameOf(const SecurityContext* context, const ScriptObject& classFunction) const;
    // Removes the name's entry, letting go of its class.
    void remove(const SecurityContext* context, const char* name, bool caseSensitive);
    // Registers the class under the name (the caller removed an earlier entry of the name).
    void add(const SecurityContext* context, const char* name, ScriptObject& classFunction);

private:
    struct Entry;
    [[nodiscard]] std::vector<std::unique_ptr<Entry>>::const_iterator entryOf(const SecurityContext* context,
                                                                             const char* name,
                                                                             bool caseSensitive) const;

    pelgc::GC& gc_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace lumio
