#pragma once

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace lumio::testing {

// The rows of a reference script beside the tests, split at '|'; empty when python3 is missing.
inline std::vector<std::vector<std::string>> readScriptRows(const std::string& script) {
    std::FILE* pipe = popen(("python3 '" + script + "'").c_str(), "r");
    std::vector<std::vector<std::string>> rows;
    if (pipe == nullptr) return rows;
    std::string output;
    std::array<char, 4096> block{};
    for (size_t read; (read = std::fread(block.data(), 1, block.size(), pipe)) > 0;) output.append(block.data(), read);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
        rows.push_back(fields);
    }
    if (pclose(pipe) != 0) rows.clear();
    return rows;
}

}  // namespace lumio::testing
