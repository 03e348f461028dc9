#pragma once

// Helpers of the library cache tests: digests and hashes as sha256sum gives them, file contents.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/filesystem/SignedLibraryCache.h"

namespace lumio::testing {

inline std::string libraryCacheShell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    char chunk[256];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
    pclose(pipe);
    return out;
}

// The SHA-256 of text as sha256sum gives it, upper-case.
inline std::string sha256sumOf(const std::string& text) {
    std::string hash = libraryCacheShell("printf '%s' '" + text + "' | sha256sum").substr(0, 64);
    for (char& c : hash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hash;
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline SignedLibraryCache::Digest digestOf(uint8_t first) {
    SignedLibraryCache::Digest digest{};
    for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(first + i);
    return digest;
}

// The digest of bytes as sha256sum gives it, so that the cache takes them as that library.
inline SignedLibraryCache::Digest sha256sumDigest(const std::vector<uint8_t>& bytes) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("library_cache_digest_" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const std::string hex = libraryCacheShell("sha256sum '" + file.string() + "'").substr(0, 64);
    std::filesystem::remove(file);
    SignedLibraryCache::Digest digest{};
    for (size_t i = 0; i < digest.size() && hex.size() == 64; ++i) {
        digest[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    }
    return digest;
}

}  // namespace lumio::testing
