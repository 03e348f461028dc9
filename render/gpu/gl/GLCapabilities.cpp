/*
 * Turns what a GL implementation reports, its name strings and its list of multisample modes, into
 * the answers kept in GLCapabilities. The string functions are independent of each other and keep
 * no state; a null extension, version or vendor string gives their "nothing found" result.
 * buildLevelTables grades each mode with multisampleLevel, lets the modes compete for their level
 * in each table, and only then fills the gaps. It reads caps.modes, maxAntialiasLevel,
 * supersampleFill and the four target permissions, so those must be set before it runs.
 */
#include "render/gpu/gl/GLCapabilities.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace lumio {

namespace {

constexpr std::array<ExtensionPrefix, 5> kExtensionLookupOrder{ExtensionPrefix::Arb, ExtensionPrefix::Oes,
                                                               ExtensionPrefix::Ext, ExtensionPrefix::Nv,
                                                               ExtensionPrefix::Apple};

bool capsDigitAt(const char* text, std::ptrdiff_t at) { return std::isdigit(static_cast<unsigned char>(text[at])) != 0; }

// Whether the mode should replace the entry already at its level of a table.
bool capsModeReplacesEntry(const MultisampleMode& entry, const MultisampleMode& mode) {
    // Level 0 marks an empty slot, because buildLevelTables never stores a mode of level 0.
    if (entry.level == 0) return true;
    if (entry.colourSamples != mode.colourSamples) {
        // A single-sampled entry gives way to more colour samples, and a single-sampled mode never
        // displaces an entry with more. Past these two tests, differing counts are both at least
        // 2.
        if (entry.colourSamples < 2 && entry.colourSamples < mode.colourSamples) return true;
        if (mode.colourSamples <= 1 && mode.colourSamples < entry.colourSamples) return false;
    }
    if (entry.coverageSamples != mode.coverageSamples) return mode.coverageSamples > entry.coverageSamples;
    if (entry.colourSamples == mode.colourSamples) return false;
    // With equal coverage the higher colour count wins only above level 1 and where it exceeds the
    // coverage: 4 colour samples replace 3 when coverage is 0, but at 16 coverage samples an entry
    // with 4 keeps its place against 8.
    if (entry.coverageSamples < mode.colourSamples && mode.level != 1) {
        return mode.colourSamples > entry.colourSamples;
    }
    return mode.colourSamples < entry.colourSamples;
}

void capsFillEmptyLevels(const GLCapabilities& caps, std::array<MultisampleMode, 4>& table) {
    // Upward order matters, since a filled level can be the source of the next one.
    for (int32_t level = 1; level < 4; ++level) {
        if (table[static_cast<size_t>(level)].level != 0) continue;
        MultisampleMode copy = table[static_cast<size_t>(level - 1)];
        // The borrowed mode is raised by supersampling once at most: a copy that already has a
        // factor is passed on unchanged, so factors do not multiply from level to level.
        if (caps.supersampleFill && level <= caps.maxAntialiasLevel && copy.supersampleFactor == 0) {
            copy.supersampleFactor = 4;
            copy.level += 1;
        }
        table[static_cast<size_t>(level)] = copy;
    }
}

}  // namespace

const char* extensionSuffix(ExtensionPrefix prefix) {
    switch (prefix) {
        case ExtensionPrefix::Arb: return "ARB";
        case ExtensionPrefix::Oes: return "OES";
        case ExtensionPrefix::Ext: return "EXT";
        case ExtensionPrefix::Nv: return "NV";
        case ExtensionPrefix::Apple: return "APPLE";
        case ExtensionPrefix::None:
        case ExtensionPrefix::Core: break;
    }
    return "";
}

ExtensionPrefix findExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return ExtensionPrefix::None;
    char wanted[160];
    for (ExtensionPrefix prefix : kExtensionLookupOrder) {
        // The format is bounded by the buffer, so an overlong name is cut, not written past its
        // end.
        std::snprintf(wanted, sizeof wanted, "GL_%s_%s", extensionSuffix(prefix), name);
        if (std::strstr(extensions, wanted) != nullptr) return prefix;
    }
    return ExtensionPrefix::None;
}

