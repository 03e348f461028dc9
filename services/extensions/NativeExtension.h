#pragma once

#include <cstdint>
#include <string>

#include "services/extensions/LumioExtension.h"

namespace lumio {

// The record of one registered extension, owned by the extension registry for the life of the process
// globals. Its native code is not touched at registration: the extension initialiser runs when script
// code first asks for a context of it.
class NativeExtension {
public:
    struct Names {
        std::string extensionId;
        // The extension directory: its file URL text for an application-deployed extension, else its path.
        std::string directory;
        std::string initializerName;
    };

    explicit NativeExtension(Names names) : names_(std::move(names)) {}
    virtual ~NativeExtension() = default;
    NativeExtension(const NativeExtension&) = delete;
    NativeExtension& operator=(const NativeExtension&) = delete;

    // The context initialiser and finaliser of the extension; nothing when it set none.
    virtual void callContextInitializer(const uint8_t* contextType, LREContext context, uint32_t* functionCount,
                                        const LREFunctionEntry** functionTable) = 0;
    virtual void callContextFinalizer(LREContext context) = 0;
    // Runs the extension initialiser.
    virtual void initialize() = 0;

    // Initialises the extension at its first use.
    void ensureInitialized() {
        if (initialized_) return;
        initialize();
        initialized_ = true;
    }

    [[nodiscard]] const Names& names() const { return names_; }

private:
    Names names_;
    bool initialized_ = false;
};

// An extension whose initialiser hands back the context callbacks and the extension's own data, which
// is passed to every context initialiser.
class CallbackNativeExtension : public NativeExtension {
public:
    using NativeExtension::NativeExtension;

    void callContextInitializer(const uint8_t* contextType, LREContext context, uint32_t* functionCount,
                                const LREFunctionEntry** functionTable) override;
    void callContextFinalizer(LREContext context) override;
    // An extension whose initialiser cannot be found is initialised with no callbacks.
    void initialize() override;

protected:
    [[nodiscard]] virtual LREExtensionInitializer findInitializer() = 0;

private:
    void* extensionData_ = nullptr;
    LREContextInitializer contextInitializer_ = nullptr;
    LREContextFinalizer contextFinalizer_ = nullptr;
};

// An extension whose native code is a shared object of its package, loaded when the extension is
// first initialised and kept loaded for the life of the process globals.
class SharedLibraryNativeExtension final : public CallbackNativeExtension {
public:
    SharedLibraryNativeExtension(Names names, std::string libraryPath)
        : CallbackNativeExtension(std::move(names)), libraryPath_(std::move(libraryPath)) {}
    ~SharedLibraryNativeExtension() override;

protected:
    // The initialiser's symbol in the library; null without a name, a library that does not load, or
    // no such symbol.
    [[nodiscard]] LREExtensionInitializer findInitializer() override;

private:
    std::string libraryPath_;
    void* library_ = nullptr;
};

}  // namespace lumio
