#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

namespace lumio::media::testing {

// A folder of its own for a test's files, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumio-media-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Runs the shell command in the folder; true when it succeeded.
    [[nodiscard]] bool run(const std::string& command) const {
        return std::system(("cd '" + path_.string() + "' && " + command).c_str()) == 0;
    }
    [[nodiscard]] std::vector<uint8_t> bytes(const std::string& file) const {
        std::ifstream in(path_ / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // A file of raw native 16-bit samples.
    [[nodiscard]] std::vector<int16_t> samples(const std::string& file) const {
        const std::vector<uint8_t> raw = bytes(file);
        std::vector<int16_t> result(raw.size() / 2);
        std::memcpy(result.data(), raw.data(), result.size() * 2);
        return result;
    }

private:
    std::filesystem::path path_;
};

// Signal to error of a against the reference b, in dB (infinite when equal).
inline double signalToError(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double signal = 0;
    double error = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        signal += double(b[i]) * b[i];
        error += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    }
    return error == 0 ? 1e9 : 10 * std::log10(signal / error);
}

}  // namespace lumio::media::testing
