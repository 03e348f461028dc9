#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace pelgc {
class GC;
}

namespace vexcore {
class BlockEnv;
class ClassClosure;
class Namespace;
class String;
class Toplevel;
}  // namespace vexcore

namespace lumio {

// The API classes native code names, expanded from ApiClasses.def.
enum class ApiClass : int32_t {
#define API_CLASS(identifier, package, name) identifier,
#include "player/core/ApiClasses.def"
};

// A class's qualified name.
struct QualifiedClassName {
    const char* package;  // "" for the top level
    const char* name;
};

// The qualified names of the ApiClass values, in enum order.
inline constexpr QualifiedClassName kApiClassNames[] = {
#define API_CLASS(identifier, package, name) {package, name},
#include "player/core/ApiClasses.def"
};

inline constexpr std::size_t kApiClassCount = std::size(kApiClassNames);

// The class objects of one toplevel's API classes. It lives inside its toplevel, which traces it, or
// inside a host core's allocation, whose conservative root keeps the class objects reachable (they are
// also bound in the block's globals).
class ApiClassTable {
public:
    // Resolves every class of ApiClasses.def through the definitions that code of block sees (the API
    // block's own environment). A class that is not defined throws error 1014 naming it, so a missing
    // class fails the loading of the API block.
    void resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block);

    [[nodiscard]] vexcore::ClassClosure* get(ApiClass id) const { return classes_[static_cast<std::size_t>(id)]; }
    // Every entry is filled (a resolve that threw part-way leaves the table unresolved).
    [[nodiscard]] bool isResolved() const { return resolved_; }
    // Marks the class objects (for a table inside a collected object).
    void trace(pelgc::GC* gc) const;

private:
    std::array<vexcore::ClassClosure*, kApiClassCount> classes_{};
    bool resolved_ = false;
};

// The class object bound to (ns, local) in the global of the script that defines it in the
// definitions block sees (that script runs first when it has not), or null.
[[nodiscard]] vexcore::ClassClosure* findClassIn(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block,
                                                 vexcore::Namespace* ns, vexcore::String* local);

// Each name's class object, in order, through the definitions block sees; throws error 1014 naming
// the first name that is not defined.
void resolveClasses(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block, std::span<const QualifiedClassName> names,
                    std::span<vexcore::ClassClosure*> out);

}  // namespace lumio
