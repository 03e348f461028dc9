#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace pelgc {
class GC;
class GCWeakRef;
}  // namespace pelgc

namespace vexcore {
class ScriptObject;
}

namespace lumio {

// The display objects one event travels through, built for one dispatch: entry 0 is the target, each
// further entry the parent of the one before, the last the chain's root. Entries are held weakly and
// read back as null once their object is gone. The chain registers itself as a root (keeping its weak
// references) only when its first entry is added, so an event outside the display list costs nothing.
class DispatchChain {
public:
    // Room reserved with the first entry.
    static constexpr std::size_t kReserved = 32;

    explicit DispatchChain(pelgc::GC* gc) : gc_(gc) {}
    DispatchChain(const DispatchChain&) = delete;
    DispatchChain& operator=(const DispatchChain&) = delete;

    void add(vexcore::ScriptObject* object);
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    // The entry's object, or null once it is gone.
    [[nodiscard]] vexcore::ScriptObject* at(std::size_t index) const;

private:
    class Root final : public pelgc::GCRoot {
    public:
        Root(pelgc::GC* gc, const DispatchChain& chain);
        bool trace(pelgc::GC* gc, std::size_t cursor) override;

    private:
        const DispatchChain& chain_;
    };

    pelgc::GC* gc_;
    std::vector<pelgc::GCWeakRef*> entries_;
    std::optional<Root> root_;
};

}  // namespace lumio
