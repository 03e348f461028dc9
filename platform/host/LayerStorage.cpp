#include "platform/host/LayerStorage.h"

#include "platform/gl/GLDispatch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace host {

std::unique_ptr<LayerStorage> LayerStorage::create(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    GLuint texture = 0;
    lumio::gl().GenTextures(1, &texture);
    lumio::gl().BindTexture(GL_TEXTURE_2D, texture);
    lumio::gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    lumio::gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    lumio::gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint framebuffer = 0;
    lumio::gl().GenFramebuffers(1, &framebuffer);
    lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    lumio::gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (lumio::gl().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        lumio::gl().DeleteFramebuffers(1, &framebuffer);
        lumio::gl().DeleteTextures(1, &texture);
        return nullptr;
    }
    return std::unique_ptr<LayerStorage>(new LayerStorage(width, height, framebuffer, texture));
}

std::unique_ptr<LayerStorage> LayerStorage::createInMemory(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<LayerStorage> layer(new LayerStorage(width, height, 0, 0));
    layer->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0xff);
    return layer;
}

bool LayerStorage::moveToFramebuffer() {
    if (!inMemory()) return true;
    std::unique_ptr<LayerStorage> made = create(width_, height_);
    if (!made) return false;
    // The made layer is left in memory (nothing of its own to delete).
    std::swap(framebuffer_, made->framebuffer_);
    std::swap(texture_, made->texture_);
    topRowFirst_ = false;
    // The memory's rows count from the top, the texture's from the bottom.
    lumio::gl().BindTexture(GL_TEXTURE_2D, texture_);
    lumio::gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int32_t row = 0; row < height_; ++row) {
        lumio::gl().TexSubImage2D(GL_TEXTURE_2D, 0, 0, height_ - 1 - row, width_, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<size_t>(row) * rowBytes);
    }
    return true;
}

LayerStorage::~LayerStorage() {
    if (inMemory()) return;
    lumio::gl().DeleteFramebuffers(1, &framebuffer_);
    lumio::gl().DeleteTextures(1, &texture_);
}

bool LayerStorage::resize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return false;
    if (inMemory()) {
        width_ = width;
        height_ = height;
        pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        clearWhite();
        return true;
    }
    const auto allocate = [this](int32_t w, int32_t h) {
        lumio::gl().BindTexture(GL_TEXTURE_2D, texture_);
        lumio::gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return lumio::gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!allocate(width, height)) {
        (void)allocate(width_, height_);
        return false;
    }
    width_ = width;
    height_ = height;
    // New storage holds whatever memory it got: it starts white, as the window does, until the stage
    // draws over it.
    clearWhite();
    return true;
}

void LayerStorage::bind() const {
    if (inMemory()) return;
    lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    lumio::gl().Viewport(0, 0, width_, height_);
}

void LayerStorage::clearWhite() {
    ++clears_;
    if (inMemory()) {
        std::fill(pixels_.begin(), pixels_.end(), uint8_t{0xff});
        return;
    }
    bind();
    lumio::gl().ClearColor(1, 1, 1, 1);
    lumio::gl().Clear(GL_COLOR_BUFFER_BIT);
}

std::optional<LayerStorage::Placement> LayerStorage::place(int32_t left, int32_t top, int32_t width, int32_t height) const {
    if (width <= 0 || height <= 0) return std::nullopt;
    Placement placed;
    placed.firstColumn = std::max(0, -left);
    placed.columns = std::min(width, width_ - left) - placed.firstColumn;
    placed.bottom = height_ - top - height;
    placed.firstRow = std::max(0, -placed.bottom);
    placed.rows = std::min(height, height_ - placed.bottom) - placed.firstRow;
    if (placed.columns <= 0 || placed.rows <= 0) return std::nullopt;
    return placed;
}

void LayerStorage::write(int32_t left, int32_t top, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    if (!shown_ || width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    const std::optional<Placement> placed = place(left, top, width, height);
    if (!placed) return;
    const int32_t firstColumn = placed->firstColumn;
    const int32_t columns = placed->columns;
    const int32_t bottom = placed->bottom;
    const int32_t firstRow = placed->firstRow;
    const int32_t rows = placed->rows;
    const auto rowStart = [&](int32_t row) {
        return rgba.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(firstColumn)) * 4;
    };
    if (inMemory()) {
        // The memory's rows count from the top: the picture's row k is the layer's row top + height - 1 - k.
        for (int32_t row = firstRow; row < firstRow + rows; ++row) {
            const size_t layerRow = static_cast<size_t>(top + height - 1 - row);
            std::memcpy(pixels_.data() + (layerRow * static_cast<size_t>(width_) + static_cast<size_t>(left + firstColumn)) * 4,
                        rowStart(row), static_cast<size_t>(columns) * 4);
        }
        return;
    }
    lumio::gl().BindTexture(GL_TEXTURE_2D, texture_);
    lumio::gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (topRowFirst_) {
        // The texture holds the layer's top row first: each picture row goes to its mirrored row.
        for (int32_t row = firstRow; row < firstRow + rows; ++row) {
            lumio::gl().TexSubImage2D(GL_TEXTURE_2D, 0, left + firstColumn, height_ - 1 - (bottom + row), columns, 1, GL_RGBA,
                                      GL_UNSIGNED_BYTE, rowStart(row));
        }
        return;
    }
    if (columns == width) {
        lumio::gl().TexSubImage2D(GL_TEXTURE_2D, 0, left + firstColumn, bottom + firstRow, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        rowStart(firstRow));
        return;
    }
    for (int32_t row = firstRow; row < firstRow + rows; ++row) {
        lumio::gl().TexSubImage2D(GL_TEXTURE_2D, 0, left + firstColumn, bottom + row, columns, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        rowStart(row));
    }
}

