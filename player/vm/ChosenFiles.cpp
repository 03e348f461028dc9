#include "player/vm/ChosenFiles.h"

#include <mutex>
#include <set>

namespace lumio {

namespace {

// Players of several threads (workers) may choose files.
std::mutex chosenLock;

std::set<std::string>& chosenPaths() {
    static std::set<std::string> paths;
    return paths;
}

}  // namespace

void noteChosenFile(const std::string& path) {
    const std::lock_guard<std::mutex> hold(chosenLock);
    chosenPaths().insert(path);
}

bool wasChosenByUser(const std::string& path) {
    const std::lock_guard<std::mutex> hold(chosenLock);
    return chosenPaths().contains(path);
}

}  // namespace lumio
