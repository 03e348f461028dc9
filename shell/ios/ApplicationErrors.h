#pragma once

#include <string>

namespace ios {

// Shows an error alert with the single button "Thanks"; a fatal one ends the application with status 1
// a quarter of a millisecond later, on the main run loop.
void errorWithTitle(const std::string& title, const std::string& message, bool fatal);

// The error shown when content asks for a file download.
inline void reportDownloadsUnsupported() { errorWithTitle("Download Error", "File downloads not supported.", false); }

}  // namespace ios
