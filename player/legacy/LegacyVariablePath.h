#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The canonical name of a legacy variable: "_levelN" (or "_global"), each clip name after "/" and the
// variable after ":" ("_level0/clip/inner:var"), whichever of the slash and dot syntaxes named it.
struct LegacyVariablePath {
    // The pseudo-level of "_global".
    static constexpr int32_t kGlobalLevel = 15999;
    static constexpr size_t kMaxComponents = 256;

    // The clip a relative path starts from: its level and the names from the level root's child down.
    struct Base {
        int32_t level = 0;
        std::vector<std::string> components;
    };
    // How the speaking movie reads names.
    struct Rules {
        // Dot syntax and "_root"/"_parent"; off under an execution context with legacy rules.
        bool namesMode = true;
        // "_global" (LMV 6 on, or no execution context).
        bool globalRecognised = true;
        // "_root", "_global", "_parent" and level names match exactly (LMV 7 on), else ignoring case.
        bool caseSensitive = false;
    };

    // The level and clip names of a clip's dot target path ("_level0.a.b").
    [[nodiscard]] static Base baseOfTargetPath(const std::string& dotPath);
    [[nodiscard]] static std::string normalize(const Base& base, std::string_view text, const Rules& rules);
};

}  // namespace lumio
