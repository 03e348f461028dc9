/*
 * Loads reference tables of doubles and their expected texts, so that number formatting can be
 * checked row by row. Each reader opens a fixture file, splits its lines into fields and rebuilds
 * the double from its hexadecimal bits.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

// The reference tables written by fixtures/make_number_text_table.js.
namespace numbertextfixtures {

// Starts from this header's own path, so the fixtures folder has to stay beside it.
inline std::filesystem::path fixturePath(const char* name) {
    return lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / name;
}

// Takes the bits, not a decimal text, so no rounding enters: 3ff0000000000000 gives exactly 1.0.
// Text that is not hexadecimal makes stoull throw.
inline double doubleFromHex(const std::string& hex) { return std::bit_cast<double>(std::stoull(hex, nullptr, 16)); }

// One double with the engine's shortest text and the text our shortest layout must produce.
struct ShortestRow {
    std::string hex;
    double value;
    std::string engineText;
    std::string expectedText;
};

inline std::vector<ShortestRow> readShortestTable() {
    std::vector<ShortestRow> rows;
    // A file that cannot be opened gives no lines and so an empty vector, not an error.
    std::ifstream in(fixturePath("number_text_table.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        ShortestRow row;
        fields >> row.hex >> row.engineText >> row.expectedText;
        row.value = doubleFromHex(row.hex);
        rows.push_back(row);
    }
    return rows;
}

// One toFixed (1), toPrecision (2) or toExponential (3) result.
struct FormatRow {
    std::string hex;
    double value;
    int mode;
    int count;
    std::string text;
};

inline std::vector<FormatRow> readFormatTable() {
    std::vector<FormatRow> rows;
    std::ifstream in(fixturePath("number_format_table.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        FormatRow row;
        // Fields are split at white space, so the order must match the file and a text cannot
        // contain spaces.
        fields >> row.hex >> row.mode >> row.count >> row.text;
        row.value = doubleFromHex(row.hex);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace numbertextfixtures
