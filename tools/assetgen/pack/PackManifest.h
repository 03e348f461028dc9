#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

// One file the manifest makes: its path relative to the bundle folder and its bytes.
struct PackFile {
    std::string path;
    std::string bytes;
};

// A manifest entry that cannot be made: the JSON path of the entry and what is wrong.
class ManifestError : public std::runtime_error {
public:
    ManifestError(std::string where, const std::string& message)
        : std::runtime_error(message), where_(std::move(where)) {}
    [[nodiscard]] const std::string& where() const { return where_; }

private:
    std::string where_;
};

// Every file of the manifest's text, in manifest order; the expansion packs last, since they hold
// files the others make. Sound files it names are read relative to `manifestDir`.
[[nodiscard]] std::vector<PackFile> makePacks(const std::string& manifestText, const std::filesystem::path& manifestDir);

}  // namespace assetgen
