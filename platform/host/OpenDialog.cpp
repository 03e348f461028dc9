/*
 * Picks files from a folder named in the environment in place of asking a user, and filters them
 * by wildcard patterns. openDialog hands out one shared dialog. Its chooseOpenFiles lists the
 * folder afresh on each call and puts every regular file's name through matchesFilePattern, which
 * cuts a filter into single patterns for matchesPattern. Nothing is kept between calls.
 */
#include "platform/host/OpenDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

namespace host {

namespace {

// Patterns are separated by ";" and by control characters (a line break among them).
bool isPatternSeparator(char c) { return c == ';' || static_cast<unsigned char>(c) < 0x20; }

bool sameLetter(char a, char b) {
    // tolower takes only unsigned char values or EOF, so a byte above 0x7F must be cast before it
    // gets there.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// One pattern against a whole name, "*" matching any run: the last star's position is retried one
// character further on each mismatch.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // For "a.b.png" against "*.png" the star first takes nothing, then "a", then "a.", then "a.b",
    // where ".png" fits the rest and both indexes reach their ends.
    std::size_t at = 0;
    std::size_t in = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (at < name.size()) {
        if (in < pattern.size() && pattern[in] == '*') {
            star = in++;
            resume = at;
        } else if (in < pattern.size() && sameLetter(pattern[in], name[at])) {
            ++in;
            ++at;
        } else if (star != std::string_view::npos) {
            in = star + 1;
            at = ++resume;
        } else {
            return false;
        }
    }
    while (in < pattern.size() && pattern[in] == '*') ++in;
    return in == pattern.size();
}

}  // namespace

bool matchesFilePattern(std::string_view name, std::string_view patterns) {
    while (true) {
        const auto separator = std::find_if(patterns.begin(), patterns.end(), isPatternSeparator);
        const auto end = separator == patterns.end() ? std::string_view::npos
                                                     : static_cast<std::size_t>(separator - patterns.begin());
        std::string_view pattern = patterns.substr(0, end);
        while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
        // Blank pieces are skipped, so the trailing separator of "*.txt;" adds no pattern that an
        // empty name would match.
        if (!pattern.empty() && matchesPattern(name, pattern)) return true;
        if (end == std::string_view::npos) return false;
        patterns.remove_prefix(end + 1);
    }
}

std::vector<std::filesystem::path> HeadlessOpenDialog::chooseOpenFiles(bool several,
                                                                       const std::vector<std::string>& patterns) {
    std::vector<std::filesystem::path> chosen;
    const char* folder = std::getenv("LUMIO_OPEN_DIALOG_FOLDER");
    std::error_code error;
    if (folder == nullptr || *folder == 0 || !std::filesystem::is_directory(folder, error)) return chosen;
    // The error forms throughout: a folder that changes while it is listed ends the listing, no more.
    for (std::filesystem::directory_iterator entries(folder, error), last; !error && entries != last;
         entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        if (!entry.is_regular_file(error)) {
            // An entry whose type cannot be read is passed over; an error left set here would end
            // the whole listing at the loop's test.
            error.clear();
            continue;
        }
        const std::string name = entry.path().filename().string();
        const bool offered = patterns.empty() ||
                             std::any_of(patterns.begin(), patterns.end(),
                                         [&](const std::string& filter) { return matchesFilePattern(name, filter); });
        if (offered) chosen.push_back(entry.path());
    }
    // Directory order is unspecified, so the sort must come before the cut to one file for the
    // choice to be repeatable.
    std::sort(chosen.begin(), chosen.end());
    if (!several && chosen.size() > 1) chosen.resize(1);
    return chosen;
}

OpenDialog& openDialog() {
    static HeadlessOpenDialog headless;
    return headless;
}

}  // namespace host
