#include "shell/ios/HostCommands.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace ios {

namespace {

constexpr std::string_view kPrefix = "QSCommand:";

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

enum class Command { Quit, FullScreen, TrapAllKeys, AllowScale, Exec, ShowMenu };

constexpr std::array<std::pair<std::string_view, Command>, 6> kCommands{{{"quit", Command::Quit},
                                                                         {"fullscreen", Command::FullScreen},
                                                                         {"trapAllKeys", Command::TrapAllKeys},
                                                                         {"allowscale", Command::AllowScale},
                                                                         {"exec", Command::Exec},
                                                                         {"showmenu", Command::ShowMenu}}};

}  // namespace

bool hostCommandArgumentIsTrue(std::string_view args) {
    std::string_view text = args;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc{} && end == text.data() + text.size()) return number != 0 && !std::isnan(number);
    return equalIgnoringCase(text, "true") || equalIgnoringCase(text, "yes");
}

bool handleQSCommand(std::string_view command, std::string_view args, HostCommandTarget& target) {
    while (!command.empty() && std::isspace(static_cast<unsigned char>(command.front()))) command.remove_prefix(1);
    if (command.size() < kPrefix.size() || !equalIgnoringCase(command.substr(0, kPrefix.size()), kPrefix)) return false;
    const std::string_view name = command.substr(kPrefix.size());
    for (const auto& [known, which] : kCommands) {
        if (!equalIgnoringCase(name, known)) continue;
        switch (which) {
            case Command::Quit:  // the player core performs the quit
            case Command::Exec:  // no program is ever started
                return false;
            case Command::FullScreen:
                // The stage view decides full screen itself; the command only asks.
                if (equalIgnoringCase(args, "toggle")) (void)target.isFullScreen();
                return true;
            case Command::TrapAllKeys:
                return true;
            case Command::AllowScale: {
                const uint32_t scaleMode = hostCommandArgumentIsTrue(args) ? 0 : 3;
                target.setStageFlagsAndRelayout((target.stageFlags() & ~kStageScaleModeMask) | scaleMode);
                return true;
            }
            case Command::ShowMenu:
                target.setShowDefaultContextMenu(hostCommandArgumentIsTrue(args));
                return true;
        }
    }
    return true;
}

}  // namespace ios
