#pragma once

#include "render/gpu/tess/GPUShapeBuilder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// A morph shape recorded once as a command stream with both states' coordinates and realised as a
// GPUShape at the ratio it is drawn at (again only when the ratio changes).
class GPUMorphShape {
public:
    // Command bytes.
    static constexpr uint8_t kMoveTo = 0;
    static constexpr uint8_t kLineTo = 1;
    static constexpr uint8_t kCurveTo = 2;
    static constexpr uint8_t kFill0 = 3;
    static constexpr uint8_t kFill1 = 4;
    static constexpr uint8_t kLine = 5;
    static constexpr uint8_t kWideFill0 = 6;
    static constexpr uint8_t kWideFill1 = 7;
    static constexpr uint8_t kWideLine = 8;

    GPUMorphShape* next = nullptr;

    bool draw(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9, float ratio);
    // The shape at a ratio (0 to 1), realised when it changed; null when it cannot be built.
    GPUShape* realise(float ratio);
    [[nodiscard]] size_t fillCount() const { return fills_.size(); }
    [[nodiscard]] size_t lineCount() const { return lines_.size(); }
    void setFillRecord(size_t index, std::shared_ptr<GPURenderParams> record);
    void setLineRecord(size_t index, std::shared_ptr<GPULineParams> record);
    [[nodiscard]] const std::vector<uint8_t>& commands() const { return commands_; }
    [[nodiscard]] int32_t realisations() const { return realisations_; }
    // The bytes the recording holds, with the shape realised last.
    [[nodiscard]] size_t byteSize() const;

private:
    friend class GPUMorphShapeRecorder;

    std::vector<uint8_t> commands_;
    std::vector<int32_t> coordinates_;
    std::vector<std::shared_ptr<GPURenderParams>> fills_;  // index 0: no style
    std::vector<std::shared_ptr<GPULineParams>> lines_;
    int32_t fillCount_ = 0;
    int32_t lineCount_ = 0;
    bool wideCoords_ = false;
    GPUShapeBuilder builder_;
    std::unique_ptr<GPUShape> realised_;
    float realisedRatio_ = -1.0f;
    int32_t realisations_ = 0;
};

// Records a morph shape source's calls (style selections, and moves, lines and curves with the
// start and end states' points) into a GPUMorphShape.
class GPUMorphShapeRecorder {
public:
    void setWideCoords(bool wide) { wideCoords_ = wide; }
    void begin(int32_t fillCount, int32_t lineCount);
    [[nodiscard]] std::unique_ptr<GPUMorphShape> take();
    void setFill0(int32_t index) { recordStyle(GPUMorphShape::kFill0, index); }
    void setFill1(int32_t index) { recordStyle(GPUMorphShape::kFill1, index); }
    void setLine(int32_t index) { recordStyle(GPUMorphShape::kLine, index); }
    void moveTo(int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    void lineTo(int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    void curveTo(int32_t scx, int32_t scy, int32_t sax, int32_t say, int32_t ecx, int32_t ecy, int32_t eax,
                 int32_t eay);

private:
    void recordStyle(uint8_t command, int32_t index);

    std::unique_ptr<GPUMorphShape> shape_;
    bool wideCoords_ = false;
};

}  // namespace lumio
