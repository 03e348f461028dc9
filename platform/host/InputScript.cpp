/*
 * Parses a text script of timed input into events ordered by frame. Each line is split into words,
 * its frame number and verb are read, and the verb's table entry selects the argument rules that
 * fill one event. The argument helpers answer an empty string for success and a message otherwise;
 * the first bad line drops the events gathered so far and reports its number. Pad button and axis
 * names and time zones are checked while parsing, so an accepted event carries only names that
 * were known then.
 */
#include "platform/host/InputScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/host/VirtualPads.h"
#include "platform/os/TimeZone.h"

namespace host {

namespace {

// One row of the verb table. The choices are a list such as "down up", which isChoice() searches
// entry by entry and listOf() turns into "down|up" for messages.
struct VerbEntry {
    InputVerb verb;
    std::string_view word;
    std::string_view choices;  // the allowed first words, separated by spaces; empty when free
};

// Each INPUT_VERB line of the included list becomes one row. The rows must stand in the order of
// the enum's values, counted from 0, because inputVerbWord() uses the value as an unchecked index.
constexpr std::array kVerbs{
#define INPUT_VERB(name, word, choices) VerbEntry{InputVerb::name, word, choices},
#include "platform/host/InputVerbs.def"
#undef INPUT_VERB
};

// The carriage return counts as a blank, so a script with CRLF line ends reads the same as one
// with LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line into words. A word starting with a double quote runs to the closing quote, with \" and
// \\ as escapes, and is marked quoted. A "#" at the start of a word starts a comment.
struct Word {
    // The surrounding quotes are gone and escapes are resolved.
    std::string text;
    // Needed because the text alone cannot tell "5" from 5: a frame number or verb must not be
    // quoted, while the text of the text and compose verbs must be.
    bool quoted = false;
};

// When the error is set, the words hold only what came before the unclosed quote and are not to be
// used.
struct Split {
    std::vector<Word> words;
    std::string error;
};

// Quotes and "#" are special only where a word starts: a#b and a"b are single plain words, so a
// URL with a fragment needs no quotes. A closing quote ends its word even without a blank after
// it, so "a"b gives two words.
Split splitLine(std::string_view line) {
    Split split;
    size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it is, so \" does not close the text
                // and \n gives the letter n. A backslash at the very end of the line has nothing
                // to escape, and the text is then reported as unclosed.
                if (c == '\\' && i < line.size()) c = line[i++];
                word.text.push_back(c);
            }
            if (!closed) {
                split.error = "the quoted text has no closing quote";
                return split;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) word.text.push_back(line[i++]);
        }
        split.words.push_back(std::move(word));
    }
    return split;
}

