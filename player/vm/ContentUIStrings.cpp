// The engine's interface texts from ContentUIText.xml, through the VM's XML scanner.
#include "player/vm/ContentUIStrings.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/os/BundlePath.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/xml/XMLScanner.h"

namespace lumio {

namespace {

// lookup returns a reference, so a miss needs an empty string that outlives the call.
const std::string kNoInterfaceText;

std::string interfaceTextUtf8(vexcore::String* text) {
    const vexcore::StringUtf8Buffer utf8(text);
    return std::string(utf8.data(), static_cast<std::size_t>(utf8.length()));
}

bool interfaceNameIs(vexcore::String* name, std::string_view expected) {
    return name != nullptr && interfaceTextUtf8(name) == expected;
}

// The element a document's walk is inside.
enum class InterfaceLevel { kOther, kContainer, kEntry, kValue };

// One entry of the stack of open elements. The name is kept to match the closing tag, and the
// level decides which children count.
struct InterfaceElement {
    std::string name;
    InterfaceLevel level;
    std::string key;      // of an entry that has one
    bool hasKey = false;
    bool tookText = false;  // of a value
};

}  // namespace

// Without a bundle the empty path simply fails to open in load, and lookups then give the empty
// text.
std::filesystem::path ContentUIStrings::defaultFile() {
    const std::optional<std::filesystem::path> bundle = platform::mainBundlePath();
    return bundle ? *bundle / "resources" / "ContentUIText.xml" : std::filesystem::path();
}

ContentUIStrings& ContentUIStrings::shared() {
    static ContentUIStrings strings(defaultFile());
    return strings;
}

vexcore::String* ContentUIStrings::textOf(vexcore::VmCore& core, std::span<const uint8_t> bytes) {
    if (bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        const bool bigEndian = bytes[0] == 0xFE;
        std::u16string units;
        units.reserve(bytes.size() / 2);
        // Starts after the two mark bytes and stops before an unpaired last byte. FE FF 00 41 and
        // FF FE 41 00 both give "A".
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(bigEndian ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i]));
        }
        return core.newStringUTF16(units.data(), static_cast<int32_t>(units.size()));
    }
    std::size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    return core.newStringUTF8(reinterpret_cast<const char*>(bytes.data() + start),
                              static_cast<int32_t>(bytes.size() - start));
}

bool ContentUIStrings::parse(vexcore::VmCore& core, vexcore::String* text,
                             std::map<std::string, std::string, std::less<>>& entries) {
    vexcore::XMLScanner scanner(core, text, false);
    scanner.ignoreWhitespace = true;
    vexcore::XMLScanTag tag(core.gc());
    std::vector<InterfaceElement> open;
    // Entries gather here first and reach the caller's map only once the whole document has been
    // accepted.
    std::map<std::string, std::string, std::less<>> found;
    for (;;) {
        const vexcore::XMLScanResult result = scanner.getNext(tag);
        if (result == vexcore::XMLScanResult::kEnd) break;
        if (result != vexcore::XMLScanResult::kToken) return false;
        if (tag.type == vexcore::XMLTokenType::kText || tag.type == vexcore::XMLTokenType::kCData) {
            if (open.empty()) continue;
            InterfaceElement& parent = open.back();
            // Only the first text of a value counts; the flag is set even if the entry has no key.
            if (parent.level == InterfaceLevel::kValue && !parent.tookText) {
                parent.tookText = true;
                // A value element is only ever recognised directly under an entry, so the stack
                // holds at least two elements here.
                const InterfaceElement& entry = open[open.size() - 2];
                if (entry.hasKey) found[entry.key] = interfaceTextUtf8(tag.text);
            }
            continue;
        }
        if (tag.type != vexcore::XMLTokenType::kElementTag || tag.text == nullptr) continue;
        const std::string name = interfaceTextUtf8(tag.text);
        // The scanner delivers a closing tag as a name with a leading slash. It must match the
        // innermost open element, so crossed or surplus closing tags reject the document.
        if (!name.empty() && name[0] == '/') {
            if (open.empty() || open.back().name != std::string_view(name).substr(1)) return false;
            open.pop_back();
            continue;
        }
        InterfaceElement element{name, InterfaceLevel::kOther, {}, false, false};
        const InterfaceLevel parent = open.empty() ? InterfaceLevel::kOther : open.back().level;
        // The stack must be empty as well, so an "asf" nested in another element is treated as
        // unknown and its contents are ignored.
        if (open.empty() && name == "asf") {
            element.level = InterfaceLevel::kContainer;
        } else if (parent == InterfaceLevel::kContainer && name == "str") {
            element.level = InterfaceLevel::kEntry;
            // The loop runs on after a match, so the last "name" attribute would win.
            for (uint32_t i = 0; i < tag.attributeCount(); ++i) {
                if (!interfaceNameIs(tag.attributeName(i), "name")) continue;
                element.key = interfaceTextUtf8(tag.attributeValue(i));
                element.hasKey = true;
            }
        } else if (parent == InterfaceLevel::kEntry && name == "val") {
            element.level = InterfaceLevel::kValue;
        }
        // A self-closing element gets no closing tag and must not be pushed, or the stack would
        // never empty. An empty "val" therefore stores nothing and leaves an earlier text in
        // place.
        if (!tag.empty) open.push_back(std::move(element));
    }
    // Elements still open at the end mean a truncated document, which is refused as a whole.
    if (!open.empty()) return false;
    for (auto& [key, value] : found) entries.insert_or_assign(key, std::move(value));
    return true;
}

// Each early return leaves loaded_ false, which is what makes the next lookup try the file again.
void ContentUIStrings::load(vexcore::VmCore& core) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return;
    if (!parse(core, textOf(core, bytes), entries_)) return;
    loaded_ = true;
}

// The returned reference stays valid as long as the table does, because entries_ is no longer
// changed once a load has succeeded.
const std::string& ContentUIStrings::lookup(vexcore::VmCore& core, std::string_view key) {
    if (!loaded_) load(core);
    const auto found = entries_.find(key);
    return found != entries_.end() ? found->second : kNoInterfaceText;
}

}  // namespace lumio
