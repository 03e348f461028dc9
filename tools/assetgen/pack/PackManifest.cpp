/*
 * Turns the text of a JSON manifest into the finished bytes of the packs it asks for, all in
 * memory. makePacks parses the text and hands each entry to the builder for its kind, which checks
 * the keys, reads the values through small typed readers and returns or adds paths with their
 * bytes. Readers and builders are given the JSON path of their entry in `where`, so a
 * ManifestError can point at the exact spot. Order matters in two places: images are made before
 * the atlases that measure them, and expansions come last because they copy files already made.
 */
#include "tools/assetgen/pack/PackManifest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/assetgen/pack/AnimationRecord.h"
#include "tools/assetgen/pack/Deflate.h"
#include "tools/assetgen/pack/ExpansionPack.h"
#include "tools/assetgen/pack/ImageCollection.h"
#include "tools/assetgen/pack/PngFile.h"
#include "tools/assetgen/pack/SilentMp3.h"
#include "tools/assetgen/pack/SoundCollection.h"
#include "tools/assetgen/pack/TreeRecords.h"

namespace assetgen {

namespace {

using Json = nlohmann::json;

// The menu pack: two sheets of 2048 × 2048 pixels, each pixel ARGB most significant byte first.
constexpr uint32_t kSheetEdge = 2048;

// The keys each kind of entry may hold; any other is an error.
void requireKeys(const Json& entry, const std::string& where, std::initializer_list<const char*> keys) {
    // The object check comes first because the readers below look keys up by name. Refusing
    // unknown keys means a misspelt optional key, such as "widht", is reported instead of silently
    // giving the default.
    if (!entry.is_object()) throw ManifestError(where, "is not an object");
    for (const auto& item : entry.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        if (!known) throw ManifestError(where + "." + item.key(), "is not a known key");
    }
}

std::string text(const Json& entry, const std::string& where, const char* key) {
    // The contains test has to come first: indexing a const Json with a missing key is not
    // allowed.
    if (!entry.contains(key) || !entry[key].is_string()) throw ManifestError(where + "." + key, "needs a text");
    return entry[key].get<std::string>();
}

// Reads an optional whole number from 0 to `most`. The fallback is returned without a range check,
// so callers must pass one that suits them, and callers that cannot use 0 have to refuse it
// themselves.
uint32_t whole(const Json& entry, const std::string& where, const char* key, uint32_t fallback, uint32_t most) {
    if (!entry.contains(key)) return fallback;
    const Json& value = entry[key];
    // The parser stores negative and fractional numbers as other types, so -1 and 2.0 both fail
    // the unsigned test. Comparing as 64 bits keeps a value such as 4294967297 from wrapping to 1
    // and passing.
    if (!value.is_number_unsigned() || value.get<uint64_t>() > most) {
        throw ManifestError(where + "." + key, "needs a whole number from 0 to " + std::to_string(most));
    }
    return value.get<uint32_t>();
}

// "RRGGBBAA" or "RRGGBB" (opaque) as 0xRRGGBBAA; without one, a colour made from the name.
uint32_t colour(const Json& entry, const std::string& where, const std::string& name) {
    if (!entry.contains("color")) {
        // An FNV-1a hash of the name, so the same name gets the same colour in every run. The
        // shift drops the hash's top 8 bits, leaving 24 bits of colour above an opaque alpha.
        uint32_t hash = 2166136261u;
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        return (hash << 8) | 0xFF;
    }
    const std::string value = text(entry, where, "color");
    // The digits are checked here because std::stoul would also accept spaces, a sign or a "0x"
    // prefix. Six or eight hex digits fit in 32 bits; "ff8000" becomes 0xFF8000FF.
    const bool digits = value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!digits || (value.size() != 6 && value.size() != 8)) throw ManifestError(where + ".color", "needs RRGGBB or RRGGBBAA");
    const uint32_t parsed = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
    return value.size() == 6 ? (parsed << 8) | 0xFF : parsed;
}

// A missing key counts as an empty list, so callers can loop without a test. The result is a
// reference into the manifest, or to the static empty array, which has to be static to outlive the
// call.
const Json& list(const Json& entry, const std::string& where, const char* key) {
    static const Json empty = Json::array();
    if (!entry.contains(key)) return empty;
    if (!entry[key].is_array()) throw ManifestError(where + "." + key, "needs a list");
    return entry[key];
}

// A made picture. The width and height are kept beside the PNG bytes so that atlas can check
// regions and size its cells without decoding the file.
struct Image {
    std::string name;
    uint32_t width;
    uint32_t height;
    std::string png;
};

Image image(const Json& entry, const std::string& where) {
    requireKeys(entry, where, {"name", "width", "height", "color"});
    Image made{text(entry, where, "name"), whole(entry, where, "width", 16, 4096), whole(entry, where, "height", 16, 4096), {}};
    // `whole` lets 0 through, so an empty picture is refused here.
    if (made.width == 0 || made.height == 0) throw ManifestError(where, "needs a width and height of at least 1");
    made.png = solidPng(made.width, made.height, colour(entry, where, made.name));
    return made;
}

float number(const Json& value, const std::string& where) {
    if (!value.is_number()) throw ManifestError(where, "needs a number");
    return value.get<float>();
}

// The values of a part's field, `count` numbers (default `fallback`).
template <std::size_t N>
std::array<float, N> numbers(const Json& entry, const std::string& where, const char* key, std::array<float, N> fallback) {
    if (!entry.contains(key)) return fallback;
    const Json& values = entry[key];
    if (!values.is_array() || values.size() != N) throw ManifestError(where + "." + key, "needs " + std::to_string(N) + " numbers");
    // `fallback` is a by-value copy, so it can serve as the result buffer; a bad value is reported
    // with its index, as in ".matrix[3]".
    for (std::size_t i = 0; i < N; ++i) fallback[i] = number(values[i], where + "." + key + "[" + std::to_string(i) + "]");
    return fallback;
}

// A part of an animation and how it moves: its frame-0 matrix [a, b, c, d, x, y] and opacity, a
// step [dx, dy] per frame, a turn in degrees per frame about its registration point, an opacity
// change per frame (kept within 0 and 1), and the frames [first, last] in which it is shown.
struct PartMotion {
    TreePart start;
    std::array<float, 2> move{0, 0};
    float spin = 0;
    float fade = 0;
    // The last frame defaults to a number far above the frame limit, so a part without "shown"
    // stays visible throughout.
    std::array<float, 2> shown{0, 1e9f};
    std::vector<PartMotion> children;
};

// Reads one part and, through its "group" list, the parts inside it. The children are kept in
// `made.children` with their own motion; the tree part's own child list is filled later, frame by
// frame, in frameOf.
PartMotion partMotion(const Json& entry, const std::string& where) {
    requireKeys(entry, where, {"image", "group", "matrix", "alpha", "move", "spin", "fade", "shown"});
    PartMotion made;
    // The two tests are equal both when neither key is present and when both are, so one
    // comparison refuses either case.
    if (entry.contains("group") == entry.contains("image")) throw ManifestError(where, "needs either an image or a group");
    made.start.group = entry.contains("group");
    if (!made.start.group) {
        made.start.image = text(entry, where, "image");
        // The converted text is thrown away; the call is made for its check, so a name it refuses
        // is reported with its manifest path.
        try {
            (void)text8(made.start.image);
        } catch (const std::invalid_argument& error) {
            throw ManifestError(where + ".image", error.what());
        }
    }
    made.start.matrix = numbers<6>(entry, where, "matrix", made.start.matrix);
    made.start.alpha = entry.contains("alpha") ? number(entry["alpha"], where + ".alpha") : 1.0f;
    made.move = numbers<2>(entry, where, "move", made.move);
    made.spin = entry.contains("spin") ? number(entry["spin"], where + ".spin") : 0.0f;
    made.fade = entry.contains("fade") ? number(entry["fade"], where + ".fade") : 0.0f;
    made.shown = numbers<2>(entry, where, "shown", made.shown);
    // For an image part the key is absent, so the list is empty and the recursion ends.
    const Json& children = list(entry, where, "group");
    for (std::size_t i = 0; i < children.size(); ++i) {
        made.children.push_back(partMotion(children[i], where + ".group[" + std::to_string(i) + "]"));
    }
    return made;
}

// The parts of frame k: each shown part moved, turned and faded by k steps.
TreeFrame frameOf(const std::vector<PartMotion>& parts, std::size_t k) {
    TreeFrame frame;
    const double steps = static_cast<double>(k);
    for (const PartMotion& motion : parts) {
        // Both ends are included: shown [2, 4] keeps the part in frames 2, 3 and 4.
        if (steps < motion.shown[0] || steps > motion.shown[1]) continue;
        TreePart part = motion.start;
        const double turn = motion.spin * steps * 3.14159265358979323846 / 180;
        const double cosine = std::cos(turn);
        const double sine = std::sin(turn);
        const std::array<float, 6> m = motion.start.matrix;
        // The turn is applied to a, b, c and d only, which keeps the registration point where x
        // and y put it. With spin 90, frame 1 turns [1, 0, 0, 1, 0, 0] into [0, 1, -1, 0, 0, 0],
        // up to rounding. The step is added apart from the turn, so the path of a spinning part
        // stays straight.
        part.matrix = {static_cast<float>(cosine * m[0] - sine * m[1]), static_cast<float>(sine * m[0] + cosine * m[1]),
                       static_cast<float>(cosine * m[2] - sine * m[3]), static_cast<float>(sine * m[2] + cosine * m[3]),
                       static_cast<float>(m[4] + motion.move[0] * steps), static_cast<float>(m[5] + motion.move[1] * steps)};
        // An alpha of 1 with a fade of -0.25 reaches 0 at frame 4; by frame 6 the sum is -0.5 and
        // is held at 0.
        part.alpha = static_cast<float>(std::min(1.0, std::max(0.0, motion.start.alpha + motion.fade * steps)));
        part.children = frameOf(motion.children, k);
        frame.push_back(std::move(part));
    }
    return frame;
}

// Makes an animation in one of two ways: without "parts" its frames are filler bytes of a chosen
// size, and with "parts" they are records of the part tree at each frame. Both the image
// collections and the separate animation files use it.
Animation animation(const Json& entry, const std::string& where) {
    requireKeys(entry, where, {"name", "rate", "frames", "frameBytes", "parts", "keyFrames"});
    Animation made;
    made.name = text(entry, where, "name");
    try {
        (void)text8(made.name);
    } catch (const std::invalid_argument& error) {
        throw ManifestError(where + ".name", error.what());
    }
    // The limit of 255 keeps the cast to one byte lossless.
    made.rate = static_cast<uint8_t>(whole(entry, where, "rate", 24, 255));
    // This is the same limit that animationBody enforces, checked here so that the error names the
    // manifest key.
    const uint32_t frames = whole(entry, where, "frames", 1, kMostTreeFrames);
    if (!entry.contains("parts")) {
        made.frames = placeholderFrames(frames, whole(entry, where, "frameBytes", 16, 1 << 20));
        return made;
    }
    // Frames of parts: key frames where the tree changes or the manifest asks for one.
    if (entry.contains("frameBytes")) throw ManifestError(where + ".frameBytes", "is not used with parts");
    std::vector<PartMotion> parts;
    const Json& partList = list(entry, where, "parts");
    for (std::size_t i = 0; i < partList.size(); ++i) parts.push_back(partMotion(partList[i], where + ".parts[" + std::to_string(i) + "]"));
    // A set, so repeated frame numbers count once and their order in the manifest does not matter.
    std::set<std::size_t> keyFrames;
    const Json& keys = list(entry, where, "keyFrames");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].is_number_unsigned()) throw ManifestError(where + ".keyFrames[" + std::to_string(i) + "]", "needs a frame number");
        keyFrames.insert(keys[i].get<std::size_t>());
    }
    std::vector<TreeFrame> trees;
    for (std::size_t k = 0; k < frames; ++k) trees.push_back(frameOf(parts, k));
    made.frames = treeFrameRecords(trees, keyFrames);
    return made;
}

