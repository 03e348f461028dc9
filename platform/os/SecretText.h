#pragma once

#include <string>

namespace platform {

// Overwrites the text's bytes (in a way the compiler keeps) and empties it: for texts that held a
// password or a login field, so that no copy is left behind in freed memory.
void wipeSecretText(std::string& text);

}  // namespace platform
