#pragma once

#include "player/core/ApiClassTable.h"
#include "vm/core/HostExtension.h"

namespace vexcore {
class BlockEnv;
}  // namespace vexcore

namespace lumio {

// The API classes of one toplevel, kept by the toplevel itself: the classes native code names
// (ApiClassTable), each found once through the toplevel's own API block environment and then kept, so
// that repeated lookups answer the same class object. It lives inside its toplevel, which traces it.
class ToplevelApiClasses final : public vexcore::HostExtension {
public:
    // The record the toplevel keeps, or null for a toplevel that keeps none (lsrun's, test cores').
    [[nodiscard]] static ToplevelApiClasses* of(const vexcore::Toplevel& toplevel);

    // Resolves the named classes through the definitions of block (the API block's environment in
    // toplevel). A class that is not defined throws error 1014 naming it, leaving the record
    // unresolved.
    void resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block);

    [[nodiscard]] ApiClassTable& named() { return named_; }

    void trace(pelgc::GC* gc) const;

private:
    ApiClassTable named_;
};

}  // namespace lumio
