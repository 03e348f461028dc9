#pragma once

namespace platform {

// Where the platform layer's diagnostic texts go: to the installed output hook, or to standard output.
using MessageOutputHook = int (*)(const char* text);

// The installed hook, or null (the process starts without one).
[[nodiscard]] MessageOutputHook getMessageOutputHook();
// Installs a hook (null restores standard output). An embedding that collects the engine's diagnostics
// installs one before it starts the engine.
void setMessageOutputHook(MessageOutputHook hook);

// Hands the text to the hook, or writes it to standard output unchanged (never read as a format).
int writeMessage(const char* text);

// Formats the text into a 1024-byte buffer (longer text is cut) and writes it with writeMessage.
[[gnu::format(printf, 1, 2)]] int formatMessage(const char* format, ...);

}  // namespace platform
