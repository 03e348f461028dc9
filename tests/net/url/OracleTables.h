#pragma once

// The rows that oracle/make_tables.py wrote with Python's URL, address, Punycode and mail header
// modules: each row a tag and its fields, texts decoded from hex ("-" is the empty text).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"

namespace lumio::testing {

inline std::string textOfOracleHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The raw fields of every row with the tag.
inline std::vector<std::vector<std::string>> oracleRows(const std::string& tag) {
    std::ifstream in(sourcePath(__FILE__).parent_path() / "oracle" / "tables.txt");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (!fields.empty() && fields[0] == tag) rows.emplace_back(fields.begin() + 1, fields.end());
    }
    return rows;
}

}  // namespace lumio::testing