bool LayerStorage::copyFramebuffer(GLuint source, int32_t left, int32_t top, int32_t width, int32_t height,
                                   bool topRowFirst) {
    if (inMemory()) return false;
    if (!shown_) {
        // The frame still goes to the GPU as a shown one does, drawn while the next one is made.
        lumio::gl().Flush();
        lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, source);
        return true;
    }
    // A picture over the whole layer replaces every row: the layer takes the source's row order, so that
    // the copy moves rows as they are.
    if (left == 0 && top == 0 && width == width_ && height == height_) topRowFirst_ = topRowFirst;
    const std::optional<Placement> placed = place(left, top, width, height);
    if (placed) {
        // The blit copies texel for texel (same size, nearest); the scissor test would cut it, so it is
        // off for the copy and back as it was after.
        GLint scissored = 0;
        lumio::gl().GetIntegerv(GL_SCISSOR_TEST, &scissored);
        if (scissored != 0) lumio::gl().Disable(GL_SCISSOR_TEST);
        lumio::gl().BindFramebuffer(GL_READ_FRAMEBUFFER, source);
        lumio::gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        // The edges of the picture's rows that fit (counted from its bottom) in the source and on the
        // layer, each in its own row order; the copy turns the rows over where the orders differ.
        const int32_t firstRow = placed->firstRow;
        const int32_t endRow = placed->firstRow + placed->rows;
        const auto sourceEdge = [&](int32_t row) { return topRowFirst ? height - row : row; };
        const auto layerEdge = [&](int32_t row) { return topRowFirst_ ? height_ - placed->bottom - row : placed->bottom + row; };
        std::array<int32_t, 4> edges{sourceEdge(firstRow), sourceEdge(endRow), layerEdge(firstRow), layerEdge(endRow)};
        if (edges[0] > edges[1]) edges = {edges[1], edges[0], edges[3], edges[2]};
        const int32_t fromX = placed->firstColumn;
        const int32_t toX = left + fromX;
        lumio::gl().BlitFramebuffer(fromX, edges[0], fromX + placed->columns, edges[1], toX, edges[2], toX + placed->columns,
                                    edges[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (scissored != 0) lumio::gl().Enable(GL_SCISSOR_TEST);
    }
    // The source stays bound for drawing and reading, as a read-back leaves it.
    lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, source);
    return true;
}

void LayerStorage::blackOutside(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    left = std::clamp(left, 0, width_);
    right = std::clamp(right, left, width_);
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    // Enough black for the largest of the four bars.
    const size_t wide = static_cast<size_t>(width_);
    const size_t besideRows = static_cast<size_t>(bottom - top);
    const size_t bytes = 4 * std::max({wide * static_cast<size_t>(top), wide * static_cast<size_t>(height_ - bottom),
                                       besideRows * static_cast<size_t>(left), besideRows * static_cast<size_t>(width_ - right)});
    if (black_.size() < bytes) {
        black_.assign(bytes, 0);
        for (size_t i = 3; i < bytes; i += 4) black_[i] = 0xff;
    }
    // Above and below across the whole width, then beside the rectangle.
    write(0, 0, width_, top, black_);
    write(0, bottom, width_, height_ - bottom, black_);
    write(0, top, left, bottom - top, black_);
    write(right, top, width_ - right, bottom - top, black_);
}

void LayerStorage::present(uint64_t frame, std::initializer_list<FrameSink*> sinks) {
    // The layer is read back only for a frame some sink takes.
    const auto takes = [frame](const FrameSink* sink) { return sink != nullptr && sink->wantsFrame(frame); };
    if (std::none_of(sinks.begin(), sinks.end(), takes)) return;
    if (!inMemory()) readBack();
    for (FrameSink* sink : sinks) {
        if (takes(sink)) sink->writeFrame(frame, width_, height_, pixels_);
    }
}

void LayerStorage::readBack() {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    const size_t rows = static_cast<size_t>(height_);
    pixels_.resize(rowBytes * rows);
    lumio::gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    lumio::gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (topRowFirst_) {
        lumio::gl().ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        return;
    }
    readRows_.resize(rowBytes * rows);
    lumio::gl().ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readRows_.data());
    // The framebuffer's first row is the bottom one: the rows are copied whole into their upright places.
    for (size_t row = 0; row < rows; ++row) {
        std::memcpy(pixels_.data() + row * rowBytes, readRows_.data() + (rows - 1 - row) * rowBytes, rowBytes);
    }
}

}  // namespace host
