/*
 * Finds installed fonts through fontconfig, with a fixed table of substitutes for device fonts
 * that are missing, and maps font files into memory. findSystemFont tries the name as a PostScript
 * name, then as a family, and last through its substitute. These lookups, the family list and the
 * adding of folders share one FontConfiguration and hold its lock throughout. MappedFontFile
 * stands apart and owns a read-only mapping of one file.
 */
#include "platform/host/SystemFonts.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/host/DeviceFontNames.h"

namespace host {

namespace {

// The free fonts that stand in for the mobile OS's families. Liberation's fonts have the metrics of
// the families they replace; no free font has Verdana's, and DejaVu Sans is the nearest design.
constexpr SystemFontSubstitute kSystemFontSubstitutes[] = {
    {"_sans", "Liberation Sans"},
    {"_serif", "Liberation Serif"},
    {"_typewriter", "Liberation Mono"},
    {"American Typewriter", "DejaVu Sans"},
    {"AppleSDGothicNeo-Regular", "Noto Sans CJK KR"},
    {"Arial", "Liberation Sans"},
    {"Arial Hebrew", "Noto Sans Hebrew"},
    {"Arial Rounded MT Bold", "Liberation Sans"},
    {"Arial Unicode MS", "DejaVu Sans"},
    {"Bangla Sangam MN", "Noto Sans Bengali"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"DB LCD Temp", "DejaVu Sans"},
    {"Devanagari Sangam MN", "Noto Sans Devanagari"},
    {"Geeza Pro", "Noto Sans Arabic"},
    {"Georgia", "Liberation Serif"},
    {"Gujarati Sangam MN", "Noto Sans Gujarati"},
    {"Gurmukhi MN", "Noto Sans Gurmukhi"},
    {"Heiti J", "Noto Sans CJK JP"},
    {"Heiti K", "Noto Sans CJK KR"},
    {"Heiti SC", "Noto Sans CJK SC"},
    {"Heiti TC", "Noto Sans CJK TC"},
    {"Helvetica", "Liberation Sans"},
    {"Helvetica Neue", "Liberation Sans"},
    {"Hiragino Kaku Gothic ProN", "Noto Sans CJK JP"},
    {"Kannada Sangam MN", "Noto Sans Kannada"},
    {"Malayalam Sangam MN", "Noto Sans Malayalam"},
    {"Marker Felt", "DejaVu Sans"},
    {"Oriya Sangam MN", "Noto Sans Oriya"},
    {"SFUIText", "Liberation Sans"},
    {"Tamil Sangam MN", "Noto Sans Tamil"},
    {"Telugu Sangam MN", "Noto Sans Telugu"},
    {"Thonburi", "Noto Sans Thai"},
    {"Times New Roman", "Liberation Serif"},
    {"Trebuchet MS", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
};

// The process's font configuration: made on first use from the project's file (or FONTCONFIG_FILE's);
// every fontconfig call holds the lock.
class FontConfiguration {
public:
    // The local static is built once, even when several threads arrive together.
    static FontConfiguration& instance() {
        static FontConfiguration configuration;
        return configuration;
    }
    // The mutex is not recursive: the public functions take it, and the helpers they call must
    // not.
    std::mutex& lock() { return mutex_; }
    FcConfig* config() { return config_; }

private:
    FontConfiguration() : config_(FcConfigCreate()) {
        const char* file = std::getenv("FONTCONFIG_FILE");
        // An empty variable counts as unset.
        if (!file || !*file) file = LUMIO_FONTCONFIG_FILE;
        if (!config_) return;
        FcConfigParseAndLoad(config_, reinterpret_cast<const FcChar8*>(file), FcTrue);
        // The configuration holds no fonts to search until this scan of its folders has run.
        FcConfigBuildFonts(config_);
    }
    std::mutex mutex_;
    FcConfig* config_;
};

bool sameName(const char* a, std::string_view b) {
    // Lengths are compared first because b need not end in a null character; strncasecmp then
    // ignores case.
    return std::string_view(a).size() == b.size() && strncasecmp(a, b.data(), b.size()) == 0;
}

std::optional<SystemFontMatch> matchOf(FcPattern* font) {
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is not freed here and lives only as long as the
    // pattern does.
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    SystemFontMatch match;
    match.path = reinterpret_cast<const char*>(file);
    // These values stand when the pattern lacks a property, since a failed get leaves its output
    // alone.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // The upper 16 bits of FC_INDEX select a named instance of a variable font; the face is in the
    // lower ones. 0x20001 gives face 1.
    match.faceIndex = static_cast<uint32_t>(index & 0xFFFF);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        match.family = reinterpret_cast<const char*>(family);
    }
    // Weights heavier than bold count as bold, while semi-bold does not. Below, oblique counts as
    // italic.
    match.bold = weight >= FC_WEIGHT_BOLD;
    match.italic = slant != FC_SLANT_ROMAN;
    return match;
}

// The installed face whose PostScript name is the name.
std::optional<SystemFontMatch> fontWithPostScriptName(FcConfig* config, std::string_view name) {
    // fontconfig needs a null-terminated string, which a string_view does not promise.
    std::string text(name);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(text.c_str()));
    // The fonts listed carry only these properties. matchOf reads all five, so one left out here
    // would silently become its default.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    std::optional<SystemFontMatch> match;
    // The first face listed wins; the style asked for plays no part, as a PostScript name already
    // stands for one face.
    if (fonts && fonts->nfont > 0) match = matchOf(fonts->fonts[0]);
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return match;
}

// The face of an installed family nearest to the style; none when the family is not installed
// (fontconfig would answer another family).
std::optional<SystemFontMatch> fontOfFamily(FcConfig* config, std::string_view family, bool bold, bool italic) {
    std::string text(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(text.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    std::optional<SystemFontMatch> match;
    if (font) {
        FcChar8* name = nullptr;
        // A font can carry several family names, for instance localised ones, so each is compared
        // until the index runs out.
        for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (sameName(reinterpret_cast<const char*>(name), family)) {
                // The family may have no face in the style asked for. The match describes the face
                // found, so a bold request can come back with bold false.
                match = matchOf(font);
                break;
            }
        }
        // The caller owns the pattern FcFontMatch returns, unlike the fonts in a list, which go
        // with their set.
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return match;
}

const SystemFontSubstitute* substituteOf(std::string_view family) {
    for (const SystemFontSubstitute& row : kSystemFontSubstitutes) {
        // This comparison is exact, unlike sameName: "arial" finds no row.
        if (family == row.family) return &row;
    }
    return nullptr;
}

}  // namespace

// The span views a constant table, so it stays valid for the whole run and needs no lock.
std::span<const SystemFontSubstitute> systemFontSubstitutes() { return kSystemFontSubstitutes; }

// With neither Arial nor a face of that PostScript name installed, "Arial" in bold ends at the
// Liberation Sans row and asks for that family's bold face. Style flags can only be added on the
// way, never removed. The result is empty for an empty name, for a name without a row, and when
// the substitute is not installed either.
std::optional<SystemFontMatch> findSystemFont(std::string_view name, bool bold, bool italic) {
    if (name.empty()) return std::nullopt;
    FontConfiguration& fonts = FontConfiguration::instance();
    std::lock_guard guard(fonts.lock());
    if (!fonts.config()) return std::nullopt;
    // A font installed under the name itself.
    if (auto match = fontWithPostScriptName(fonts.config(), name)) return match;
    if (auto match = fontOfFamily(fonts.config(), name, bold, italic)) return match;
    // A PostScript name of the mobile OS carries its family and style; the style asked for still
    // applies to a name that is also the family's (the regular face's name).
    std::string_view family = name;
    if (auto style = deviceFontStyleOf(name)) {
        family = style->family;
        bold = bold || style->bold;
        italic = italic || style->italic;
    }
    const SystemFontSubstitute* row = substituteOf(family);
    if (!row) return std::nullopt;
    return fontOfFamily(fonts.config(), row->substitute, bold, italic);
}

std::vector<std::string> systemFontFamilies() {
    std::vector<std::string> families;
    FontConfiguration& fonts = FontConfiguration::instance();
    std::lock_guard guard(fonts.lock());
    if (!fonts.config()) return families;
    // A pattern without properties matches every font.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* found = (pattern && objects) ? FcFontList(fonts.config(), pattern, objects) : nullptr;
    for (int i = 0; found && i < found->nfont; ++i) {
        // A font's first family is its own; later ones are localised or typographic variants.
        FcChar8* family = nullptr;
        if (FcPatternGetString(found->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            families.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    if (found) FcFontSetDestroy(found);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    // unique drops only neighbouring duplicates, so the names must be sorted first. Each face
    // brings its family name, so a family with four faces appears four times before this.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

bool addSystemFontFolder(const std::string& folder) {
    FontConfiguration& fonts = FontConfiguration::instance();
    std::lock_guard guard(fonts.lock());
    // Without a configuration the call is skipped and the answer is false. Fonts added this way
    // join the set that later lookups search.
    return fonts.config() &&
           FcConfigAppFontAddDir(fonts.config(), reinterpret_cast<const FcChar8*>(folder.c_str())) == FcTrue;
}

std::optional<MappedFontFile> MappedFontFile::open(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat info {};
    void* mapping = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file ends as a failure just like one that cannot
    // be examined.
    if (fstat(descriptor, &info) == 0 && info.st_size > 0) {
        // The mapping outlives its descriptor, which can therefore be closed right away whether or
        // not this succeeds.
        mapping = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    }
    ::close(descriptor);
    if (mapping == MAP_FAILED) return std::nullopt;
    return MappedFontFile(static_cast<const uint8_t*>(mapping), static_cast<size_t>(info.st_size));
}

MappedFontFile::MappedFontFile(MappedFontFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    // The source gives up the mapping, so that only one destructor unmaps it.
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFontFile::~MappedFontFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

void MappedFontFile::dropResidentPages() const {
    // The address range stays mapped and data_ stays valid; the next access reads the dropped
    // pages from the file again.
    if (data_) madvise(const_cast<uint8_t*>(data_), size_, MADV_DONTNEED);
}

}  // namespace host
