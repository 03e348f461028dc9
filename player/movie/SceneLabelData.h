#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

class LmvReader;

// A movie's scenes and frame labels, as its DefineSceneAndFrameLabelData tag lists them: each scene
// with its first frame and frame count (up to the next scene's first frame, the last one up to the
// movie's frame count), and the labels with their frames (0-based).
struct SceneLabelData {
    struct Scene {
        uint32_t firstFrame = 0;
        uint32_t frameCount = 0;
        std::string name;
    };
    struct Label {
        uint32_t frame = 0;
        std::string name;
    };

    // Reads the tag at the reader's position for a timeline of frameCount frames. A count larger than
    // the bytes left, or a read past the tag, stops the parse: damaged is set, and the lists read so
    // far stay. No value when the tag lists no scene.
    [[nodiscard]] static std::optional<SceneLabelData> read(LmvReader& reader, uint32_t frameCount, bool& damaged);

    // The index of the scene that frame lies in (the last scene starting at or before it; 0 for a
    // frame before every scene).
    [[nodiscard]] std::size_t sceneOfFrame(uint32_t frame) const;
    // The scene named name, or null.
    [[nodiscard]] const Scene* findScene(std::string_view name) const;

    std::vector<Scene> scenes;
    std::vector<Label> labels;
};

}  // namespace lumio
