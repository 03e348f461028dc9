#include "api/net/ChosenFiles.h"

#include <cmath>
#include <mutex>
#include <random>
#include <unordered_map>

namespace lumio {

namespace {

// Handles fit the 53 bits of a script Number exactly.
constexpr uint64_t kHandleMask = (uint64_t{1} << 53) - 1;

// Every player thread of the process (a worker's among them) reaches the table, though only the root
// player's content opens the dialog.
struct ChosenFileTable {
    std::mutex lock;
    std::mt19937_64 random{std::random_device{}()};
    std::unordered_map<uint64_t, std::filesystem::path> paths;
};

ChosenFileTable& table() {
    static ChosenFileTable chosen;
    return chosen;
}

}  // namespace

uint64_t noteChosenFile(std::filesystem::path path) {
    ChosenFileTable& chosen = table();
    const std::lock_guard<std::mutex> hold(chosen.lock);
    uint64_t handle = 0;
    while (handle == 0 || chosen.paths.contains(handle)) handle = chosen.random() & kHandleMask;
    chosen.paths.emplace(handle, std::move(path));
    return handle;
}

std::optional<uint64_t> chosenFileHandle(double handle) {
    // Handles are whole numbers from 1 to the mask; no other Number names a file.
    const bool isHandle = handle >= 1 && handle <= static_cast<double>(kHandleMask) && handle == std::floor(handle);
    if (!isHandle) return std::nullopt;
    return static_cast<uint64_t>(handle);
}

std::optional<std::filesystem::path> chosenFile(double handle) {
    const std::optional<uint64_t> key = chosenFileHandle(handle);
    if (!key) return std::nullopt;
    ChosenFileTable& chosen = table();
    const std::lock_guard<std::mutex> hold(chosen.lock);
    const auto found = chosen.paths.find(*key);
    if (found == chosen.paths.end()) return std::nullopt;
    return found->second;
}

void dropChosenFile(uint64_t handle) {
    ChosenFileTable& chosen = table();
    const std::lock_guard<std::mutex> hold(chosen.lock);
    chosen.paths.erase(handle);
}

}  // namespace lumio
