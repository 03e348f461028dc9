#include "tools/assetgen/pack/PackManifest.h"

#include <fstream>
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

namespace assetgen {

namespace {

using Json = nlohmann::json;

// The menu pack: two sheets of 2048 × 2048 pixels, each pixel ARGB most significant byte first.
constexpr uint32_t kSheetEdge = 2048;

// The keys each kind of entry may hold; any other is an error.
void requireKeys(const Json& entry, const std::string& where, std::initializer_list<const char*> keys) {
    if (!entry.is_object()) throw ManifestError(where, "is not an object");
    for (const auto& item : entry.items()) {
        bool known = false;
        for (const char* key : keys) known = known || item.key() == key;
        if (!known) throw ManifestError(where + "." + item.key(), "is not a known key");
    }
}

std::string text(const Json& entry, const std::string& where, const char* key) {
    if (!entry.contains(key) || !entry[key].is_string()) throw ManifestError(where + "." + key, "needs a text");
    return entry[key].get<std::string>();
}

uint32_t whole(const Json& entry, const std::string& where, const char* key, uint32_t fallback, uint32_t most) {
    if (!entry.contains(key)) return fallback;
    const Json& value = entry[key];
    if (!value.is_number_unsigned() || value.get<uint64_t>() > most) {
        throw ManifestError(where + "." + key, "needs a whole number from 0 to " + std::to_string(most));
    }
    return value.get<uint32_t>();
}

// "RRGGBBAA" or "RRGGBB" (opaque) as 0xRRGGBBAA; without one, a colour made from the name.
uint32_t colour(const Json& entry, const std::string& where, const std::string& name) {
    if (!entry.contains("color")) {
        uint32_t hash = 2166136261u;
        for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
        return (hash << 8) | 0xFF;
    }
    const std::string value = text(entry, where, "color");
    const bool digits = value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!digits || (value.size() != 6 && value.size() != 8)) throw ManifestError(where + ".color", "needs RRGGBB or RRGGBBAA");
    const uint32_t parsed = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
    return value.size() == 6 ? (parsed << 8) | 0xFF : parsed;
}

const Json& list(const Json& entry, const std::string& where, const char* key) {
    static const Json empty = Json::array();
    if (!entry.contains(key)) return empty;
    if (!entry[key].is_array()) throw ManifestError(where + "." + key, "needs a list");
    return entry[key];
}

struct Image {
    std::string name;
    uint32_t width;
    uint32_t height;
    std::string png;
};

Image image(const Json& entry, const std::string& where) {
    requireKeys(entry, where, {"name", "width", "height", "color"});
    Image made{text(entry, where, "name"), whole(entry, where, "width", 16, 4096), whole(entry, where, "height", 16, 4096), {}};
    if (made.width == 0 || made.height == 0) throw ManifestError(where, "needs a width and height of at least 1");
    made.png = solidPng(made.width, made.height, colour(entry, where, made.name));
    return made;
}

Animation animation(const Json& entry, const std::string& where) {
    requireKeys(entry, where, {"name", "rate", "frames", "frameBytes"});
    Animation made;
    made.name = text(entry, where, "name");
    made.rate = static_cast<uint8_t>(whole(entry, where, "rate", 24, 255));
    // The frame index's length is a uint16 of 4 bytes per frame.
    made.frames = placeholderFrames(whole(entry, where, "frames", 1, 0xFFFF / 4), whole(entry, where, "frameBytes", 16, 1 << 20));
    return made;
}

// The atlas text of an image: a byte-order mark, then one sub-texture per region of a grid of
// `columns` × `rows` cells over the image.
std::string atlas(const Json& entry, const std::string& where, const std::map<std::string, Image>& images) {
    requireKeys(entry, where, {"name", "image", "columns", "rows"});
    const std::string imageName = text(entry, where, "image");
    const auto found = images.find(imageName);
    if (found == images.end()) throw ManifestError(where + ".image", "names no image of the collection");
    const uint32_t columns = whole(entry, where, "columns", 1, 256);
    const uint32_t rows = whole(entry, where, "rows", 1, 256);
    if (columns == 0 || rows == 0) throw ManifestError(where, "needs at least one column and row");
    std::ostringstream xml;
    xml << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" << imageName << ".png\">\n";
    const uint32_t cellWidth = found->second.width / columns;
    const uint32_t cellHeight = found->second.height / rows;
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column) {
            xml << "  <SubTexture name=\"" << imageName << "_" << (row * columns + column) << "\" x=\"" << column * cellWidth
                << "\" y=\"" << row * cellHeight << "\" width=\"" << cellWidth << "\" height=\"" << cellHeight << "\"/>\n";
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
    const bool compress = !entry.contains("compress") || entry["compress"] == true;
    // Uncompressed collections carry the name's "2" the store looks for when they are not zipped.
    return {folder + name + (compress ? ".bsc" : "2.bsc"), collection.finish("_padding", compress)};
}

std::string readFile(const std::filesystem::path& path, const std::string& where) {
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
        const std::string mp3 = sounds[i].contains("file")
                                    ? readFile(manifestDir / text(sounds[i], at, "file"), at + ".file")
                                    : silentMp3(whole(sounds[i], at, "milliseconds", 100, 600000));
        collection.addSound(text(sounds[i], at, "name"), mp3);
    }
    return {folder + text(entry, where, "name") + ".bso", collection.bytes()};
}

