#pragma once
#include <string>
#include <string_view>

#include "tools/assetgen/pack/AnimationRecord.h"
#include "tools/assetgen/pack/PackBytes.h"

namespace assetgen {

// A scene's image collection as it is built: records back to back, no header, no count. Each record
// is its tag (1 image, 2 text, 3 animation), its name (length byte, one byte per character code) and
// its body; image and text bodies are an int32 length and the file's bytes, little-endian.
class ImageCollection {
public:
    // The smallest record stream the game can install as fast memory.
    static constexpr std::size_t kLeastStream = 1024;

    void addImage(std::string_view name, std::string_view png) { addFile(1, name, png); }
    void addText(std::string_view name, std::string_view text) { addFile(2, name, text); }
    void addAnimation(const Animation& animation);
    // The stream, a text record named `padName` appended when it is shorter than kLeastStream so that
    // it is exactly that long (its text zero bytes); compressed as one raw DEFLATE stream when asked.
    [[nodiscard]] std::string finish(std::string_view padName, bool compress) const;
    [[nodiscard]] std::size_t size() const { return stream_.size(); }

private:
    void addHead(uint32_t tag, std::string_view name);
    void addFile(uint32_t tag, std::string_view name, std::string_view bytes);
    PackBytes stream_;
};

}  // namespace assetgen
