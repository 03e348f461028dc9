#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio::fonts::testing {

using ByteList = std::vector<uint8_t>;

// An INDEX with 2-byte offsets.
inline ByteList cffIndex(const std::vector<ByteList>& elements) {
    ByteList out;
    const auto count = static_cast<uint16_t>(elements.size());
    out.push_back(static_cast<uint8_t>(count >> 8));
    out.push_back(static_cast<uint8_t>(count));
    if (count == 0) return out;
    out.push_back(2);  // offSize
    uint32_t offset = 1;
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    put16(offset);
    for (const ByteList& e : elements) {
        offset += static_cast<uint32_t>(e.size());
        put16(offset);
    }
    for (const ByteList& e : elements) out.insert(out.end(), e.begin(), e.end());
    return out;
}

// A DICT integer operand in its 5-byte form, so that offsets have a fixed size.
inline ByteList dictInt(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {29, static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

inline ByteList join(std::initializer_list<ByteList> parts) {
    ByteList out;
    for (const ByteList& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A name-keyed CFF table: one name, a Top DICT with CharStrings and Private, no strings, the
// given global subroutines, glyph charstrings, Private DICT extras and local subroutines.
inline ByteList makeCff(const std::vector<ByteList>& glyphs, const std::vector<ByteList>& globalSubrs = {},
                     const std::vector<ByteList>& localSubrs = {}, const ByteList& privateExtras = {},
                     const std::vector<ByteList>& names = {{'T'}}, uint8_t major = 1) {
    const ByteList header = {major, 0, 4, 2};
    const ByteList nameIndex = cffIndex(names);
    const ByteList stringIndex = cffIndex({});
    const ByteList globalIndex = cffIndex(globalSubrs);
    const ByteList charStrings = cffIndex(glyphs);
    // Top DICT: CharStrings (17) and Private (18), each with 5-byte operands.
    const size_t topSize = 5 + 1 + 5 + 5 + 1;
    const size_t topIndexSize = 2 + 1 + 4 + topSize;
    const size_t charStringsAt = header.size() + nameIndex.size() + topIndexSize + stringIndex.size() + globalIndex.size();
    const size_t privateAt = charStringsAt + charStrings.size();
    const bool hasLocal = !localSubrs.empty();
    const size_t privateSize = privateExtras.size() + (hasLocal ? 6 : 0);
    ByteList privateDict = privateExtras;
    if (hasLocal) privateDict = join({privateDict, dictInt(static_cast<int32_t>(privateSize)), {19}});
    const ByteList topDict = join({dictInt(static_cast<int32_t>(charStringsAt)), {17},
                                dictInt(static_cast<int32_t>(privateSize)), dictInt(static_cast<int32_t>(privateAt)), {18}});
    ByteList cff = join({header, nameIndex, cffIndex({topDict}), stringIndex, globalIndex, charStrings, privateDict});
    if (hasLocal) cff = join({cff, cffIndex(localSubrs)});
    return cff;
}

}  // namespace lumio::fonts::testing
