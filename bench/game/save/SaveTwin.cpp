// The C++ twin of save_bench.ls: the same three save texts (31 levels, 7 achievements, 200 state
// keys) built from maps and written, COUNT times, as the three slot files and the three key files
// (each under a temporary name, then renamed), in a folder of its own; prints the microseconds of one
// save (the mean).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Section = std::vector<std::pair<std::string, std::string>>;

std::string serialize(const Section& section) {
    std::string text;
    for (const auto& [key, value] : section) {
        if (!text.empty()) text += ';';
        text += key;
        text += ':';
        text += value;
    }
    return text;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const int saves = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "save_twin";
    std::filesystem::create_directories(folder / "slots");
    std::filesystem::create_directories(folder / "keys");
    Section level{{"highest_unlocked", "1"}, {"at_level", "1"}, {"time", "0"}, {"1c", "1"}};
    for (int n = 2; n <= 31; ++n) level.emplace_back(std::to_string(n) + "c", "0");
    Section achievements;
    for (int n = 1; n <= 7; ++n) achievements.emplace_back("ach" + std::to_string(n), "0");
    Section state;
    for (int k = 0; k < 200; ++k) state.emplace_back("stateObject" + std::to_string(k), std::to_string(k * 100));
    const std::pair<const Section*, const char*> slots[] = {{&state, "autosave"}, {&achievements, "achi"}, {&level, "level"}};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < saves; ++i) {
        std::map<std::string, std::string> cloud;
        for (const auto& [section, name] : slots) {
            const std::string text = serialize(*section);
            writeFile(folder / "slots" / (std::string(name) + ".sav"), text);
            cloud[name] = text;
        }
        for (const auto& [name, text] : cloud) {
            const std::filesystem::path staged = folder / "keys" / ("." + name + ".tmp");
            writeFile(staged, text);
            std::filesystem::rename(staged, folder / "keys" / name);
        }
    }
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("twin %d %.1f\n", saves, saves > 0 ? micros / saves : 0.0);
    return 0;
}