// The atlas text of an image: a byte-order mark, then its sub-textures: the named `regions` [{"name",
// "x", "y", "width", "height", optional "pivotX", "pivotY"}] when given, else one per cell of a grid of
// `columns` × `rows` cells.
std::string atlas(const Json& entry, const std::string& where, const std::map<std::string, Image>& images) {
    requireKeys(entry, where, {"name", "image", "columns", "rows", "regions"});
    const std::string imageName = text(entry, where, "image");
    // Only images of the same collection can be found, and the image has to be there already
    // because its size bounds the regions.
    const auto found = images.find(imageName);
    if (found == images.end()) throw ManifestError(where + ".image", "names no image of the collection");
    const uint32_t columns = whole(entry, where, "columns", 1, 256);
    const uint32_t rows = whole(entry, where, "rows", 1, 256);
    if (columns == 0 || rows == 0) throw ManifestError(where, "needs at least one column and row");
    std::ostringstream xml;
    xml << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << imageName << ".png\">\n";
    const auto subTexture = [&](const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                const std::string& pivots) {
        xml << "  <SubTexture name=\"" << name << "\" x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
            << "\"" << pivots << "/>\n";
    };
    const Json& regions = list(entry, where, "regions");
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string at = where + ".regions[" + std::to_string(i) + "]";
        requireKeys(regions[i], at, {"name", "x", "y", "width", "height", "pivotX", "pivotY"});
        const uint32_t x = whole(regions[i], at, "x", 0, 4096);
        const uint32_t y = whole(regions[i], at, "y", 0, 4096);
        const uint32_t width = whole(regions[i], at, "width", 1, 4096);
        const uint32_t height = whole(regions[i], at, "height", 1, 4096);
        // Each value is at most 4096, so the sums cannot overflow. On an image 64 wide, x 48 with
        // width 16 is accepted and width 17 is refused.
        if (x + width > found->second.width || y + height > found->second.height) throw ManifestError(at, "lies outside its image");
        std::string pivots;
        for (const char* axis : {"pivotX", "pivotY"}) {
            if (regions[i].contains(axis)) pivots += std::string(" ") + axis + "=\"" + std::to_string(whole(regions[i], at, axis, 0, 4096)) + "\"";
        }
        subTexture(text(regions[i], at, "name"), x, y, width, height, pivots);
    }
    // The division rounds down: an image 100 wide in 3 columns gives cells 33 wide, and the last
    // pixel column belongs to no cell.
    const uint32_t cellWidth = found->second.width / columns;
    const uint32_t cellHeight = found->second.height / rows;
    // The test for empty regions turns the grid off as soon as one region is named. Cells are
    // numbered row by row from 0, so with 4 columns, row 1 and column 2 is cell 6.
    for (uint32_t row = 0; row < rows && regions.empty(); ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            subTexture(imageName + "_" + std::to_string(row * columns + column), column * cellWidth, row * cellHeight, cellWidth, cellHeight, "");
        }
    }
    xml << "</TextureAtlas>\n";
    return xml.str();
}

