#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumio::classic {

// An image of a field's HTML text: one placeholder character in the text and a display object,
// made by whoever shows the field, that floats at the left or right edge of the text with the
// lines beside it inset.
struct ImageTag {
    static constexpr int32_t kAlignLeft = 0;
    static constexpr int32_t kAlignRight = 1;
    // The placement by the layout: not placed, placed, placed below another image on its side.
    static constexpr int32_t kUnplaced = 0;
    static constexpr int32_t kPlaced = 1;
    static constexpr int32_t kStacked = 2;

    uint64_t serial = 0;    // tells the field's images apart, unique in the field
    int64_t position = 0;   // the placeholder character's index
    std::string src;
    bool loadByUrl = false; // src is loaded as a URL rather than named as a linkage class
    int32_t width = 0;      // pixels; 0 when not given (then the loaded content's size, once it came)
    int32_t height = 0;
    bool loaded = false;    // the content loaded by URL arrived
    std::optional<std::string> alt;
    std::string url;        // the link the image sits in, and its target
    std::string target;
    int32_t align = kAlignLeft;
    int32_t hspace = 8;     // pixels
    int32_t vspace = 8;
    bool checkPolicyFile = false;
    std::optional<std::string> id;
    bool atTextStart = false;  // the image came before any text of its import
    int32_t y = 0;             // layout units: the running line height where the layout placed it
    int32_t state = kUnplaced;
    // The display object the field's host made for the image (compared, never followed); null
    // until it is made.
    const void* displayObject = nullptr;

    // An image loaded by URL without a given size is placed only once its content has come.
    [[nodiscard]] bool waitsForContent() const { return loadByUrl && !loaded && (width == 0 || height == 0); }
};

// What a field's images need of the one that shows the field: a display object made for an image
// as a child of the field, moved, and taken off.
class FieldImageHost {
public:
    virtual ~FieldImageHost() = default;
    // Makes and attaches the image's display object (storing it in image.displayObject).
    virtual void attachImage(ImageTag& image) = 0;
    // Moves the image's display object to (x, y) pixels of the field's own coordinates.
    virtual void placeImage(const ImageTag& image, double x, double y) = 0;
    // Takes the image's display object off the field.
    virtual void detachImage(const ImageTag& image) = 0;
};

// Whether src names a file the field loads by URL (an image or movie extension anywhere in it).
[[nodiscard]] bool imageLoadsByUrl(const std::string& src);
// An image's size or space in pixels cut to a range whose twips, doubled spaces and sums stay well
// inside 32 bits.
[[nodiscard]] int32_t imagePixels(int64_t pixels);

}  // namespace lumio::classic
