/*
 * Keeps a morph shape as a byte stream of commands beside a separate array of coordinates, and
 * turns the two into an ordinary shape for a given ratio. The recorder fills both arrays between
 * begin and take. Realising replays them through the shape builder, blending each point, then
 * attaches the style records. The last result is kept until the ratio or a style record changes.
 */
#include "render/gpu/tess/GPUMorphShape.h"

#include <algorithm>

namespace lumio {

// Replaces a shape that was not yet taken. The wide-coordinate setting is copied here, so it must
// be set before this call. Each style array gets one slot more than its count, since index 0 means
// no style; a negative count still leaves that slot.
void GPUMorphShapeRecorder::begin(int32_t fillCount, int32_t lineCount) {
    shape_ = std::make_unique<GPUMorphShape>();
    shape_->fillCount_ = fillCount;
    shape_->lineCount_ = lineCount;
    shape_->wideCoords_ = wideCoords_;
    shape_->fills_.resize(static_cast<size_t>(std::max(fillCount, 0)) + 1);
    shape_->lines_.resize(static_cast<size_t>(std::max(lineCount, 0)) + 1);
}

// Leaves the recorder empty, so recording calls do nothing until the next begin.
std::unique_ptr<GPUMorphShape> GPUMorphShapeRecorder::take() { return std::move(shape_); }

// Style indices go into the command stream itself, not the coordinate array. Index 300 for kFill0
// (3) is stored as 6, 44, 1, 0, 0; a negative index also takes this longer form.
void GPUMorphShapeRecorder::recordStyle(uint8_t command, int32_t index) {
    if (!shape_) return;
    auto& bytes = shape_->commands_;
    if (index >= 0 && index < 256) {
        bytes.push_back(command);
        bytes.push_back(static_cast<uint8_t>(index));
        return;
    }
    // Larger indices: the four-byte form, little-endian.
    bytes.push_back(static_cast<uint8_t>(command + 3));
    const auto u = static_cast<uint32_t>(index);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
}

void GPUMorphShapeRecorder::moveTo(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    if (!shape_) return;
    shape_->commands_.push_back(GPUMorphShape::kMoveTo);
    shape_->coordinates_.insert(shape_->coordinates_.end(), {sx, sy, ex, ey});
}

void GPUMorphShapeRecorder::lineTo(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    if (!shape_) return;
    shape_->commands_.push_back(GPUMorphShape::kLineTo);
    shape_->coordinates_.insert(shape_->coordinates_.end(), {sx, sy, ex, ey});
}

void GPUMorphShapeRecorder::curveTo(int32_t scx, int32_t scy, int32_t sax, int32_t say, int32_t ecx, int32_t ecy,
                                    int32_t eax, int32_t eay) {
    if (!shape_) return;
    shape_->commands_.push_back(GPUMorphShape::kCurveTo);
    // Both points of the start state come first, then both of the end state, so matching values
    // lie four apart, against two apart for moves and lines.
    shape_->coordinates_.insert(shape_->coordinates_.end(), {scx, scy, sax, say, ecx, ecy, eax, eay});
}

void GPUMorphShape::setFillRecord(size_t index, std::shared_ptr<GPURenderParams> record) {
    // An index equal to the size appends one slot; a larger one is ignored.
    if (index == fills_.size()) fills_.push_back(nullptr);
    if (index < fills_.size()) fills_[index] = std::move(record);
    // Ratios run from 0 to 1, so -1 matches none and the next realise rebuilds with the new
    // record.
    realisedRatio_ = -1.0f;
}

void GPUMorphShape::setLineRecord(size_t index, std::shared_ptr<GPULineParams> record) {
    if (index == lines_.size()) lines_.push_back(nullptr);
    if (index < lines_.size()) lines_[index] = std::move(record);
    realisedRatio_ = -1.0f;
}

// The returned shape stays owned here and is destroyed by the next rebuild, so callers must not
// keep the pointer.
GPUShape* GPUMorphShape::realise(float ratio) {
    if (realised_ && ratio == realisedRatio_) return realised_.get();
    realised_.reset();
    // Every coordinate between its start and end state at the ratio.
    auto at = [ratio](int32_t start, int32_t end) {
        // The cast drops the fraction towards zero: from 10 to 7 at ratio 0.5 the step of -1.5
        // becomes -1, giving 9.
        return start + static_cast<int32_t>(ratio * static_cast<float>(end - start));
    };
    builder_.setWideCoords(wideCoords_);
    builder_.begin(fillCount_, lineCount_);
    size_t c = 0;
    size_t i = 0;
    const auto& v = coordinates_;
    while (i < commands_.size()) {
        const uint8_t command = commands_[i++];
        // Relies on the move, line and curve commands having the lowest values.
        if (command <= kCurveTo) {
            const size_t need = command == kCurveTo ? 8 : 4;
            // A stream that ends early stops the replay, and what was fed so far is still built.
            if (c + need > v.size()) break;
            if (command == kMoveTo) builder_.moveTo(at(v[c], v[c + 2]), at(v[c + 1], v[c + 3]));
            if (command == kLineTo) builder_.lineTo(at(v[c], v[c + 2]), at(v[c + 1], v[c + 3]));
            if (command == kCurveTo) {
                builder_.curveTo(at(v[c], v[c + 4]), at(v[c + 1], v[c + 5]), at(v[c + 2], v[c + 6]),
                                 at(v[c + 3], v[c + 7]));
            }
            c += need;
            continue;
        }
        int32_t index = 0;
        uint8_t kind = command;
        if (command >= kWideFill0) {
            if (i + 4 > commands_.size()) break;
            index = static_cast<int32_t>(uint32_t{commands_[i]} | uint32_t{commands_[i + 1]} << 8 |
                                         uint32_t{commands_[i + 2]} << 16 | uint32_t{commands_[i + 3]} << 24);
            i += 4;
            kind = static_cast<uint8_t>(command - 3);
        } else {
            if (i >= commands_.size()) break;
            index = commands_[i++];
        }
        if (kind == kFill0) builder_.setFill0(index, true);
        if (kind == kFill1) builder_.setFill1(index, true);
        if (kind == kLine) builder_.setLine(index);
    }
    realised_ = builder_.finish();
    // With no shape kept, the next call tries again even at the same ratio.
    if (!realised_) return nullptr;
    for (size_t f = 1; f < fills_.size(); ++f) {
        if (fills_[f]) fills_[f]->setRatio(ratio);
        realised_->setFillRecord(f, fills_[f]);
    }
    for (size_t l = 1; l < lines_.size(); ++l) {
        // The ratio is set before the hand-over because GPUShape::setLineRecord reads the width at
        // once for its stroke radius. Ascending order matters too, as that method grows its array
        // by one slot at most.
        if (lines_[l]) lines_[l]->setRatio(ratio);
        realised_->setLineRecord(l, lines_[l]);
    }
    realisedRatio_ = ratio;
    ++realisations_;
    return realised_.get();
}

// Style records are left out of the sum.
size_t GPUMorphShape::byteSize() const {
    return sizeof(GPUMorphShape) + commands_.size() + coordinates_.size() * sizeof(int32_t) +
           (realised_ ? realised_->byteSize() : 0);
}

bool GPUMorphShape::draw(IGPURenderInterface& renderer, const GPURenderRecord& record, const GPUScale9Record* scale9,
                         float ratio) {
    GPUShape* shape = realise(ratio);
    return shape != nullptr && shape->draw(renderer, record, scale9);
}

}  // namespace lumio
