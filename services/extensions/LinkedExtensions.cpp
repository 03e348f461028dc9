/*
 * Collects the extensions compiled into the program before main and later registers a record for
 * each, which forwards context calls to plain function pointers.
 */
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

// A linked extension's record: its context callbacks are the program's own functions.
class LinkedNativeExtension final : public NativeExtension {
public:
    // Directory and initialiser name stay empty, as there is no package and no extension
    // initialiser to name.
    explicit LinkedNativeExtension(const LinkedExtension& extension)
        : NativeExtension(Names{extension.extensionId, {}, {}}), extension_(extension) {}

    void callContextInitializer(const uint8_t* contextType, LREContext context, uint32_t* functionCount,
                                const LREFunctionEntry** functionTable) override {
        // The extension data is null, since no extension initialiser exists to make it.
        extension_.contextInitializer(nullptr, contextType, context, functionCount, functionTable);
    }
    void callContextFinalizer(LREContext context) override {
        if (extension_.contextFinalizer != nullptr) extension_.contextFinalizer(context);
    }
    void initialize() override {}

private:
    LinkedExtension extension_;
};

}  // namespace

void listLinkedExtension(const LinkedExtension& extension) { linkedExtensions().push_back(extension); }

void registerLinkedExtensions(ProcessGlobals& globals) {
    // With nothing listed, no registry is made.
    if (linkedExtensions().empty()) return;
    ExtensionRegistry* registry = ExtensionRegistry::of(globals, true);
    // For a repeated ID add returns null and drops the later record, which is why the first one
    // listed wins and the result needs no check.
    for (const LinkedExtension& extension : linkedExtensions())
        (void)registry->add(std::make_unique<LinkedNativeExtension>(extension));
}

}  // namespace lumio
