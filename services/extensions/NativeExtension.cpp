#include "services/extensions/NativeExtension.h"

#include <dlfcn.h>

namespace lumio {

void CallbackNativeExtension::callContextInitializer(const uint8_t* contextType, LREContext context,
                                                     uint32_t* functionCount, const LREFunctionEntry** functionTable) {
    if (contextInitializer_ != nullptr) contextInitializer_(extensionData_, contextType, context, functionCount, functionTable);
}

void CallbackNativeExtension::callContextFinalizer(LREContext context) {
    if (contextFinalizer_ != nullptr) contextFinalizer_(context);
}

void CallbackNativeExtension::initialize() {
    if (LREExtensionInitializer initializer = findInitializer()) {
        initializer(&extensionData_, &contextInitializer_, &contextFinalizer_);
    }
}

SharedLibraryNativeExtension::~SharedLibraryNativeExtension() {
    if (library_ != nullptr) dlclose(library_);
}

LREExtensionInitializer SharedLibraryNativeExtension::findInitializer() {
    if (names().initializerName.empty() || libraryPath_.empty()) return nullptr;
    if (library_ == nullptr) library_ = dlopen(libraryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return nullptr;
    return reinterpret_cast<LREExtensionInitializer>(dlsym(library_, names().initializerName.c_str()));
}

}  // namespace lumio
