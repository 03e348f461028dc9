#include "player/view/ViewPointerInput.h"

#include <algorithm>

namespace lumio {

void ViewPointerInput::removeListener(PointerInputListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool ViewPointerInput::listenerConsumes(PointerOccurrence occurrence, int32_t x, int32_t y) const {
    for (PointerInputListener* listener : listeners_) {
        const bool consumed = occurrence == PointerOccurrence::Press  ? listener->onPointerPress(x, y)
                              : occurrence == PointerOccurrence::Move ? listener->onPointerMove(x, y)
                                                                       : listener->onPointerRelease(x, y);
        if (consumed) return true;
    }
    return false;
}

}  // namespace lumio
