#pragma once

#include <optional>
#include <string>

namespace lumio {

// Where the content that asks for a shared object stores its objects, as its security context says.
struct SharedObjectSite {
    // The store's root folder (absolute); empty derives the root-less paths only.
    std::string root;
    // The host folder below the root, and the host part of the identity key.
    std::string hostPiece;
    std::string identityHost;
    // The movie's path as stored (the URL's path, for file URLs without its volume component) and the
    // URL's whole path, against which a local path chosen by script is checked.
    std::string moviePath;
    std::string fullPath;
};

// What one shared object is known and stored by.
struct SharedObjectPaths {
    // "/" host "/" mangled name "/" path: finds a live object again.
    std::string identityKey;
    std::string storeFilePath;
    std::string storeHostDir;
    // The stored file the object reads at creation (empty when there is none).
    std::string currentFilePath;
    // The root-less path when the file name had to be hashed, else empty.
    std::string longName;
};

// The host folders of the content of local files, plain and with network access.
inline constexpr const char* kLocalFilesHost = "localhost";
inline constexpr const char* kLocalWithNetworkHost = "#localWithNet";

// File name endings of a local object, plain and secure.
inline constexpr const char* kLocalObjectExtension = ".sol";
inline constexpr const char* kSecureLocalObjectExtension = ".ssl";

// The site's host folder below the store's root, as its objects' files are stored under it.
[[nodiscard]] std::string storeHostFolder(const SharedObjectSite& site);

// The paths of the local object name (with the local path script chose, or none) of site; none when
// the name is refused, the local path is no run of leading components of the movie's path, or the
// path would climb out of the host folder. Store paths of 256 characters or more are replaced by a
// numbered file in a folder named after the hashed long name (the long name goes into the file).
[[nodiscard]] std::optional<SharedObjectPaths> deriveSharedObjectPaths(const SharedObjectSite& site, const std::string& name,
                                                                       const std::optional<std::string>& localPath,
                                                                       bool secure);

// The numbered file an object of longName writes to, chosen again when it is written: path unless
// another long name's file took it meanwhile, then that long name's own file of the folder, else the
// next free number.
[[nodiscard]] std::string claimLongNameFile(const std::string& path, const std::string& longName);

}  // namespace lumio