PackFile imageCollection(const Json& entry, const std::string& where, const std::string& folder) {
    requireKeys(entry, where, {"name", "images", "atlases", "animations", "compress"});
    const std::string name = text(entry, where, "name");
    ImageCollection collection;
    std::map<std::string, Image> images;
    const Json& imageList = list(entry, where, "images");
    for (std::size_t i = 0; i < imageList.size(); ++i) {
        Image made = image(imageList[i], where + ".images[" + std::to_string(i) + "]");
        // The collection copies the PNG bytes before the image is moved into the map, where the
        // atlases look it up by name.
        collection.addImage(made.name, made.png);
        images[made.name] = std::move(made);
    }
    const Json& atlases = list(entry, where, "atlases");
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        const std::string at = where + ".atlases[" + std::to_string(i) + "]";
        collection.addText(text(atlases[i], at, "name"), atlas(atlases[i], at, images));
    }
    const Json& animations = list(entry, where, "animations");
    for (std::size_t i = 0; i < animations.size(); ++i) {
        collection.addAnimation(animation(animations[i], where + ".animations[" + std::to_string(i) + "]"));
    }
    // A missing key or the value true compresses; "compress": false gives the plain stream. A
    // collection named "pond" becomes "pond.bsc" or "pond2.bsc".
    const bool compress = !entry.contains("compress") || entry["compress"] == true;
    // Uncompressed collections carry the name's "2" the store looks for when they are not zipped.
    return {folder + name + (compress ? ".bsc" : "2.bsc"), collection.finish("_padding", compress)};
}

