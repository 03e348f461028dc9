#include "shell/ios/NimbraRuntime.h"

#include "shell/ios/CTAppController.h"
#include "shell/ios/CTApplication.h"
#include "shell/ios/Deleteable.h"

#include <cstdlib>
#include <memory>

namespace ios {

struct NimbraRuntimeDeleter {
    void operator()(NimbraRuntime* runtime) const { delete runtime; }
};

namespace {

std::unique_ptr<NimbraRuntime, NimbraRuntimeDeleter>& slot() {
    static std::unique_ptr<NimbraRuntime, NimbraRuntimeDeleter> runtime;
    return runtime;
}

// The application root, kept by a clean-up list entry that clears it when the list is emptied.
std::string* applicationRootPath = nullptr;

class ApplicationRootHolder final : public runtime::Deleteable {
public:
    explicit ApplicationRootHolder(const std::string& path) { applicationRootPath = new std::string(path); }
    ~ApplicationRootHolder() override {
        delete applicationRootPath;
        applicationRootPath = nullptr;
    }
};

}  // namespace

NimbraRuntime& NimbraRuntime::instance() {
    static bool exitHandlerRegistered = false;
    auto& runtime = slot();
    if (!runtime) {
        runtime.reset(new NimbraRuntime);
        if (!exitHandlerRegistered) {
            exitHandlerRegistered = true;
            std::atexit(&NimbraRuntime::destroyInstance);
        }
    }
    return *runtime;
}

void NimbraRuntime::destroyInstance() { slot().reset(); }

bool NimbraRuntime::exists() { return slot() != nullptr; }

// The runtime's destruction empties the exit-time clean-up list.
NimbraRuntime::~NimbraRuntime() { runtime::deleteAllDeleteables(); }

void NimbraRuntime::start(const std::filesystem::path& applicationDirectory, const std::filesystem::path& contentDirectory,
                          bool debuggerMode) {
    started_ = true;
    debuggerLaunch_ = debuggerMode;
    limits_.maxLMVVersion = ContentVersionLimits{}.maxLMVVersion;
    applicationDirectory_ = applicationDirectory;
    setApplicationRoot(contentDirectory.string());
}

void NimbraRuntime::setExitCode(int32_t code) {
    if (CTAppController* delegate = CTApplication::shared().delegate()) delegate->setExitCode(code);
}

void NimbraRuntime::setApplicationRoot(const std::string& path) {
    if (applicationRootPath != nullptr) return;
    new ApplicationRootHolder(path);  // owned by the clean-up list
}

std::optional<std::string> NimbraRuntime::applicationRoot() {
    if (applicationRootPath == nullptr) return std::nullopt;
    return *applicationRootPath;
}

}  // namespace ios
