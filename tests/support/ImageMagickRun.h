#pragma once

// ImageMagick as an independent oracle of pictures: raw images of one pixel format ("gray", "rgba",
// "bgra"; 8 bits a channel, top row first) written to temporary files and handed to its programs.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace lumio::test {

struct RawImage {
    std::vector<uint8_t> bytes;
    int32_t width, height;
};

// The images written to temporary files for one command, removed with the object; arguments() reads
// each as "-size WxH FORMAT:FILE".
class RawImageFiles {
public:
    RawImageFiles(const std::vector<RawImage>& images, const std::string& format) : format_(format), id_(nextId()) {
        for (const RawImage& image : images) {
            files_.push_back(path("in" + std::to_string(files_.size())));
            std::ofstream(files_.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(image.bytes.data()),
                       static_cast<std::streamsize>(image.bytes.size()));
            arguments_ += " -size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " " + format +
                          ":" + files_.back().string();
        }
    }
    ~RawImageFiles() {
        for (const auto& file : files_) std::filesystem::remove(file);
    }
    RawImageFiles(const RawImageFiles&) = delete;
    RawImageFiles& operator=(const RawImageFiles&) = delete;

    [[nodiscard]] const std::string& arguments() const { return arguments_; }
    // A temporary file of this object's, of its format, named by role (removed with the object).
    [[nodiscard]] std::filesystem::path output(const std::string& role) {
        files_.push_back(path(role));
        return files_.back();
    }

private:
    [[nodiscard]] std::filesystem::path path(const std::string& role) const {
        return std::filesystem::temp_directory_path() / ("lumio_imagemagick_" + std::to_string(::getpid()) + "_" +
                                                         std::to_string(id_) + "_" + role + "." + format_);
    }
    static int nextId() {
        static int last = 0;
        return ++last;
    }

    std::string format_;
    int id_;
    std::vector<std::filesystem::path> files_;
    std::string arguments_;
};

// ImageMagick's convert run on the inputs, then the operation: the output's bytes in the same
// format, or empty without ImageMagick.
inline std::vector<uint8_t> runImageMagick(const std::vector<RawImage>& inputs, const std::string& format,
                                           const std::string& operation) {
    RawImageFiles files(inputs, format);
    const std::filesystem::path out = files.output("out");
    const std::string command = "convert -depth 8" + files.arguments() + " " + operation + " -depth 8 " + format + ":" +
                                out.string() + " 2>/dev/null";
    std::vector<uint8_t> result;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(out, std::ios::binary);
        result.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return result;
}

// The PSNR (dB) of two images by ImageMagick's compare, over every channel; infinity for equal
// images, none without ImageMagick.
inline std::optional<double> imageMagickPsnr(const RawImage& a, const RawImage& b, const std::string& format) {
    RawImageFiles files({a, b}, format);
    FILE* pipe = popen(("compare -metric PSNR -depth 8" + files.arguments() + " null: 2>&1").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // compare exits with 1 when the images differ, 2 when it fails.
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    if (output.rfind("inf", 0) == 0) return INFINITY;
    return std::atof(output.c_str());
}

// ImageMagick's PSNR of two pictures of 32-bit ARGB words, as surfaces and cairo's ARGB32 images keep
// them (in memory the bytes blue, green, red, alpha); none without ImageMagick or when either
// picture is not width by height words.
inline std::optional<double> imageMagickPsnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                             int32_t width, int32_t height) {
    const size_t words = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    if (a.size() != words || b.size() != words) return std::nullopt;
    const auto image = [width, height](const std::vector<uint32_t>& words) {
        RawImage raw{std::vector<uint8_t>(words.size() * 4), width, height};
        std::memcpy(raw.bytes.data(), words.data(), raw.bytes.size());
        return raw;
    };
    return imageMagickPsnr(image(a), image(b), "bgra");
}

// A picture test's verdict: ImageMagick's PSNR of ours against the reference is at least minPsnr
// (a failure, saying the figure, when it is lower or compare did not run).
inline ::testing::AssertionResult psnrAtLeast(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& reference,
                                              int32_t width, int32_t height, double minPsnr) {
    const std::optional<double> psnr = imageMagickPsnr(ours, reference, width, height);
    if (!psnr) return ::testing::AssertionFailure() << "ImageMagick's compare did not run (or a picture is not " << width << " by " << height << ")";
    if (*psnr < minPsnr) return ::testing::AssertionFailure() << "PSNR " << *psnr << " below " << minPsnr;
    return ::testing::AssertionSuccess() << "PSNR " << *psnr;
}

}  // namespace lumio::test
