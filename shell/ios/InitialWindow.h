#pragma once

namespace ios {

class CTPlayer;

// Makes the application's NativeWindow, which binds the player's main stage and host window: options of
// a "normal" window with "standard" chrome that cannot be minimised, maximised or resized, titled from
// the descriptor. Errors of its making are reported as uncaught. Nothing happens without a host window.
void openInitialWindow(CTPlayer& player);

}  // namespace ios