// The whole word must be the number: "12a", "1.0", "+5" and an empty word are refused, and so is a
// value beyond 64 bits.
std::optional<int64_t> integerWord(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> numberWord(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", so the finite test is what keeps them out of
    // coordinates and sensor values.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Compares whole entries: in "down up" the word "down" matches but "do" does not. The entries must
// be separated by single spaces, or an empty word would match the gap.
bool isChoice(std::string_view choices, std::string_view word) {
    size_t start = 0;
    while (start < choices.size()) {
        size_t end = choices.find(' ', start);
        if (end == std::string_view::npos) end = choices.size();
        if (choices.substr(start, end - start) == word) return true;
        start = end + 1;
    }
    return false;
}

std::string listOf(std::string_view choices) {
    std::string text(choices);
    std::replace(text.begin(), text.end(), ' ', '|');
    return text;
}

// The keys an input script names, with the player's special-key identifiers (the function keys apart).
constexpr std::array<std::pair<std::string_view, int32_t>, 15> kSpecialKeyNames{{
    {"left", kKeyLeft},
    {"right", kKeyRight},
    {"delete", kKeyDelete},
    {"backspace", kKeyBackspace},
    {"enter", kKeyEnter},
    {"up", kKeyUp},
    {"down", kKeyDown},
    {"tab", kKeyTab},
    {"escape", kKeyEscape},
    {"space", kKeySpace},
    {"cut", kKeyCut},
    {"copy", kKeyCopy},
    {"paste", kKeyPaste},
    {"shift", kKeyShift},
    {"control", kKeyControl},
}};
// The highest F name that specialKeyNamed() accepts. The identifiers from kKeyF1 on must be
// consecutive, since the name's number is added to the first.
constexpr int32_t kFunctionKeyCount = 12;
constexpr std::string_view kDigitKeyPrefix = "digit";

// The separator changes after the first special name, so the list reads "..., F1-F12,
// left|right|delete" and so on.
std::string keyNames() {
    std::string names = "a-z, A-Z, digit0-digit9, F1-F" + std::to_string(kFunctionKeyCount);
    const char* separator = ", ";
    for (auto [keyName, identifier] : kSpecialKeyNames) {
        names += separator + std::string(keyName);
        separator = "|";
    }
    return names;
}

// The longest side a resize line may give the host window (pixels), and the farthest a window move line
// may place it from the screen's origin.
constexpr int64_t kMaxWindowSide = 4096;
constexpr int64_t kMaxWindowPosition = 16384;

// Reads the arguments of one verb into the event; answers what is wrong, or empty.
std::string readArguments(const VerbEntry& entry, std::span<const Word> args, InputEvent& event) {
    const std::string verb(entry.word);
    // An empty answer means the count fits. A case must call this, or test the size itself, before
    // it reads args by index.
    auto expectCount = [&](size_t count, std::string_view form) -> std::string {
        if (args.size() == count) return {};
        return verb + " takes " + std::string(form);
    };
    // The fixed word comes first, except for touch, whose id comes before its phase.
    const size_t wordAt = entry.verb == InputVerb::Touch ? 1 : 0;
    if (!entry.choices.empty()) {
        // The number of arguments is not yet checked here, so the size is tested before the word
        // is read. A missing word gets the list of choices alone; a wrong one is quoted as well.
        if (args.size() <= wordAt || !isChoice(entry.choices, args[wordAt].text)) {
            return verb + " needs one of " + listOf(entry.choices) +
                   (args.size() <= wordAt ? "" : ", not \"" + args[wordAt].text + "\"");
        }
        event.word = args[wordAt].text;
    }
    switch (entry.verb) {
        case InputVerb::Touch: {
            if (auto wrong = expectCount(4, "ID begin|move|end|cancel X Y"); !wrong.empty()) return wrong;
            auto id = integerWord(args[0].text);
            // The word was read as 64 bits, so an id too large for the event is refused here
            // instead of being changed by the cast below.
            if (!id || *id < 0 || *id > INT32_MAX) return "touch needs a whole number for ID, not \"" + args[0].text + "\"";
            auto x = numberWord(args[2].text);
            auto y = numberWord(args[3].text);
            if (!x || !y) return "touch needs a number for X and Y";
            event.id = static_cast<int32_t>(*id);
            event.x = *x;
            event.y = *y;
            return "";
        }
        case InputVerb::Mouse: {
            if (auto wrong = expectCount(3, "down|move|up X Y"); !wrong.empty()) return wrong;
            auto x = numberWord(args[1].text);
            auto y = numberWord(args[2].text);
            if (!x || !y) return "mouse needs a number for X and Y";
            event.x = *x;
            event.y = *y;
            return "";
        }
        case InputVerb::Key: {
            if (auto wrong = expectCount(2, "down|up CODE|NAME"); !wrong.empty()) return wrong;
            // A number is the character code the key types; a name is a typing key (its character) or
            // a special key.
            if (auto special = specialKeyNamed(args[1].text)) {
                event.id = *special;
                // Special-key identifiers and character codes share the id field; this flag tells
                // them apart.
                event.special = true;
                return "";
            }
            if (auto character = characterKeyNamed(args[1].text)) {
                event.id = *character;
                return "";
            }
            auto code = integerWord(args[1].text);
            // Reached only when the word is no key name. A bare digit is therefore a code: 5 means
            // character code 5, while digit5 means the character '5', code 53.
            if (!code || *code < 0 || *code > 0xFFFF) {
                return "key needs a character code from 0 to 65535 or a key name (" + keyNames() + ")";
            }
            event.id = static_cast<int32_t>(*code);
            return "";
        }
        case InputVerb::Text:
            if (args.size() != 1 || !args[0].quoted) return "text takes one quoted text";
            event.text = args[0].text;
            return "";
        case InputVerb::Select:
        case InputVerb::Compose: {
            const bool compose = entry.verb == InputVerb::Compose;
            // compose: the marked text, quoted, before the two ends.
            if (args.size() != (compose ? 3U : 2U) || (compose && !args[0].quoted)) {
                return verb + (compose ? " takes \"TEXT\" START END" : " takes START END");
            }
            // Steps over the marked text, so that ends[0] and ends[1] are the start and the end
            // for both verbs.
            const std::span<const Word> ends = args.subspan(compose ? 1 : 0);
            auto start = integerWord(ends[0].text);
            auto end = integerWord(ends[1].text);
            if (!start || !end || *start < 0 || *end < 0 || *start > INT32_MAX || *end > INT32_MAX) {
                return verb + " needs two character indices from 0 to " + std::to_string(INT32_MAX);
            }
            if (compose) event.text = args[0].text;
            // The indices travel in the coordinate fields. They were limited to 32 bits above,
            // which a double holds exactly.
            event.x = static_cast<double>(*start);
            event.y = static_cast<double>(*end);
            return "";
        }
        case InputVerb::Window: {
            // The word close stands alone; the rest of the case reads a position.
            if (event.word == "close") return expectCount(1, "close, or move X Y");
            if (auto wrong = expectCount(3, "move X Y"); !wrong.empty()) return wrong;
            auto x = integerWord(args[1].text);
            auto y = integerWord(args[2].text);
            // Answers false for an unreadable number too, so one message covers both faults, and
            // the values may be dereferenced after the test.
            const auto inReach = [](std::optional<int64_t> value) {
                return value && *value >= -kMaxWindowPosition && *value <= kMaxWindowPosition;
            };
            if (!inReach(x) || !inReach(y)) {
                return "window move takes a position from -" + std::to_string(kMaxWindowPosition) + " to " +
                       std::to_string(kMaxWindowPosition);
            }
            event.x = static_cast<double>(*x);
            event.y = static_cast<double>(*y);
            return "";
        }
        case InputVerb::App:
        case InputVerb::Proximity:
        case InputVerb::Gpu:
            // The word itself was matched against the choices above, so this only refuses extra
            // arguments.
            return expectCount(1, "one of " + listOf(entry.choices));
        case InputVerb::OpenUrl:
        case InputVerb::OpenFile:
            if (args.size() != 1) return verb + " takes one " + (entry.verb == InputVerb::OpenUrl ? "URL" : "path") + " (quote it when it holds blanks)";
            event.text = args[0].text;
            return "";
        case InputVerb::Rotate: {
            if (auto wrong = expectCount(1, "an orientation from 1 to 4"); !wrong.empty()) return wrong;
            auto orientation = integerWord(args[0].text);
            if (!orientation || *orientation < 1 || *orientation > 4) return "rotate takes an orientation from 1 to 4";
            event.id = static_cast<int32_t>(*orientation);
            return "";
        }
        case InputVerb::Resize: {
            if (auto wrong = expectCount(2, "a width and a height"); !wrong.empty()) return wrong;
            auto width = integerWord(args[0].text);
            auto height = integerWord(args[1].text);
            if (!width || !height || *width < 1 || *height < 1 || *width > kMaxWindowSide || *height > kMaxWindowSide) {
                return "resize takes a width and a height from 1 to " + std::to_string(kMaxWindowSide);
            }
            // The width travels in x and the height in y.
            event.x = static_cast<double>(*width);
            event.y = static_cast<double>(*height);
            return "";
        }
        case InputVerb::Sensor: {
            if (args.size() < 2) return "sensor takes KIND and at least one value";
            event.word = args[0].text;
            // Values are stored before their count is checked, so a refused line can leave the
            // event partly filled; the caller discards it on any message.
            for (const Word& value : args.subspan(1)) {
                auto number = numberWord(value.text);
                if (!number) return "sensor values must be numbers, not \"" + value.text + "\"";
                event.values.push_back(*number);
            }
            // The values each kind takes; other kinds are read and ignored.
            static constexpr std::pair<std::string_view, std::pair<size_t, std::string_view>> kSensorValues[] = {
                {"accel", {3, "X Y Z"}},
                {"rotation", {4, "W X Y Z"}},
                {"location", {6, "LAT LON ALT HACC VACC SPEED"}},
                {"heading", {1, "DEG"}},
                {"error", {1, "CODE"}},
                {"auth", {1, "STATUS"}},
            };
            // A kind outside the table matches no row and passes with one or more values of any
            // count.
            for (const auto& [kind, shape] : kSensorValues) {
                if (event.word == kind && event.values.size() != shape.first) {
                    return "sensor " + event.word + " takes " + std::string(shape.second);
                }
            }
            // The first value exists because at least one was required above. A whole number may
            // be written 2 or 2.0, but 2.5 is refused; the bound keeps the code well inside 32
            // bits.
            if (event.word == "error" && !(std::trunc(event.values[0]) == event.values[0] && std::fabs(event.values[0]) < 1e9)) {
                return "sensor error takes a whole CODE";
            }
            // Comparing with each status refuses fractions such as 2.5, which a plain range test
            // would let through.
            if (event.word == "auth" && !(event.values[0] == 0 || event.values[0] == 1 || event.values[0] == 2 ||
                                          event.values[0] == 3 || event.values[0] == 4)) {
                return "sensor auth takes a STATUS from 0 to 4";
            }
            return "";
        }
        case InputVerb::Audio: {
            // An interruption of the audio session begins or ends; the output route changes.
            const std::string_view states = event.word == "interruption" ? "begin end" : "speaker headphones";
            if (args.size() != 2 || !isChoice(states, args[1].text)) return verb + " " + event.word + " takes " + listOf(states);
            event.text = args[1].text;
            return "";
        }
        case InputVerb::Notify:
            if (args.empty()) return "notify takes KEY=VALUE pairs";
            for (const Word& field : args) {
                // The first equals sign splits the field, so the value may hold more of them:
                // a=b=c gives the key a and the value b=c. The value may be empty, the key may
                // not. Repeated keys are kept as separate pairs in the order written.
                const size_t equals = field.text.find('=');
                if (equals == std::string::npos || equals == 0) return "notify takes KEY=VALUE pairs, not \"" + field.text + "\"";
                event.fields.emplace_back(field.text.substr(0, equals), field.text.substr(equals + 1));
            }
            return "";
        case InputVerb::NotifyFail:
            if (args.size() != 1) return "notify-fail takes one text (quote it when it holds blanks)";
            event.text = args[0].text;
            return "";
        case InputVerb::TimeZone:
            if (args.size() != 1 || !platform::isKnownTimeZone(args[0].text)) {
                return "timezone takes a zone of the system's time-zone database (such as Asia/Tokyo or UTC)";
            }
            event.text = args[0].text;
            return "";
        case InputVerb::Drag: {
            // The pointer of a running drag moves or drops at a window point, or leaves the window, or
            // the drag is called off.
            if (event.word == "leave" || event.word == "cancel") return expectCount(1, event.word + " alone");
            if (auto wrong = expectCount(3, "move|drop X Y"); !wrong.empty()) return wrong;
            auto x = numberWord(args[1].text);
            auto y = numberWord(args[2].text);
            if (!x || !y) return "drag needs a number for X and Y";
            event.x = *x;
            event.y = *y;
            return "";
        }
        case InputVerb::Pad: {
            // A virtual game controller attaches, presses or releases a button, moves an axis or goes.
            if (event.word == "attach") {
                if (args.size() != 2) return "pad attach takes one NAME (quote it when it holds blanks)";
                event.text = args[1].text;
                return "";
            }
            // The count includes the word after pad: "button 0 a down" makes four arguments,
            // "detach 0" makes two. It must be checked before args[1] to args[3] are read.
            const size_t count = event.word == "detach" ? 2 : 4;
            const std::string form = event.word == "detach" ? "N" : event.word == "button" ? "N NAME down|up" : "N NAME VALUE";
            if (args.size() != count) return "pad " + event.word + " takes " + form;
            auto pad = integerWord(args[1].text);
            if (!pad || *pad < 0 || *pad > INT32_MAX) return "pad " + event.word + " needs a pad number, not \"" + args[1].text + "\"";
            event.id = static_cast<int32_t>(*pad);
            if (event.word == "detach") return "";
            event.text = args[2].text;
            if (event.word == "button") {
                // The lookup serves only as a check; the event keeps the name as text, not the
                // button it stands for.
                if (!padButtonNamed(event.text)) return "pad button needs a button name (a, b, x, y, start, dpup, ...), not \"" + event.text + "\"";
                if (!isChoice("down up", args[3].text)) return "pad button takes down|up, not \"" + args[3].text + "\"";
                // A button uses x as its state, 1 for down and 0 for up, in the field where an
                // axis has its value.
                event.x = args[3].text == "down" ? 1 : 0;
                return "";
            }
            if (!padAxisNamed(event.text)) return "pad axis needs an axis name (leftx, lefty, rightx, righty, lefttrigger, righttrigger), not \"" + event.text + "\"";
            auto value = numberWord(args[3].text);
            if (!value || *value < -1 || *value > 1) return "pad axis takes a VALUE from -1 to 1";
            event.x = *value;
            return "";
        }
        case InputVerb::Quit:
            return expectCount(0, "no arguments");
    }
    return "";
}

}  // namespace

// Names are matched with their case, so "Left" and "f1" are unknown. A lone "F" is too short for a
// function key and is left to characterKeyNamed().
std::optional<int32_t> specialKeyNamed(std::string_view name) {
    for (auto [keyName, identifier] : kSpecialKeyNames) {
        if (keyName == name) return identifier;
    }
    // "F1" to "F12", without leading zeros.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] != '0') {
        int32_t number = 0;
        for (char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        // F1 is offset 0, so F5 gives kKeyF1 + 4. At most two digits get this far, so the number
        // cannot overflow, and F13 to F99 fall through to nullopt.
        if (number <= kFunctionKeyCount) return kKeyF1 + number - 1;
    }
    return std::nullopt;
}

// The answer is the character's own code: a gives 97, A gives 65, digit7 gives 55. The prefix is
// needed because the key verb reads a bare 7 as a code.
std::optional<int32_t> characterKeyNamed(std::string_view name) {
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) return name[0];
    if (name.size() == kDigitKeyPrefix.size() + 1 && name.starts_with(kDigitKeyPrefix) && name.back() >= '0' &&
        name.back() <= '9') {
        return name.back();
    }
    return std::nullopt;
}

