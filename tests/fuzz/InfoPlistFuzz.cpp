// Feeds arbitrary bytes to the Info.plist reader (XML and binary property lists) and reads every
// setting of the application descriptor and of the user's preferences from what it accepts: nothing
// may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/host/InfoDictionary.h"
#include "platform/host/UserDefaults.h"
#include "shell/ios/CTAppDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto parsed = host::InfoDictionary::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.dictionary) return 0;
    host::UserDefaults preferences;
    preferences.readFrom(*parsed.dictionary);
    const ios::CTAppDescriptor descriptor(ios::AppBundle{std::move(*parsed.dictionary), "/a/X.app", "/a/X.app/X", {}, {}});
#define APP_STRING(accessor, key, fallback) (void)descriptor.accessor();
#define APP_INTEGER(accessor, key, fallback) (void)descriptor.accessor();
#define APP_FLAG(accessor, key, fallback) (void)descriptor.accessor();
#include "shell/ios/AppSettings.def"
#undef APP_STRING
#undef APP_INTEGER
#undef APP_FLAG
    (void)descriptor.initialWindowContent();
    (void)descriptor.namespaceURI();
    (void)descriptor.renderMode();
    (void)descriptor.wantsLandscape();
    (void)descriptor.hasDefaultOrientation();
    (void)descriptor.extensions();
    return 0;
}
