#include "shell/ios/DeviceList.h"

namespace ios {

bool deviceListNames(std::string_view list, std::string_view machine) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view entry = list.substr(start, end - start);
        if (!entry.empty()) {
            const bool exact = entry.find(',') != std::string_view::npos;
            if (exact ? machine == entry : machine.starts_with(entry)) return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace ios
