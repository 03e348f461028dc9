#include "platform/host/PngFrameSink.h"

#include <png.h>

#include "platform/host/StagedFile.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace host {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors through a long jump; these writes keep no objects with destructors between
// the set-up and the jump target, so the jump skips nothing.
bool writePng(std::FILE* file, int32_t width, int32_t height, const std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeRgbaPng(const std::filesystem::path& path, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    // The picture appears at its path only once it is whole.
    auto staged = StagedFile::create(path);
    if (!staged.file) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(staged.file->temporaryPath().c_str(), "wb"));
    if (!file) return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(rgba.data() + y * static_cast<size_t>(width) * 4);
    }
    if (!writePng(file.get(), width, height, rows)) return false;
    if (std::fclose(file.release()) != 0) return false;
    return staged.file->commit();
}

PngFrameSink::PngFrameSink(std::filesystem::path directory, uint64_t every)
    : directory_(std::move(directory)), every_(every == 0 ? 1 : every) {}

std::filesystem::path PngFrameSink::pathOfFrame(uint64_t frame) const {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    return directory_ / name;
}

void PngFrameSink::writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    if (frame % every_ != 0) return;
    std::error_code ignored;
    std::filesystem::create_directories(directory_, ignored);
    const auto path = pathOfFrame(frame);
    if (!writeRgbaPng(path, width, height, rgba) && !firstError_) firstError_ = "cannot write " + path.string();
}

}  // namespace host
