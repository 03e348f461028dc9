#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

enum class InputVerb {
#define INPUT_VERB(name, word, choices) name,
#include "platform/host/InputVerbs.def"
#undef INPUT_VERB
};

[[nodiscard]] std::string_view inputVerbWord(InputVerb verb);

// One line of an input script, applied before its frame is drawn.
struct InputEvent {
    int64_t frame = 0;
    InputVerb verb = InputVerb::Quit;
    int32_t line = 0;         // 1-based line in the script
    std::string word;         // the fixed word (phase, direction, state, on/off) or the sensor kind
    std::string text;         // text: the unquoted text; open-url: the URL; open-file: the path;
                              // audio: begin|end or speaker|headphones; notify-fail: the error;
                              // pad: the attached pad's name, or the button or axis name
    int32_t id = 0;           // touch: the touch id; key: the character code or special-key identifier;
                              // rotate: the device orientation (1-4); pad: the pad's number
    bool special = false;     // key: id is a special-key identifier (the key was named)
    bool typedAsText = false; // key: the window's text input brings the character as a text line too
    double x = 0;             // touch, mouse and drag: the position; resize: the width and height;
                              // window move: the window's new screen position
                              // pad: a button's state (1 down, 0 up) or an axis's value
                              // select: the two ends of the selection (character indices)
    double y = 0;
    std::vector<double> values;  // sensor: the reading
    std::vector<std::pair<std::string, std::string>> fields;  // notify: the payload's keys and values, in order
};

struct InputScriptResult {
    std::vector<InputEvent> events;  // in frame order; lines of one frame in script order
    std::optional<int32_t> errorLine;
    std::string error;  // "line N: what is wrong" when errorLine is set
};

// The player's special-key identifiers of the keys an input script names.
inline constexpr int32_t kKeyLeft = 1;
inline constexpr int32_t kKeyRight = 2;
inline constexpr int32_t kKeyDelete = 6;
inline constexpr int32_t kKeyBackspace = 8;
inline constexpr int32_t kKeyEnter = 13;
inline constexpr int32_t kKeyUp = 14;
inline constexpr int32_t kKeyDown = 15;
inline constexpr int32_t kKeyTab = 18;
inline constexpr int32_t kKeyEscape = 19;
inline constexpr int32_t kKeySpace = 32;
inline constexpr int32_t kKeyCut = 9;
inline constexpr int32_t kKeyCopy = 10;
inline constexpr int32_t kKeyPaste = 11;
inline constexpr int32_t kKeyShift = 101;
inline constexpr int32_t kKeyControl = 102;
// F1 to F12 are kKeyF1 to kKeyF1 + 11.
inline constexpr int32_t kKeyF1 = 41;

// The player's special-key identifier of a key an input script names ("left", "enter", "F5", ...).
[[nodiscard]] std::optional<int32_t> specialKeyNamed(std::string_view name);
// The character code of a typing key an input script names: a letter ("a" to "z", "A" to "Z") types
// itself, "digit0" to "digit9" the digit.
[[nodiscard]] std::optional<int32_t> characterKeyNamed(std::string_view name);

// Reads a script of lines "FRAME VERB ARGS"; blank lines and lines starting with "#" are skipped, and a
// "#" after blanks outside a quoted text starts a comment.
[[nodiscard]] InputScriptResult parseInputScript(std::string_view script);

}  // namespace host
