#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace shelltest {

// A fresh directory under the system's temporary directory, removed with the object.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("lumio-shell-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a command through the shell and answers its standard output; the exit status goes to status.
inline std::string commandOutput(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) != 0) output.append(buffer, read);
    const int result = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return output;
}

// Runs a Python 3 program given as text; answers its standard output.
inline std::string runPython(const std::filesystem::path& scratch, const std::string& program, int* status = nullptr) {
    const auto file = scratch / "program.py";
    std::ofstream(file) << program;
    return commandOutput("python3 '" + file.string() + "' 2>&1", status);
}

// The smallest playable movie: an uncompressed file header, an empty frame rectangle, the rate, one
// frame that shows nothing (on the background colour, 0xRRGGBB, when one is given), and the end.
inline std::string minimalMovie(uint8_t framesPerSecond = 24, std::optional<uint32_t> background = std::nullopt) {
    std::string bytes = {
        'F', 'W', 'S', 33,                 // signature, file version 33
        0, 0, 0, 0,                        // the file's length, set below
        0x00,                              // frame rectangle: 0 bits per field, padded
        0, static_cast<char>(framesPerSecond),  // rate, 8.8 fixed point
        1, 0,                              // one frame
        0x44, 0x11, 0x08, 0, 0, 0,         // FileAttributes (code 69, 4 bytes): version-3 script content
    };
    if (background) {
        // SetBackgroundColor (code 9, 3 bytes): red, green, blue.
        bytes += {0x43, 0x02, static_cast<char>(*background >> 16), static_cast<char>(*background >> 8),
                  static_cast<char>(*background)};
    }
    bytes += {0x40, 0x00,                  // ShowFrame (code 1, no body)
              0x00, 0x00};                 // End
    bytes[4] = static_cast<char>(bytes.size());
    return bytes;
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace shelltest
