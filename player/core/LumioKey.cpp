#include "player/core/LumioKey.h"

#include <array>
#include <utility>

namespace lumio {

namespace {

// Function keys F1..F15 have the special identifiers 41..55 and the key codes 112..126.
constexpr int32_t kFirstFunctionKeyId = 41;
constexpr int32_t kLastFunctionKeyId = 55;
constexpr int32_t kFunctionKeyCodeOffset = 71;
// The remote-control keys (RED .. SEARCH) have the identifiers 59..90 and consecutive key codes from
// 0x1000000.
constexpr int32_t kFirstRemoteKeyId = 59;
constexpr int32_t kLastRemoteKeyId = 90;
constexpr int32_t kFirstRemoteKeyCode = 0x1000000;

// The other special identifiers and their key codes.
constexpr std::array<std::pair<int32_t, int32_t>, 27> kSpecialKeyCodes{{
    {1, 37},    // left
    {2, 39},    // right
    {3, 36},    // home
    {4, 35},    // end
    {5, 45},    // insert
    {6, 46},    // delete
    {7, 12},    // clear
    {8, 8},     // backspace
    {13, 13},   // enter
    {14, 38},   // up
    {15, 40},   // down
    {16, 33},   // page up
    {17, 34},   // page down
    {18, 9},    // tab
    {19, 27},   // escape
    {22, 19},   // pause
    {23, 20},   // caps lock
    {24, 144},  // num lock
    {25, 145},  // scroll lock
    {32, 32},   // space
    {56, 91},   // left system key
    {57, 92},   // right system key
    {58, 93},   // menu key
    {101, 16},  // shift
    {102, 17},  // control
    {103, 15},  // command
    {104, 18},  // alternate
}};

// Punctuation (without the numeric-keypad flag): each character shares the key code of its key on a
// US keyboard. Letters and digits are computed.
constexpr std::array<std::pair<char, int32_t>, 32> kPunctuationKeyCodes{{
    {'!', 49},  {'@', 50},  {'#', 51},  {'$', 52},   {'%', 53},  {'^', 54},  {'&', 55},  {'*', 56},
    {'(', 57},  {')', 48},  {':', 186}, {';', 186},  {'+', 187}, {'=', 187}, {'<', 188}, {',', 188},
    {'_', 189}, {'-', 189}, {'>', 190}, {'.', 190},  {'?', 191}, {'/', 191}, {'~', 192}, {'`', 192},
    {'{', 219}, {'[', 219}, {'|', 220}, {'\\', 220}, {'}', 221}, {']', 221}, {'"', 222}, {'\'', 222},
}};

int32_t specialKeyCode(int32_t identifier) {
    if (identifier >= kFirstFunctionKeyId && identifier <= kLastFunctionKeyId) {
        return identifier + kFunctionKeyCodeOffset;
    }
    if (identifier >= kFirstRemoteKeyId && identifier <= kLastRemoteKeyId) {
        return kFirstRemoteKeyCode + (identifier - kFirstRemoteKeyId);
    }
    for (auto [id, code] : kSpecialKeyCodes) {
        if (id == identifier) return code;
    }
    return -1;
}

int32_t numPadKeyCode(int32_t character) {
    if (character >= '0' && character <= '9') return character + 48;  // NUMPAD_0 .. NUMPAD_9
    if (character >= '*' && character <= '/') return character + 64;  // multiply .. divide
    return 0;
}

int32_t characterKeyCode(int32_t character) {
    if (character < '!' || character > '~') return character;
    if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) return character;
    for (auto [punctuation, code] : kPunctuationKeyCodes) {
        if (punctuation == character) return code;
    }
    return character;
}

}  // namespace

int32_t translateKeyCode(int32_t key, bool isSpecial, bool numPad) {
    if (isSpecial) return specialKeyCode(key);
    if (numPad) return numPadKeyCode(key);
    return characterKeyCode(key);
}

int32_t LumioKey::charCode() const {
    if (!isSpecial) return key;
    switch (key) {
        case 6: return 127;   // delete
        case 8:               // backspace
        case 13:              // enter
        case 32: return key;  // space
        case 18: return 9;    // tab
        case 19: return 27;   // escape
        default: return 0;
    }
}

int32_t LumioKey::keyCode() {
    if (cachedKeyCode != -1) return cachedKeyCode;
    const int32_t code = translateKeyCode(key, isSpecial, numPad);
    // An unknown special identifier stays untranslated: the next call looks it up again.
    if (code != -1) cachedKeyCode = code;
    return code;
}

}  // namespace lumio
