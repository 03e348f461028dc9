#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The installed fonts, found through fontconfig in place of the mobile OS's font service. The fonts
// are those of the project's font configuration (platform/host/fonts.conf, or the file FONTCONFIG_FILE
// names) and of the folders added with addSystemFontFolder. A name the mobile OS knows (a family of
// the device font table or one of its PostScript names) opens the free font that stands in for it.

// One row of the stand-in table: a mobile OS family and the installed family used for it.
struct SystemFontSubstitute {
    const char* family;
    const char* substitute;
};
[[nodiscard]] std::span<const SystemFontSubstitute> systemFontSubstitutes();

// A font file and the face in it that answers a name.
struct SystemFontMatch {
    std::string path;
    uint32_t faceIndex = 0;
    std::string family;
    bool bold = false, italic = false;
};

// The font for a name: an installed font whose PostScript name or family is the name, else the
// stand-in of the mobile OS's family the name belongs to; none when neither exists. bold and italic
// choose among a family's styles when the name does not carry a style itself.
[[nodiscard]] std::optional<SystemFontMatch> findSystemFont(std::string_view name, bool bold = false,
                                                            bool italic = false);

// The family names of the installed fonts, each once, in byte order (fontconfig's own order is
// that of its cache files, which changes between machines).
[[nodiscard]] std::vector<std::string> systemFontFamilies();

// Adds the fonts of a folder (an application's own fonts, a test's); false when fontconfig refuses it.
bool addSystemFontFolder(const std::string& folder);

// A font file mapped read-only into memory; its bytes stay valid until it is destroyed.
class MappedFontFile {
public:
    [[nodiscard]] static std::optional<MappedFontFile> open(const std::string& path);
    MappedFontFile(MappedFontFile&& other) noexcept;
    MappedFontFile& operator=(MappedFontFile&&) = delete;
    MappedFontFile(const MappedFontFile&) = delete;
    ~MappedFontFile();

    [[nodiscard]] const uint8_t* data() const { return data_; }
    [[nodiscard]] size_t size() const { return size_; }
    // Gives the resident pages back; later reads fault them in from the file again.
    void dropResidentPages() const;

private:
    MappedFontFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* data_;
    size_t size_;
};

}  // namespace host