bool extensionListed(const char* extensions, const char* token) {
    if (extensions == nullptr) return false;
    const size_t length = std::strlen(token);
    // The search goes on after a longer name that merely starts with the token: "GL_EXT_bgra" is
    // passed over in "GL_EXT_bgra8" and still found in a later entry of its own.
    for (const char* at = std::strstr(extensions, token); at != nullptr; at = std::strstr(at + 1, token)) {
        if (at[length] == '\0' || at[length] == ' ') return true;
    }
    return false;
}

int32_t multisampleLevel(int32_t s, int32_t c) {
    // Coverage picks the band and colour samples the level within it: 4 colour samples without
    // coverage give 2, no colour samples with 4 coverage samples give 1, and 4 with 16 give 3.
    if (c <= 1) {
        if (s < 2) return 0;
        if (s == 2) return 1;
        return s <= 4 ? 2 : 3;
    }
    if (c <= 4) {
        if (s < 3) return 1;
        return s <= 4 ? 2 : 3;
    }
    if (c <= 8) return s > 4 ? 3 : 2;
    return 3;
}

void buildLevelTables(GLCapabilities& caps) {
    caps.levelTables = {};
    std::array<bool, 2> served{false, false};
    for (MultisampleMode& mode : caps.modes) {
        // The level is written back into caps.modes and must be set before the comparison below,
        // which reads it.
        mode.level = multisampleLevel(mode.colourSamples, mode.coverageSamples);
        if (mode.level == 0 || mode.level > caps.maxAntialiasLevel) continue;
        for (size_t table = 0; table < 2; ++table) {
            const bool multisampleAllowed = table == 0 ? caps.textureTargetMultisample : caps.displayTargetMultisample;
            const bool coverageAllowed = table == 0 ? caps.textureTargetCoverage : caps.displayTargetCoverage;
            if (mode.colourSamples > 1 && !multisampleAllowed) continue;
            if (mode.coverageSamples >= 2 && !coverageAllowed) continue;
            MultisampleMode& entry = caps.levelTables[table][static_cast<size_t>(mode.level)];
            if (capsModeReplacesEntry(entry, mode)) entry = mode;
            served[table] = true;
        }
    }
    // Empty levels borrow the level below once every mode had its place, so that a copy never
    // stands in for a better mode found later.
    for (size_t table = 0; table < 2; ++table) {
        // A table that no mode was allowed into stays at its defaults, without supersampled
        // copies.
        if (served[table]) capsFillEmptyLevels(caps, caps.levelTables[table]);
    }
}

void parseGLVersion(const char* version, int32_t& major, int32_t& minor) {
    major = 0;
    minor = 0;
    if (version == nullptr) return;
    for (const char* dot = std::strchr(version, '.'); dot != nullptr; dot = std::strchr(dot + 1, '.')) {
        // Testing for the start of the string first keeps the look at the preceding character
        // inside it.
        if (dot == version || !capsDigitAt(dot, -1) || !capsDigitAt(dot, 1)) continue;
        int32_t scale = 1;
        // The major number is read backwards from the dot, so each digit weighs ten times the one
        // before: "12.3" adds 2, then 10.
        for (const char* at = dot - 1; at >= version && capsDigitAt(at, 0); --at) {
            major += (*at - '0') * scale;
            scale *= 10;
        }
        for (const char* at = dot + 1; capsDigitAt(at, 0); ++at) minor = minor * 10 + (*at - '0');
        return;
    }
}

GLVendor vendorFromString(const char* vendor) {
    if (vendor == nullptr) return GLVendor::Other;
    if (std::strstr(vendor, "NVIDIA") != nullptr) return GLVendor::Nvidia;
    if (std::strstr(vendor, "Qualcomm") != nullptr) return GLVendor::Qualcomm;
    for (const char* name : {"Imagination Technologies", "Apple Computer, Inc.", "QNX Software Systems"}) {
        if (std::strstr(vendor, name) != nullptr) return GLVendor::Imagination;
    }
    if (std::strstr(vendor, "ARM") != nullptr) return GLVendor::Arm;
    return GLVendor::Other;
}

}  // namespace lumio