std::string readFile(const std::filesystem::path& path, const std::string& where) {
    // Binary mode keeps the bytes unchanged on platforms that translate line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ManifestError(where, "cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PackFile soundCollection(const Json& entry, const std::string& where, const std::string& folder,
                         const std::filesystem::path& manifestDir) {
    requireKeys(entry, where, {"name", "sounds"});
    SoundCollection collection;
    const Json& sounds = list(entry, where, "sounds");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string at = where + ".sounds[" + std::to_string(i) + "]";
        requireKeys(sounds[i], at, {"name", "milliseconds", "file"});
        // "file" takes precedence over "milliseconds" and is resolved against the manifest's
        // folder, not the working directory. Without it, silence of the asked length is made, 100
        // ms by default.
        const std::string mp3 = sounds[i].contains("file")
                                    ? readFile(manifestDir / text(sounds[i], at, "file"), at + ".file")
                                    : silentMp3(whole(sounds[i], at, "milliseconds", 100, 600000));
        collection.addSound(text(sounds[i], at, "name"), mp3);
    }
    return {folder + text(entry, where, "name") + ".bso", collection.bytes()};
}

// Rotates the alpha byte from the bottom to the top: 0x11223344 becomes 0x44112233.
uint32_t argbOf(uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

// Each region of a sheet filled with its colour inside a one-pixel frame of its colour darkened by half,
// so neighbouring pictures stay apart; a region must lie inside the sheet.
void paintRegions(const Json& regions, const std::string& where, std::vector<uint32_t>& pixels) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        requireKeys(regions[i], at, {"name", "x", "y", "width", "height", "color"});
        const std::string name = text(regions[i], at, "name");
        const uint32_t x = whole(regions[i], at, "x", 0, kSheetEdge - 1);
        const uint32_t y = whole(regions[i], at, "y", 0, kSheetEdge - 1);
        // The limit depends on x: at x 2040 the width can be at most 8. This keeps the pixel index
        // below inside the sheet, and no row runs on into the next one.
        const uint32_t width = whole(regions[i], at, "width", 1, kSheetEdge - x);
        const uint32_t height = whole(regions[i], at, "height", 1, kSheetEdge - y);
        const uint32_t fill = argbOf(colour(regions[i], at, name));
        // Halves red, green and blue with one shift; the mask clears the bit each channel receives
        // from its neighbour, and the alpha is kept. 0xFF804020 becomes 0xFF402010.
        const uint32_t frame = (fill & 0xFF000000u) | ((fill >> 1) & 0x007F7F7Fu);
        for (uint32_t row = 0; row < height; ++row) {
            for (uint32_t column = 0; column < width; ++column) {
                // A region one or two pixels wide or high is all frame. Where regions overlap, the
                // later one in the list paints over the earlier.
                const bool edge = row == 0 || column == 0 || row + 1 == height || column + 1 == width;
                pixels[(y + row) * kSheetEdge + x + column] = edge ? frame : fill;
            }
        }
    }
}

