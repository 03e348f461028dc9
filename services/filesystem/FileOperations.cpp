#include "services/filesystem/FileOperations.h"

#include "base/errors/PlayerErrorTable.h"
#include "base/text/CharsetTable.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

// Whether destination is source itself or a directory that holds it, both made canonical: the
// source, cut back a component at a time to the destination's length, equals it.
bool isContainingDirectory(std::string source, std::string destination) {
    (void)PlatformFileManager::getCanonicalPath(source);
    (void)PlatformFileManager::getCanonicalPath(destination);
    while (source.size() > destination.size()) {
        const std::size_t slash = source.rfind('/');
        if (slash == std::string::npos) break;
        // The root keeps its "/".
        const std::size_t cut = slash == 0 ? 1 : slash;
        if (cut >= source.size()) break;
        source.resize(cut);
    }
    return source == destination;
}

}  // namespace

std::string filePathText(const vexcore::String* text) {
    const vexcore::StringUtf8Buffer utf8(text);
    return {utf8.data(), static_cast<std::size_t>(utf8.length())};
}

CorePlayer* filePlayer(vexcore::Toplevel& toplevel) {
    auto* core = dynamic_cast<PlayerVmCore*>(toplevel.core());
    return core != nullptr ? core->owner().player() : nullptr;
}

int32_t runFileOperation(PlatformFileManager& manager, FileOperation operation, const std::string& path,
                         const std::string& destination, bool overwrite) {
    bool done = false;
    switch (operation) {
        case FileOperation::kCreateDirectory: done = manager.createDirectory(path); break;
        case FileOperation::kDeleteFile: done = manager.deleteFile(path); break;
        case FileOperation::kDeleteDirectory: done = manager.deleteDirectory(path); break;
        case FileOperation::kRemoveTree: done = manager.removeItem(path); break;
        case FileOperation::kCopy:
        case FileOperation::kMove:
            // Never onto the source itself or a directory that holds it, even with overwrite.
            if (isContainingDirectory(path, destination)) return static_cast<int32_t>(PlayerError::CannotCopyMoveFile);
            done = operation == FileOperation::kCopy ? manager.copy(path, destination, overwrite)
                                                     : manager.move(path, destination, overwrite);
            break;
    }
    if (done) return 0;
    return manager.lastError() != 0 ? manager.lastError() : static_cast<int32_t>(PlayerError::FileIOError);
}

std::vector<std::string> directoryEntryNames(const std::string& path) {
    std::vector<std::string> names;
    DirectoryEntry entry;
    if (auto listing = PlatformFileManager::findFirst(path, entry)) {
        do {
            names.push_back(entry.name);
        } while (listing->next(entry));
    }
    return names;
}

vexcore::Atom directoryNamesArray(vexcore::Toplevel& toplevel, const std::vector<std::string>& names) {
    // Each name goes into the array as it is made: the array keeps it alive while the next one is
    // allocated.
    vexcore::ScriptObject* array = toplevel.newArray(nullptr, 0);
    uint32_t index = 0;
    for (const std::string& name : names) {
        array->setUintProperty(index++, vexcore::stringAtom(toplevel.core()->newStringUTF8(name.c_str())));
    }
    return vexcore::objectAtom(array);
}

const char* systemCharsetName(const HashTable& charsets) {
    return charsetNameForCodePage(charsets, static_cast<int32_t>(charsetSystemCodePage()));
}

}  // namespace lumio
