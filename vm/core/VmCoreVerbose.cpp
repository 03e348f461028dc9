// The verbose option: its flag words and the method filter rules that limit per-method output.

#include <array>
#include <utility>

#include "platform/gc/GCHeap.h"
#include "vm/core/MethodFilter.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The words that select a flag bit.
constexpr std::array<std::pair<std::string_view, uint32_t>, 6> kVerboseWords = {{
    {"parse", VmCore::kVerboseParse},
    {"verify", VmCore::kVerboseVerify},
    {"interp", VmCore::kVerboseInterp},
    {"traits", VmCore::kVerboseTraits},
    {"builtins", VmCore::kVerboseBuiltins},
    {"execpolicy", VmCore::kVerboseExecPolicy},
}};

// The words that switch on a report of the heap instead; false for any other word.
bool switchHeapReport(std::string_view word) {
    pelgc::GCHeap* heap = pelgc::GCHeap::instance();
    bool pelgc::GCHeapSettings::*setting = nullptr;
    if (word == "memstats") {
        setting = &pelgc::GCHeapSettings::memoryStatistics;
    } else if (word == "sweep") {
        setting = &pelgc::GCHeapSettings::sweepStatistics;
    } else if (word == "occupancy") {
        setting = &pelgc::GCHeapSettings::verboseLog;
    } else {
        return false;
    }
    if (heap != nullptr) heap->settings().*setting = true;
    return true;
}

// A word ends at a comma or at any character below space.
bool endsWord(char c) { return c == ',' || static_cast<unsigned char>(c) < ' '; }

}  // namespace

uint32_t VmCore::parseVerboseFlags(std::string_view text, std::string& ruleText) {
    uint32_t flags = 0;
    std::size_t cursor = 0;
    while (cursor < text.size()) {
        const std::size_t start = cursor;
        while (cursor < text.size() && !endsWord(text[cursor])) ++cursor;
        const std::string_view word = text.substr(start, cursor - start);
        ++cursor;
        if (word.empty()) continue;

        bool known = false;
        for (const auto& [name, bit] : kVerboseWords) {
            if (word == name) {
                flags |= bit;
                known = true;
            }
        }
        if (known || switchHeapReport(word)) continue;
        // Any other word is a method filter rule.
        if (!ruleText.empty()) ruleText += ',';
        ruleText += word;
    }
    return flags;
}

uint32_t VmCore::verboseFlagsFromConfig(std::string_view value, std::string& ruleText) {
    if (value == "1" || value == "true" || value == "yes") return kVerboseAll;
    return parseVerboseFlags(value, ruleText);
}

void VmCore::setVerboseOnlyRules(std::string_view rules) {
    verboseOnlyRules_ = rules;
    verboseFilters_.clear();
    verboseFiltersParsed_ = false;
}

bool VmCore::isVerbose(uint32_t bits, const MethodSubject* method) {
    if ((verboseFlags_ & bits) == 0) return false;
    if (method == nullptr || verboseOnlyRules_.empty()) return true;
    if (!verboseFiltersParsed_) parseVerboseOnlyRules();
    for (const auto& filter : verboseFilters_) {
        if (filter->matches(*method)) return true;
    }
    return false;
}

void VmCore::parseVerboseOnlyRules() {
    // The rule text is split at commas into rules, each reported on the console once.
    verboseFiltersParsed_ = true;
    const std::string_view text = verboseOnlyRules_;
    std::size_t cursor = 0;
    while (cursor < text.size()) {
        if (text[cursor] == '"' || text[cursor] == ',') {
            ++cursor;
            continue;
        }
        std::unique_ptr<MethodFilter> filter = MethodFilter::parse(text, cursor, ',');
        console_.writeCString("verbose only for ").writeMethodFilter(filter.get()).writeChar('\n');
        verboseFilters_.push_back(std::move(filter));
    }
}

}  // namespace vexcore
