#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace vexcore {
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

// The engine's own interface texts that scripts show (the captions of the edit menu of text fields),
// read from ContentUIText.xml in the engine's resource folder: under each top-level "asf" element,
// each "str" element with a "name" stores, for that key, the first text of each of its "val"
// elements in turn (the last such "val" wins). The file is read on the first lookup, and again on
// every lookup until it has been read.
class ContentUIStrings {
public:
    // The process's table, over the file in the application bundle's resource folder.
    [[nodiscard]] static ContentUIStrings& shared();
    // The file the shared table reads: resources/ContentUIText.xml in the application bundle (an empty
    // path without a bundle).
    [[nodiscard]] static std::filesystem::path defaultFile();

    explicit ContentUIStrings(std::filesystem::path file) : file_(std::move(file)) {}

    // The text of a key (UTF-8); "" when the key is missing or the file could not be read.
    [[nodiscard]] const std::string& lookup(vexcore::VmCore& core, std::string_view key);
    [[nodiscard]] bool loaded() const { return loaded_; }

    // The file's text as a string: UTF-16 of either byte order after its byte-order mark, UTF-8
    // (its mark skipped) otherwise.
    [[nodiscard]] static vexcore::String* textOf(vexcore::VmCore& core, std::span<const uint8_t> bytes);
    // Stores the entries of a document into entries (insert or replace); false for a document
    // that does not parse (nothing is stored then).
    [[nodiscard]] static bool parse(vexcore::VmCore& core, vexcore::String* text,
                                    std::map<std::string, std::string, std::less<>>& entries);

private:
    void load(vexcore::VmCore& core);

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> entries_;
    bool loaded_ = false;
};

}  // namespace lumio