// The menu pack and the menu's pictures.
void menu(const Json& entry, const std::string& where, const std::string& folder, std::vector<PackFile>& files) {
    requireKeys(entry, where, {"sheets", "images"});
    const Json& sheets = list(entry, where, "sheets");
    if (sheets.size() != 2) throw ManifestError(where + ".sheets", "needs the menu sheet and the achievements sheet");
    PackBytes pack;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string at = where + ".sheets[" + std::to_string(i) + "]";
        requireKeys(sheets[i], at, {"color", "regions"});
        std::vector<uint32_t> pixels(kSheetEdge * kSheetEdge, argbOf(colour(sheets[i], at, "sheet")));
        if (sheets[i].contains("regions")) paintRegions(list(sheets[i], at, "regions"), at + ".regions", pixels);
        // The sheets follow each other with no header or size, 2048 × 2048 × 4 bytes each, so the
        // pack is 33,554,432 bytes long. Writing big-endian puts the alpha byte first.
        for (uint32_t pixel : pixels) pack.u32be(pixel);
    }
    files.push_back({folder + "menu.bin", pack.take()});
    const Json& images = list(entry, where, "images");
    for (std::size_t i = 0; i < images.size(); ++i) {
        Image made = image(images[i], where + ".images[" + std::to_string(i) + "]");
        files.push_back({folder + "_menu/" + made.name + ".png", std::move(made.png)});
    }
}

}  // namespace

