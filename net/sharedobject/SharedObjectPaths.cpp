/*
 * Works out which file on disk holds a shared object and which key identifies it. A short path is
 * used directly. A long one goes to a folder named by a hash, where files are numbered and the
 * full path stored in each tells them apart, as different paths may share a hash.
 * deriveSharedObjectPaths makes the choice, and claimLongNameFile repeats it against what the
 * chosen file holds at the time of the call. Both read the disk but create and reserve nothing.
 */
#include "net/sharedobject/SharedObjectPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectNames.h"
#include "net/sharedobject/SharedObjectStoreFiles.h"
#include "platform/os/AsciiCase.h"

namespace lumio {

namespace {

constexpr size_t kLongPath = 256;
// A candidate file of a hashed folder is read only this far to find its long name.
constexpr uint64_t kLongNameFileLimit = 1u << 26;

// Whether piece is a run of whole leading components of path ('/' added at both ends of each).
bool isLeadingComponents(std::string_view piece, std::string_view path) {
    // The added slashes stop a match inside a component: "/ab/" does not lead "/abc/d/". An empty
    // piece becomes "/" and so leads every path.
    auto framed = [](std::string_view text) {
        std::string result(text);
        if (result.empty() || result.front() != '/') result.insert(0, "/");
        if (result.back() != '/') result += '/';
        return result;
    };
    return platform::asciiStartsWithNoCase(framed(path), framed(piece));
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && platform::asciiEqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The file of folder whose tag 3 names longName, and the highest number a file name of the others
// starts with.
struct LongNameSearch {
    // Empty when no file holds the name.
    std::string match;
    uint32_t highest = 0;
};

LongNameSearch findLongNameFile(const std::string& folder, const std::string& longName, std::string_view extension) {
    LongNameSearch search;
    std::error_code error;
    // With the error code given, a folder that does not exist yet yields no entries instead of
    // throwing, so the search ends with no match and a highest number of 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string fileName = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !endsWithNoCase(fileName, extension)) continue;
        const auto bytes = readSharedObjectStoreFile(entry.path().string(), kLongNameFileLimit);
        const auto stored = bytes ? readSharedObjectLongName(*bytes) : std::nullopt;
        if (stored && platform::asciiEqualsNoCase(*stored, longName)) {
            search.match = entry.path().string();
            continue;
        }
        // Parsing stops at the first character that is no hex digit, so a name starting
        // "0000000A." gives 10 and the next free number is 11. A name without leading hex digits
        // gives 0 and has no effect.
        const unsigned long number = std::strtoul(fileName.c_str(), nullptr, 16);
        if (number <= 0xFFFFFFFFu && number > search.highest) search.highest = static_cast<uint32_t>(number);
    }
    return search;
}

std::string joinRoot(const std::string& root, const std::string& piece) {
    std::string path = root;
    appendPathPiece(path, piece);
    return path;
}

std::string numberedFile(const std::string& folder, uint32_t number, std::string_view extension) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", number);
    return joinRoot(folder, digits + std::string(extension));
}

}  // namespace

std::string storeHostFolder(const SharedObjectSite& site) {
    // Escaping must come first, since it lengthens components that folding then has to cut.
    return joinRoot(site.root, foldLongComponents(escapeHighBytes(site.hostPiece)));
}

std::optional<SharedObjectPaths> deriveSharedObjectPaths(const SharedObjectSite& site, const std::string& name,
                                                         const std::optional<std::string>& localPath, bool secure) {
    if (!isValidSharedObjectName(name)) return std::nullopt;
    SharedObjectPaths paths;
    const std::string mangled = mangleSharedObjectName(name);
    paths.identityKey = "/" + site.identityHost;
    appendPathPiece(paths.identityKey, mangled);

    // The path piece: the local path when it leads the movie's path, else the movie's path when the
    // local path leads the URL's whole path; anything else is refused.
    std::string piece = site.moviePath;
    if (localPath) {
        // For a movie at "/a/b/m.swf", a local path of "/a" is used as the piece, while "/a/x"
        // leads nothing there and is tried against the full path.
        if (isLeadingComponents(*localPath, site.moviePath)) {
            piece = *localPath;
        } else if (!isLeadingComponents(*localPath, site.fullPath)) {
            return std::nullopt;
        }
    }
    // The key takes the local path as it was given, even where the file is stored under the
    // movie's path.
    appendPathPiece(paths.identityKey, localPath ? *localPath : piece);

    std::string file = site.hostPiece;
    appendPathPiece(file, piece);
    appendPathPiece(file, mangled);
    const std::string extension = secure ? kSecureLocalObjectExtension : kLocalObjectExtension;
    file += extension;
    // Tested without the root and before folding, so that the depth counts from the host piece and
    // the slashes folding inserts do not add to it.
    if (climbsOutOfHost(file)) return std::nullopt;

    paths.storeHostDir = storeHostFolder(site);
    paths.storeFilePath = joinRoot(site.root, foldLongComponents(escapeHighBytes(file)));
    // Without a root no disk lookup is made, and longName stays empty.
    if (site.root.empty()) return paths;
    std::error_code error;
    // The limit applies to the finished path, with the root and the characters added by escaping
    // and folding: 255 is used directly, 256 goes to the hashed folder.
    if (paths.storeFilePath.size() < kLongPath) {
        if (std::filesystem::is_regular_file(paths.storeFilePath, error)) paths.currentFilePath = paths.storeFilePath;
        return paths;
    }
    // The long name is the joined text before escaping and folding. The hash and the stored-name
    // comparison both use this same text, so they must change together.
    paths.longName = file;
    const std::string hashed = joinRoot(paths.storeHostDir, hashedLongName(file));
    const LongNameSearch search = findLongNameFile(hashed, file, extension);
    if (!search.match.empty()) {
        paths.storeFilePath = search.match;
        paths.currentFilePath = search.match;
        return paths;
    }
    // No file holds this object yet, so currentFilePath stays unset and the path is only a
    // proposal, starting at number 1 in an empty folder.
    paths.storeFilePath = numberedFile(hashed, search.highest + 1, extension);
    return paths;
}

std::string claimLongNameFile(const std::string& path, const std::string& longName) {
    if (longName.empty()) return path;
    const auto bytes = readSharedObjectStoreFile(path, kLongNameFileLimit);
    // A file that cannot be read gives no sign of another owner, so the proposed path is kept.
    if (!bytes) return path;
    const auto stored = readSharedObjectLongName(*bytes);
    if (stored && platform::asciiEqualsNoCase(*stored, longName)) return path;
    const std::filesystem::path file(path);
    const std::string extension = file.extension().string();
    const std::string folder = file.parent_path().string();
    // The file at path does not hold this long name, so the folder is searched again: a file that
    // does is preferred, otherwise the next number is taken.
    const LongNameSearch search = findLongNameFile(folder, longName, extension);
    return !search.match.empty() ? search.match : numberedFile(folder, search.highest + 1, extension);
}

}  // namespace lumio
