/*
 * Keeps one player's sign-in state and achievements behind a single mutex, with the achievements
 * held in a text file instead of memory. The outcome of a sign-in is fixed when the account is
 * opened, and signing in only turns it into the authenticated flag. Reading and reporting share
 * one parser that runs under the caller's lock, and a report reads the whole list, changes one
 * entry and replaces the file.
 */
#include "platform/host/GamePlayerAccount.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/files/StagedFile.h"

namespace host {

GamePlayerAccount& GamePlayerAccount::standard() {
    static GamePlayerAccount account;
    return account;
}

std::optional<GamePlayerAccount::SignIn> GamePlayerAccount::signInNamed(std::string_view name) {
    const auto* found = std::find(std::begin(kSignInNames), std::end(kSignInNames), name);
    if (found == std::end(kSignInNames)) return std::nullopt;
    // The position in the name table becomes the enum value, so both must keep the same order:
    // "failing" is at index 2, which is SignIn::Failing.
    return static_cast<SignIn>(found - std::begin(kSignInNames));
}

void GamePlayerAccount::open(SignIn signIn, std::filesystem::path achievementsFile) {
    const std::lock_guard lock(mutex_);
    signIn_ = signIn;
    authenticated_ = false;
    achievementsFile_ = std::move(achievementsFile);
}

bool GamePlayerAccount::signIn(std::string* error) {
    const std::lock_guard lock(mutex_);
    authenticated_ = signIn_ == SignIn::SignedIn;
    // The text is set only for a failing sign-in; a signed-out player also gets false, but `error`
    // stays untouched.
    if (signIn_ == SignIn::Failing && error != nullptr) *error = kSignInError;
    return authenticated_;
}

bool GamePlayerAccount::authenticated() const {
    const std::lock_guard lock(mutex_);
    return authenticated_;
}

// The caller must hold mutex_, which is not recursive, so this method cannot lock it again.
std::optional<std::vector<GamePlayerAccount::Achievement>> GamePlayerAccount::readLocked() const {
    std::vector<Achievement> list;
    if (achievementsFile_.empty()) return std::nullopt;
    std::error_code missing;
    // No file yet means an empty list, not a failure, so the first report can create it.
    if (!std::filesystem::exists(achievementsFile_, missing)) return list;
    std::ifstream file(achievementsFile_, std::ios::binary);
    if (!file) return std::nullopt;
    std::string line;
    while (std::getline(file, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        double percent = 0;
        const auto [end, failure] = std::from_chars(line.data(), line.data() + tab, percent);
        // The number must fill everything before the tab: "50\tfirst" gives 50 for "first", while
        // "50x\tfirst" is skipped.
        if (failure != std::errc() || end != line.data() + tab) continue;
        // A file written by hand may name an achievement twice: its last line holds.
        std::string identifier = line.substr(tab + 1);
        auto known = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.identifier == identifier; });
        if (known != list.end()) known->percentComplete = percent;
        else list.push_back({std::move(identifier), percent});
    }
    return list;
}

std::optional<std::vector<GamePlayerAccount::Achievement>> GamePlayerAccount::achievements() const {
    const std::lock_guard lock(mutex_);
    return readLocked();
}

bool GamePlayerAccount::reportAchievement(std::string_view identifier, double percentComplete) {
    // A line holds one identifier: line breaks and tabs cannot be recorded.
    if (identifier.find_first_of("\t\r\n") != std::string_view::npos) return false;
    // The lock spans both reading and replacing the file, so two concurrent reports cannot lose
    // each other's entry.
    const std::lock_guard lock(mutex_);
    std::optional<std::vector<Achievement>> list = readLocked();
    if (!list) return false;
    auto known = std::find_if(list->begin(), list->end(), [&](const Achievement& a) { return a.identifier == identifier; });
    if (known != list->end()) known->percentComplete = percentComplete;
    else list->push_back({std::string(identifier), percentComplete});
    std::error_code error;
    std::filesystem::create_directories(achievementsFile_.parent_path(), error);
    auto staged = platform::StagedFile::create(achievementsFile_);
    if (!staged.file) return false;
    {
        std::ofstream out(staged.file->temporaryPath(), std::ios::binary | std::ios::trunc);
        for (const Achievement& a : *list) {
            // The shortest exact form of a double takes at most 24 characters, so 32 are enough.
            char number[32];
            const auto written = std::to_chars(number, number + sizeof number, a.percentComplete);
            out.write(number, written.ptr - number);
            out << '\t' << a.identifier << '\n';
        }
        if (!out.good()) return false;
    }
    return staged.file->commit();
}

}  // namespace host
