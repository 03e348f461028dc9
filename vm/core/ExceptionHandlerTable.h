#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gc/GCObject.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class Traits;

// The exception handlers of a bytecode method, built by the verifier and kept on the method; the
// interpreter and newcatch read it. Entries lie right after the record.
class ExceptionHandlerTable final : public pelgc::GCObject {
public:
    struct Handler {
        Traits* exceptionType;  // null: any value
        Traits* scopeTraits;    // the catch scope's type
        int32_t target;
        int32_t from;
        int32_t to;
    };

    [[nodiscard]] static ExceptionHandlerTable* create(pelgc::GC* gc, uint32_t count);

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] Handler& handler(uint32_t index) { return entries()[index]; }
    [[nodiscard]] const Handler& handler(uint32_t index) const { return entries()[index]; }
    [[nodiscard]] std::span<const Handler> handlers() const { return {entries(), count_}; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    explicit ExceptionHandlerTable(uint32_t count) : count_(count) {}
    [[nodiscard]] Handler* entries() { return reinterpret_cast<Handler*>(this + 1); }
    [[nodiscard]] const Handler* entries() const { return reinterpret_cast<const Handler*>(this + 1); }

    uint32_t count_;
};

}  // namespace vexcore
