// The JPEG and JPEG XR encoders of BitmapData.encode: their files decoded by independent tools (djpeg;
// JxrDecApp, the decoder that comes with the codec library, since no decoder independent of it
// exists) match the source pixels within a PSNR bound measured by ImageMagick's compare.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/bitmap/JpegEncoder.h"
#include "render/bitmap/JpegXrEncoder.h"
#include "tests/render/bitmap/SurfaceTestSupport.h"

namespace lumio {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 40, kHeight = 24;

// A smooth opaque picture: gradients in each channel.
std::vector<uint32_t> gradientWords() {
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            words.push_back(0xFF000000u | (static_cast<uint32_t>(x * 6) << 16) | (static_cast<uint32_t>(y * 10) << 8) |
                            static_cast<uint32_t>(255 - x * 3));
        }
    }
    return words;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The words of a rectangle as a binary PPM (RGB).
void writePpm(const fs::path& path, const std::vector<uint32_t>& words, const SRECT& rect) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << rect.xmax - rect.xmin << " " << rect.ymax - rect.ymin << "\n255\n";
    for (int32_t y = rect.ymin; y < rect.ymax; ++y) {
        for (int32_t x = rect.xmin; x < rect.xmax; ++x) {
            const uint32_t word = words[static_cast<size_t>(y) * kWidth + x];
            const char rgb[3] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8), static_cast<char>(word)};
            out.write(rgb, 3);
        }
    }
}

// Runs a command; its standard output and error, and whether it exited with 0 (or 1: compare's
// exit status when the pictures differ).
std::string run(const std::string& command, bool& succeeded) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    if (pipe == nullptr) return output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    succeeded = status == 0 || (command.rfind("compare", 0) == 0 && WEXITSTATUS(status) == 1);
    return output;
}

// The PSNR (dB) of two pictures; infinity when they are identical.
double psnr(const fs::path& a, const fs::path& b) {
    bool succeeded = false;
    const std::string output = run("compare -metric PSNR " + a.string() + " " + b.string() + " null:", succeeded);
    EXPECT_TRUE(succeeded) << output;
    return output.find("inf") != std::string::npos ? INFINITY : std::atof(output.c_str());
}

class ImageEncodersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lumio_encoders_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(ImageEncodersTest, JpegDecodesWithDjpegCloseToTheSource) {
    const std::vector<uint32_t> words = gradientWords();
    auto surface = bitmaptest::surfaceWithWords(kWidth, kHeight, 1, words);
    const SRECT rect{3, 35, 2, 22};
    std::vector<uint8_t> file;
    ASSERT_TRUE(encodeJpeg(*surface, rect, 90, file));
    writeFile(folder_ / "a.jpg", file);
    writePpm(folder_ / "source.ppm", words, rect);
    bool decoded = false;
    const std::string output =
        run("djpeg -pnm -outfile " + (folder_ / "a.ppm").string() + " " + (folder_ / "a.jpg").string(), decoded);
    ASSERT_TRUE(decoded) << output;
    EXPECT_GT(psnr(folder_ / "source.ppm", folder_ / "a.ppm"), 35.0);
    // Quality 0 still makes a file; a surface past the JPEG size limit does not.
    EXPECT_TRUE(encodeJpeg(*surface, rect, 0, file));
    auto wide = MemoryBitmapSurface::create(65501, 1, 1);
    EXPECT_FALSE(encodeJpeg(*wide, SRECT{0, 4, 0, 1}, 80, file));
    EXPECT_TRUE(file.empty());
}

TEST_F(ImageEncodersTest, JpegXrDecodesWithJxrDecAppLosslessOrCloseToTheSource) {
    const std::vector<uint32_t> words = gradientWords();
    auto surface = bitmaptest::surfaceWithWords(kWidth, kHeight, 1, words);
    const SRECT rect{0, kWidth, 0, kHeight};
    writePpm(folder_ / "source.ppm", words, rect);
    struct Case {
        int32_t quantization, colorFormat;
        double leastPsnr;
    };
    const Case cases[] = {{0, 3, INFINITY}, {20, 3, 35.0}, {20, 1, 30.0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> file;
        ASSERT_TRUE(encodeJpegXr(*surface, rect, c.quantization, c.colorFormat, 0, file)) << c.quantization;
        writeFile(folder_ / "a.jxr", file);
        fs::remove(folder_ / "a.pnm");
        bool decoded = false;
        const std::string output =
            run("JxrDecApp -i " + (folder_ / "a.jxr").string() + " -o " + (folder_ / "a.pnm").string(), decoded);
        ASSERT_TRUE(decoded && fs::exists(folder_ / "a.pnm")) << output;
        EXPECT_GE(psnr(folder_ / "source.ppm", folder_ / "a.pnm"), c.leastPsnr)
            << c.quantization << " " << c.colorFormat;
    }
    std::vector<uint8_t> file;
    EXPECT_FALSE(encodeJpegXr(*surface, rect, 20, 3, 16, file));
    // A transparent surface keeps its alpha plane and ignores trimFlexBits.
    auto transparent = bitmaptest::surfaceWithWords(kWidth, kHeight, 2, words);
    EXPECT_TRUE(encodeJpegXr(*transparent, SRECT{1, 9, 1, 9}, 10, 2, 200, file));
    EXPECT_FALSE(file.empty());
}

}  // namespace
}  // namespace lumio