// Returns the files in the order they were made and writes nothing to disk. The first error is
// thrown and ends the whole run, so a caller gets the complete list or none.
std::vector<PackFile> makePacks(const std::string& manifestText, const std::filesystem::path& manifestDir) {
    Json manifest;
    try {
        manifest = Json::parse(manifestText);
    } catch (const Json::parse_error& error) {
        // A syntax error has no entry to point at, so it is reported at the root path "$"; the
        // parser's message tells where it stopped.
        throw ManifestError("$", error.what());
    }
    requireKeys(manifest, "$", {"graphicsFolder", "soundFolder", "collections", "soundCollections", "animations", "menu", "expansions"});
    const std::string graphics = manifest.contains("graphicsFolder") ? text(manifest, "$", "graphicsFolder") : "pondwick_graphics_o/";
    const std::string sound = manifest.contains("soundFolder") ? text(manifest, "$", "soundFolder") : "pondwick_sound_data/";
    std::vector<PackFile> files;
    const Json& collections = list(manifest, "$", "collections");
    for (std::size_t i = 0; i < collections.size(); ++i) {
        files.push_back(imageCollection(collections[i], "$.collections[" + std::to_string(i) + "]", graphics));
    }
    const Json& soundCollections = list(manifest, "$", "soundCollections");
    for (std::size_t i = 0; i < soundCollections.size(); ++i) {
        files.push_back(soundCollection(soundCollections[i], "$.soundCollections[" + std::to_string(i) + "]", sound, manifestDir));
    }
    // Packed animation files are compressed, as the editor writes them.
    const Json& animations = list(manifest, "$", "animations");
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Animation made = animation(animations[i], "$.animations[" + std::to_string(i) + "]");
        files.push_back({graphics + made.name + ".bin", deflateRaw(animationFile(made))});
    }
    // The test guards the index: on this non-const Json, indexing a missing key would insert a
    // null member.
    if (manifest.contains("menu")) menu(manifest["menu"], "$.menu", graphics, files);
    const Json& expansions = list(manifest, "$", "expansions");
    for (std::size_t i = 0; i < expansions.size(); ++i) {
        const std::string at = "$.expansions[" + std::to_string(i) + "]";
        requireKeys(expansions[i], at, {"name", "files"});
        ExpansionPack pack;
        const Json& members = list(expansions[i], at, "files");
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::string member = members[k].is_string() ? members[k].get<std::string>() : "";
            // Members are matched by full output path, folder and ending included. The search
            // covers the files made so far, so an expansion can also hold one listed before it,
            // but not itself or a later one.
            const auto made = std::find_if(files.begin(), files.end(), [&](const PackFile& file) { return file.path == member; });
            if (made == files.end()) throw ManifestError(at + ".files[" + std::to_string(k) + "]", "names no file of this manifest");
            pack.addFile(made->path, made->bytes);
        }
        // Adding to `files` may move its elements, so the found file has to be copied into the
        // pack before this point.
        files.push_back({text(expansions[i], at, "name") + ".obb", pack.bytes()});
    }
    return files;
}

}  // namespace assetgen
