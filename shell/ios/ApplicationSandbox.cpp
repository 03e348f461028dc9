#include "shell/ios/ApplicationSandbox.h"

#include <array>
#include <cctype>
#include <filesystem>

#include "api_constants.h"

namespace ios {

namespace {

// The privileges of lumio.system::SecurityPrivilege but fileWriteResource.
constexpr std::array<std::string_view, 10> kApplicationProperties{
    vexcore::api_constants::SecurityPrivilege::FILE,
    vexcore::api_constants::SecurityPrivilege::FILE_READ,
    vexcore::api_constants::SecurityPrivilege::FILE_WRITE,
    vexcore::api_constants::SecurityPrivilege::FILE_APPSTORE,
    vexcore::api_constants::SecurityPrivilege::FILE_PATHACCESS,
    vexcore::api_constants::SecurityPrivilege::FILE_TEMP,
    vexcore::api_constants::SecurityPrivilege::HTTP_ALL,
    vexcore::api_constants::SecurityPrivilege::HTML,
    vexcore::api_constants::SecurityPrivilege::WINDOW,
    vexcore::api_constants::SecurityPrivilege::SCREEN};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

constexpr size_t kLongestApplicationId = 212;
constexpr size_t kPublisherIdDigits = 40;

}  // namespace

bool sandboxAllowsProperty(std::string_view sandbox, std::string_view property) {
    if (sandbox == "runtime") return true;
    if (sandbox != "application") return false;
    for (std::string_view allowed : kApplicationProperties) {
        if (allowed == property) return true;
    }
    return false;
}

bool isApplicationURL(std::string_view url) {
    return startsWithIgnoringCase(url, "app:/") || startsWithIgnoringCase(url, "app-storage:/");
}

bool isWellFormedApplicationId(std::string_view id) {
    if (id.empty() || id.size() > kLongestApplicationId) return false;
    for (char c : id) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    return true;
}

bool isWellFormedPublisherId(std::string_view id) {
    if (id.empty()) return true;
    if (id.size() != kPublisherIdDigits + 2 || !id.ends_with(".1")) return false;
    for (char c : id.substr(0, kPublisherIdDigits)) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

int32_t deriveIdentityName(std::string_view applicationId, std::string_view publisherId, size_t outputCapacity) {
    if (!isWellFormedApplicationId(applicationId)) return -1;
    if (!isWellFormedPublisherId(publisherId)) return -2;
    if (outputCapacity == 0) return -4;
    return -3;
}

std::optional<std::string> identityDerivedName(std::string_view applicationId, std::string_view publisherId) {
    constexpr size_t kNameCapacity = 256;
    (void)deriveIdentityName(applicationId, publisherId, kNameCapacity);
    return std::nullopt;
}

std::string runtimeSupportDirectory(std::string_view applicationSupportDirectory) {
    return (std::filesystem::path(applicationSupportDirectory) / "Qorvane" / "Nimbra").string();
}

}  // namespace ios
