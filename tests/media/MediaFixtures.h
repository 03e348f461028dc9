#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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
    void write(const std::string& file, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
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

// An FLV file of tags of one type (8 audio, 9 video), each body from its tag header byte, the n-th
// at n * msApart milliseconds.
inline std::vector<uint8_t> flvFile(uint8_t tagType, const std::vector<std::vector<uint8_t>>& bodies,
                                    uint32_t msApart) {
    const uint8_t streams = tagType == 8 ? 4 : 1;
    std::vector<uint8_t> file = {'F', 'L', 'V', 1, streams, 0, 0, 0, 9, 0, 0, 0, 0};
    auto put = [&file](uint32_t value, int32_t bytes) {
        for (int32_t i = bytes - 1; i >= 0; --i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    uint32_t time = 0;
    for (const std::vector<uint8_t>& body : bodies) {
        const uint32_t size = static_cast<uint32_t>(body.size());
        file.push_back(tagType);
        put(size, 3);
        put(time & 0xFFFFFF, 3);
        file.push_back(static_cast<uint8_t>(time >> 24));
        put(0, 3);
        file.insert(file.end(), body.begin(), body.end());
        put(size + 11, 4);
        time += msApart;
    }
    return file;
}

// The video tag bodies of an FLV file's bytes, in order (each from its tag header byte).
inline std::vector<std::vector<uint8_t>> flvVideoTagBodies(const std::vector<uint8_t>& file) {
    std::vector<std::vector<uint8_t>> bodies;
    if (file.size() < 9) return bodies;
    size_t at = (size_t(file[5]) << 24 | size_t(file[6]) << 16 | size_t(file[7]) << 8 | file[8]) + 4;
    while (at + 11 <= file.size()) {
        const uint8_t type = file[at];
        const size_t size = size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        const size_t body = at + 11;
        if (body + size > file.size()) break;
        if (type == 9) bodies.emplace_back(file.begin() + body, file.begin() + body + size);
        at = body + size + 4;
    }
    return bodies;
}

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

// Dominant frequency of each channel of raw 16-bit files, by numpy's FFT (parabolic peak), with the
// system Python that has the Debian numpy package: one list per file, in order. The files are read
// by one Python run, whose start (numpy's import) costs more than the transforms.
inline std::vector<std::vector<double>> dominantFrequencies(const ScratchFolder& folder,
                                                            const std::vector<std::string>& files, int32_t rate,
                                                            int32_t channels) {
    std::string names;
    for (const std::string& file : files) names += "'" + file + "', ";
    const bool ran = folder.run(
        "/usr/bin/python3 -c \"import numpy as np\n"
        "for f in [" +
        names +
        "]:\n"
        "    d = np.fromfile(f, dtype='<i2').astype(float).reshape(-1, " +
        std::to_string(channels) +
        ")\n"
        "    found = []\n"
        "    for c in range(d.shape[1]):\n"
        "        x = d[:, c] * np.hanning(len(d))\n"
        "        m = np.abs(np.fft.rfft(x))\n"
        "        k = int(np.argmax(m[1:-1])) + 1\n"
        "        a, b, g = np.log(m[k - 1] + 1e-9), np.log(m[k] + 1e-9), np.log(m[k + 1] + 1e-9)\n"
        "        found.append(repr((k + 0.5 * (a - g) / (a - 2 * b + g)) * " +
        std::to_string(rate) +
        " / len(d)))\n"
        "    print(' '.join(found))\n"
        "\" > freq.txt");
    std::vector<std::vector<double>> result(files.size());
    if (!ran) return result;
    std::ifstream in(folder.path() / "freq.txt");
    std::string line;
    for (std::vector<double>& found : result) {
        if (!std::getline(in, line)) break;
        std::istringstream values(line);
        for (double value = 0; values >> value;) found.push_back(value);
    }
    return result;
}

}  // namespace lumio::media::testing
