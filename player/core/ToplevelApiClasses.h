#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/core/ApiClassTable.h"
#include "vm/core/HostExtension.h"

namespace vexcore {
class BlockEnv;
class NativeClassTable;
class Traits;
}  // namespace vexcore

namespace lumio {

// The API classes of one toplevel, kept by the toplevel itself: the classes native code names
// (ApiClassTable) and every class of the API block by its index in the block, each found once
// through the toplevel's own API block environment and then kept, so that repeated lookups answer the
// same class object. It lives inside its toplevel, which traces it.
class ToplevelApiClasses final : public vexcore::HostExtension {
public:
    // The record the toplevel keeps, or null for a toplevel that keeps none (lsrun's, test cores').
    [[nodiscard]] static ToplevelApiClasses* of(const vexcore::Toplevel& toplevel);

    // Resolves the named classes through the definitions of block (the API block's environment in
    // toplevel) and makes the by-index table over block's pool. A class that is not defined throws
    // error 1014 naming it, leaving the record unresolved.
    void resolve(vexcore::Toplevel& toplevel, vexcore::BlockEnv* block);

    [[nodiscard]] ApiClassTable& named() { return named_; }
    // The class at index of the API block's classes in this toplevel, found on first request and kept;
    // null past the block's classes or before the record is resolved.
    [[nodiscard]] vexcore::ClassClosure* classAt(uint32_t index);

    void trace(pelgc::GC* gc) const;

private:
    static vexcore::ClassClosure* resolveByIndex(void* owner, vexcore::Traits* instanceTraits);

    ApiClassTable named_;
    vexcore::Toplevel* toplevel_ = nullptr;
    pelgc::GCMember<vexcore::BlockEnv, pelgc::MemberCounting::kNever> apiBlock_;
    pelgc::GCMember<vexcore::NativeClassTable, pelgc::MemberCounting::kNever> byIndex_;
};

}  // namespace lumio
