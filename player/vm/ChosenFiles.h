#pragma once

#include <string>

namespace lumio {

// The files the user chose in the host's open dialog during this run: the only files a FileReference
// of any content reads (a path a script names itself is never one of them).
void noteChosenFile(const std::string& path);
[[nodiscard]] bool wasChosenByUser(const std::string& path);

}  // namespace lumio
