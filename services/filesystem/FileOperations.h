#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vm/core/Atom.h"

namespace vexcore {
class String;
class Toplevel;
}

namespace lumio {

class HashTable;
class PlatformFileManager;

class CorePlayer;

// A script path String as UTF-8; a null one gives the empty path.
[[nodiscard]] std::string filePathText(const vexcore::String* text);
// The player whose VM runs the toplevel; null outside a player.
[[nodiscard]] CorePlayer* filePlayer(vexcore::Toplevel& toplevel);

// The tree operations of a File, in the script half's numbering; the same code runs them at once and
// on the asynchronous operation queue.
enum class FileOperation : int32_t {
    kCreateDirectory = 0,
    kDeleteFile = 1,
    kDeleteDirectory = 2,
    kRemoveTree = 3,
    kCopy = 4,
    kMove = 5,
};

// 0, or the error id of the failure (never onto the source itself or a directory that holds it: 3014).
[[nodiscard]] int32_t runFileOperation(PlatformFileManager& manager, FileOperation operation, const std::string& path,
                                       const std::string& destination, bool overwrite);

// The names of a directory's entries, hidden ones included; none for a path that is no directory.
[[nodiscard]] std::vector<std::string> directoryEntryNames(const std::string& path);
// The names as a script Array of Strings.
[[nodiscard]] vexcore::Atom directoryNamesArray(vexcore::Toplevel& toplevel, const std::vector<std::string>& names);

// The table's charset name for the system's code page, or null when the table has none for it.
[[nodiscard]] const char* systemCharsetName(const HashTable& charsets);

}  // namespace lumio