std::string_view inputVerbWord(InputVerb verb) { return kVerbs[static_cast<size_t>(verb)].word; }

// Reads line by line and stops at the first error. An empty script, or one of blanks and comments
// only, is valid and gives no events.
InputScriptResult parseInputScript(std::string_view script) {
    InputScriptResult result;
    int32_t lineNumber = 0;
    size_t start = 0;
    // The line number is captured by reference, so the message names the line being read at the
    // time of the call. Clearing the events keeps a caller from running the first part of a broken
    // script.
    auto fail = [&](std::string message) {
        result.events.clear();
        result.errorLine = lineNumber;
        result.error = "line " + std::to_string(lineNumber) + ": " + message;
        return result;
    };
    // With a newline at the script's end, start equals the size here and one more empty line is
    // read. That line is skipped below, and start, by then one past the size, ends the loop.
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        Split split = splitLine(line);
        if (!split.error.empty()) return fail(split.error);
        // Blank and comment lines are skipped only after they were counted, so reported numbers
        // match the script's text.
        if (split.words.empty()) continue;
        const auto& words = split.words;
        auto frame = integerWord(words[0].text);
        if (words[0].quoted || !frame || *frame < 0) return fail("a line starts with its frame number, not \"" + words[0].text + "\"");
        if (words.size() < 2) return fail("no verb after the frame number");
        auto entry = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbEntry& e) { return e.word == words[1].text; });
        if (words[1].quoted || entry == kVerbs.end()) return fail("unknown verb \"" + words[1].text + "\"");
        InputEvent event;
        event.frame = *frame;
        event.verb = entry->verb;
        event.line = lineNumber;
        // Needs the size test above, since it steps over two words. The span views the words held
        // by split, which live until the end of this pass; the event takes copies of their text.
        const std::span<const Word> args(words.begin() + 2, words.end());
        std::string wrong = readArguments(*entry, args, event);
        if (!wrong.empty()) return fail(wrong);
        result.events.push_back(std::move(event));
        if (end == script.size()) break;
    }
    // Lines may stand in any frame order. The sort has to be stable so that lines of one frame
    // keep their written order: a press at frame 5, a quit at 9 and a release at 5 come out as
    // press, release, quit.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return result;
}

}  // namespace host
