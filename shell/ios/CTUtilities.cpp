/*
 * Keeps the process-wide interface orientation and display scale, names orientations and localized
 * ids, and reads text as lines. The orientation changes in two steps, with a notification before
 * the change and another after it from a run-loop timer. The scale rests on the high-resolution
 * decision, and both are worked out from the active descriptor on first use and then kept. Bundle
 * files are brought to one string before the shared line splitter takes them.
 */
#include "shell/ios/CTUtilities.h"

#include "platform/host/NotificationCenter.h"
#include "platform/host/RunLoop.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/DeviceList.h"
#include "shell/ios/StringsTable.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace ios {

namespace {

// The position in the included list fixes the id: the first entry is id 1. More than 101 entries
// do not compile, while fewer would leave empty names at the end.
constexpr std::array<std::string_view, 101> kLocalizedIds{
#define LOCALIZED_ID(name) name,
#include "shell/ios/LocalizedIds.def"
#undef LOCALIZED_ID
};

constexpr std::array<std::string_view, 7> kDeviceOrientations{
    "UIDeviceOrientationUnknown",        "UIDeviceOrientationPortrait",      "UIDeviceOrientationPortraitUpsideDown",
    "UIDeviceOrientationLandscapeLeft",  "UIDeviceOrientationLandscapeRight", "UIDeviceOrientationFaceUp",
    "UIDeviceOrientationFaceDown"};

constexpr std::array<std::string_view, 4> kInterfaceOrientations{
    "UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown", "UIInterfaceOrientationLandscapeRight",
    "UIInterfaceOrientationLandscapeLeft"};

// A quarter of a millisecond: the did-rotate step runs on a later turn of the run loop.
constexpr uint64_t kRotateDelayNanos = 250'000;

// An empty optional means not yet worked out, which keeps a stored false apart from no answer.
struct State {
    int32_t orientation = kOrientationPortrait;
    std::optional<bool> highRes;
    std::optional<double> scale;
};

State& state() {
    static State shared;
    return shared;
}

// The index is 64-bit so that callers with ids counted from 1 can subtract 1 from the lowest
// 32-bit value without overflow; it then falls below 0 and gives the unknown name.
template <size_t N>
std::string nameAt(const std::array<std::string_view, N>& names, int64_t index, std::string_view unknown) {
    if (index < 0 || index >= static_cast<int64_t>(N)) return std::string(unknown);
    return std::string(names[static_cast<size_t>(index)]);
}

}  // namespace

int32_t CTUtilities::orientation() { return state().orientation; }

void CTUtilities::interfaceWillRotateToOrientation(int32_t orientation) {
    if (orientation == state().orientation) return;
    host::NotificationCenter::defaultCenter().post("CTUtilitiesInterfaceWillRotateNotification");
    host::RunLoop* loop = host::RunLoop::main();
    if (loop == nullptr) return;
    // Until the timer fires, orientation() still answers the old value. The state is set before
    // the second notification, so its observers read the new one.
    loop->scheduleTimer(kRotateDelayNanos, 0, [orientation] {
        state().orientation = orientation;
        host::NotificationCenter::defaultCenter().post("CTUtilitiesInterfaceDidRotateNotification");
    });
}

bool CTUtilities::highResolutionFor(const CTAppDescriptor* descriptor, const host::DeviceProfile& device) {
    if (descriptor == nullptr) return false;
    bool high = descriptor->displayMode() == "high";
    auto excluded = descriptor->displayModeExcludedDevices();
    // On a listed device with a scale above 1 the list inverts the mode rather than switching it
    // off: "high" becomes false, and any other mode becomes true.
    if (excluded && device.scale > 1 && deviceListNames(*excluded, device.machine)) high = !high;
    return high;
}

bool CTUtilities::isHighResSupported() {
    State& s = state();
    // The first answer stays until the state is reset, so the descriptor must be in place before
    // the first call; a later change to it has no effect here.
    if (!s.highRes) {
        const CTAppDescriptor& descriptor = CTAppDescriptor::activeDescriptor();
        s.highRes = highResolutionFor(&descriptor, descriptor.device());
    }
    return *s.highRes;
}

double CTUtilities::scale() {
    State& s = state();
    if (!s.scale) s.scale = isHighResSupported() ? CTAppDescriptor::activeDescriptor().device().scale : 1.0;
    return *s.scale;
}

std::string CTUtilities::stringForDeviceOrientation(int32_t orientation) {
    return nameAt(kDeviceOrientations, orientation, "UIDeviceOrientation<?>");
}

std::string CTUtilities::stringForInterfaceOrientation(int32_t orientation) {
    return nameAt(kInterfaceOrientations, int64_t{orientation} - 1, "UIInterfaceOrientation<?>");
}

std::string CTUtilities::stringForLocalizedId(int32_t id) { return nameAt(kLocalizedIds, int64_t{id} - 1, "IDS_<?>"); }

void CTUtilities::resetForTesting() { state() = State{}; }

std::string hexString(const std::vector<const void*>& elements) {
    // The text grows with the list: every element fits, however many there are.
    std::string text;
    text.reserve(elements.size() * 9);
    for (const void* element : elements) {
        // Eight hex digits, a space and the terminating null fill the ten bytes exactly. The cast
        // to 32 bits keeps a wider pointer within eight digits, dropping its upper half.
        char word[10];
        std::snprintf(word, sizeof word, "%08x ", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(element)));
        text += word;
    }
    return text;
}

std::vector<std::string> linesInString(const std::string* text) {
    std::vector<std::string> lines;
    if (text == nullptr) return lines;
    size_t start = 0;
    // Empty lines are dropped: "a\n\nb" gives "a" and "b". After a final newline, start equals the
    // size, the last pass finds nothing to add, and start moves past the end to stop the loop.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        if (end > start) lines.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> linesInBundleFile(const std::filesystem::path& bundlePath, std::string_view name) {
    std::ifstream file(bundlePath / name, std::ios::binary);
    if (!file) return {};
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Either byte order mark, FF FE or FE FF, selects the UTF-16 conversion; other bytes pass
    // through unchanged. A failed conversion gives no lines, just as a file that cannot be opened
    // does.
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    std::optional<std::string> text = utf16 ? utf8FromUtf16File(bytes) : std::optional<std::string>(bytes);
    if (!text) return {};
    return linesInString(&*text);
}

int32_t compareTouchTimes(double first, double second) {
    if (first > second) return 1;
    if (first < second) return -1;
    return 0;
}

}  // namespace ios
