#include "shell/host/HostClipboard.h"

#include <atomic>
#include <mutex>

namespace host {

namespace {

// Players may run on threads of their own and all reach the same text, so every access holds the lock.
class InMemoryClipboard final : public HostClipboard {
public:
    std::optional<std::string> text() override {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void setText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        text_ = text;
    }
    void clearText() override {
        std::lock_guard lock(mutex_);
        text_.reset();
    }

private:
    std::mutex mutex_;
    std::optional<std::string> text_;
};

std::atomic<HostClipboard*> installedClipboard{nullptr};

}  // namespace

HostClipboard& hostClipboard() {
    static InMemoryClipboard processClipboard;
    HostClipboard* installed = installedClipboard.load();
    return installed != nullptr ? *installed : processClipboard;
}

void setHostClipboard(HostClipboard* clipboard) { installedClipboard.store(clipboard); }

}  // namespace host
