#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexcore {

// The three-letter names dates are written and read with: the months from January (0 .. 11), the days
// of the week from Sunday (12 .. 18), then GMT (19) and UTC (20).
class DateNames {
public:
    static constexpr int32_t count = 21;
    static constexpr int32_t firstMonth = 0;
    static constexpr int32_t firstWeekDay = 12;
    static constexpr int32_t gmt = 19;
    static constexpr int32_t utc = 20;

    // The name at entry `index` (0 .. 20).
    [[nodiscard]] static constexpr std::string_view name(int32_t index) { return kNames.substr(index * 3, 3); }
    [[nodiscard]] static constexpr std::string_view month(int32_t month) { return name(firstMonth + month); }
    [[nodiscard]] static constexpr std::string_view weekDay(int32_t weekDay) { return name(firstWeekDay + weekDay); }

    // The entry whose name equals the three characters exactly (case included), or nothing.
    template <typename Unit>
    [[nodiscard]] static constexpr std::optional<int32_t> find(const Unit* word) {
        for (int32_t index = 0; index < count; ++index) {
            std::string_view candidate = name(index);
            if (word[0] == Unit(candidate[0]) && word[1] == Unit(candidate[1]) && word[2] == Unit(candidate[2])) {
                return index;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr std::string_view kNames = "JanFebMarAprMayJunJulAugSepOctNovDecSunMonTueWedThuFriSatGMTUTC";
    static_assert(kNames.size() == count * 3);
};

}  // namespace vexcore