// The menu pack and the menu's pictures.
void menu(const Json& entry, const std::string& where, const std::string& folder, std::vector<PackFile>& files) {
    requireKeys(entry, where, {"sheets", "images"});
    const Json& sheets = list(entry, where, "sheets");
    if (sheets.size() != 2) throw ManifestError(where + ".sheets", "needs the menu sheet and the achievements sheet");
    PackBytes pack;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string at = where + ".sheets[" + std::to_string(i) + "]";
        requireKeys(sheets[i], at, {"color"});
        const uint32_t rgba = colour(sheets[i], at, "sheet");
        const uint32_t argb = (rgba >> 8) | (rgba << 24);
        PackBytes row;
        for (uint32_t x = 0; x < kSheetEdge; ++x) row.u32be(argb);
        for (uint32_t y = 0; y < kSheetEdge; ++y) pack.append(row.bytes());
    }
    files.push_back({folder + "menu.bin", pack.take()});
    const Json& images = list(entry, where, "images");
    for (std::size_t i = 0; i < images.size(); ++i) {
        Image made = image(images[i], where + ".images[" + std::to_string(i) + "]");
        files.push_back({folder + "_menu/" + made.name + ".png", std::move(made.png)});
    }
}

}  // namespace

std::vector<PackFile> makePacks(const std::string& manifestText, const std::filesystem::path& manifestDir) {
    Json manifest;
    try {
        manifest = Json::parse(manifestText);
    } catch (const Json::parse_error& error) {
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
    if (manifest.contains("menu")) menu(manifest["menu"], "$.menu", graphics, files);
    const Json& expansions = list(manifest, "$", "expansions");
    for (std::size_t i = 0; i < expansions.size(); ++i) {
        const std::string at = "$.expansions[" + std::to_string(i) + "]";
        requireKeys(expansions[i], at, {"name", "files"});
        ExpansionPack pack;
        const Json& members = list(expansions[i], at, "files");
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::string member = members[k].is_string() ? members[k].get<std::string>() : "";
            const auto made = std::find_if(files.begin(), files.end(), [&](const PackFile& file) { return file.path == member; });
            if (made == files.end()) throw ManifestError(at + ".files[" + std::to_string(k) + "]", "names no file of this manifest");
            pack.addFile(made->path, made->bytes);
        }
        files.push_back({text(expansions[i], at, "name") + ".obb", pack.bytes()});
    }
    return files;
}

}  // namespace assetgen
