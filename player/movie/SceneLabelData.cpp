/*
 * Reads scenes and then frame labels from one tag, and answers lookups over the scenes. Labels are
 * read only when the scene list came through undamaged, since their count follows it in the data.
 * The lookups work on the list in its stored order.
 */
#include "player/movie/SceneLabelData.h"

#include "player/movie/LmvReader.h"

namespace lumio {

namespace {

// A count the remaining bytes cannot hold (each entry takes at least two bytes).
bool sceneCountPastData(const LmvReader& reader, uint32_t count) { return count > static_cast<uint32_t>(reader.remaining()); }

}  // namespace

std::optional<SceneLabelData> SceneLabelData::read(LmvReader& reader, uint32_t frameCount, bool& damaged) {
    SceneLabelData data;
    damaged = false;
    const uint32_t sceneCount = reader.readEncodedU32();
    // Checking the count before the loop keeps a bogus value from driving a long run of failing
    // reads.
    damaged = reader.failed() || sceneCountPastData(reader, sceneCount);
    for (uint32_t i = 0; i < sceneCount && !damaged; ++i) {
        Scene scene;
        scene.firstFrame = reader.readEncodedU32();
        const char* name = reader.readString();
        if (reader.failed() || name == nullptr) {
            damaged = true;
            break;
        }
        scene.name = name;
        data.scenes.push_back(std::move(scene));
    }
    // Each scene runs to the next one's first frame; the last to the end of the timeline.
    for (std::size_t i = 0; i < data.scenes.size(); ++i) {
        // With scenes starting at 0 and 10 in a timeline of 25 frames, the lengths are 10 and 15.
        const uint32_t end = i + 1 < data.scenes.size() ? data.scenes[i + 1].firstFrame : frameCount;
        data.scenes[i].frameCount = end - data.scenes[i].firstFrame;
    }
    if (!damaged) {
        const uint32_t labelCount = reader.readEncodedU32();
        damaged = reader.failed() || sceneCountPastData(reader, labelCount);
        for (uint32_t i = 0; i < labelCount && !damaged; ++i) {
            Label label;
            label.frame = reader.readEncodedU32();
            const char* name = reader.readString();
            if (reader.failed() || name == nullptr) {
                damaged = true;
                break;
            }
            label.name = name;
            data.labels.push_back(std::move(label));
        }
    }
    // Labels alone give no value, but damaged still tells the caller how the parse went.
    if (data.scenes.empty()) return std::nullopt;
    return data;
}

std::size_t SceneLabelData::sceneOfFrame(uint32_t frame) const {
    std::size_t index = 0;
    // Stops at the first scene that starts after frame, so it relies on ascending first frames:
    // with starts 0, 10 and 20, frame 12 gives index 1.
    for (std::size_t i = 1; i < scenes.size() && scenes[i].firstFrame <= frame; ++i) index = i;
    return index;
}

const SceneLabelData::Scene* SceneLabelData::findScene(std::string_view name) const {
    // The first match wins for duplicate names, and the pointer refers into scenes, so changing
    // that vector can invalidate it.
    for (const Scene& scene : scenes) {
        if (scene.name == name) return &scene;
    }
    return nullptr;
}

}  // namespace lumio
