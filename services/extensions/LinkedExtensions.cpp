#include "services/extensions/LinkedExtensions.h"

#include <memory>
#include <string>
#include <vector>

#include "services/extensions/ExtensionRegistry.h"

namespace lumio {

namespace {

// The list, made at its first use: registrars run in static initialisation, in any order.
std::vector<LinkedExtension>& linkedExtensions() {
    static std::vector<LinkedExtension> list;
    return list;
}

// A linked extension's record: its initialiser is the program's own function.
class LinkedNativeExtension final : public CallbackNativeExtension {
public:
    explicit LinkedNativeExtension(const LinkedExtension& extension)
        : CallbackNativeExtension(Names{extension.extensionId, {}, {}}), initializer_(extension.initializer) {}

protected:
    [[nodiscard]] LREExtensionInitializer findInitializer() override { return initializer_; }

private:
    LREExtensionInitializer initializer_;
};

}  // namespace

void listLinkedExtension(const LinkedExtension& extension) { linkedExtensions().push_back(extension); }

void registerLinkedExtensions(ProcessGlobals& globals) {
    if (linkedExtensions().empty()) return;
    ExtensionRegistry* registry = ExtensionRegistry::of(globals, true);
    for (const LinkedExtension& extension : linkedExtensions())
        (void)registry->add(std::make_unique<LinkedNativeExtension>(extension));
}

}  // namespace lumio
