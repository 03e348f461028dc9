#pragma once

#include <cstdint>
#include <span>

#include "vm/core/ScriptException.h"

namespace vexcore {

// The handler of a method that takes a thrown exception at pc: the first entry of the handler
// table, in order, whose range [from, to) holds pc and whose type accepts the value (accepts(entry,
// value) is the type test; an untyped entry accepts everything). An uncatchable exception has no
// handler. Answers the entry's index, or -1.
template <typename Handler, typename Accepts>
[[nodiscard]] int32_t findExceptionHandlerIndex(std::span<const Handler> handlers, int32_t pc,
                                                const ScriptException& exception, Accepts&& accepts) {
    if (exception.isUncatchable()) return -1;
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const Handler& handler = handlers[i];
        if (pc >= handler.from && pc < handler.to && accepts(handler, exception.value())) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

}  // namespace vexcore
