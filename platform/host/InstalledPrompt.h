#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace host {

// The prompt a host installed for one kind of question, else the headless host's (Headless, made on
// first use). A caller's share keeps a prompt alive through its question even when another thread
// installs a different one meanwhile.
template <class Prompt, class Headless>
class InstalledPrompt {
public:
    [[nodiscard]] std::shared_ptr<Prompt> get() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (installed_ != nullptr) return installed_;
        if (headless_ == nullptr) headless_ = std::make_shared<Headless>();
        return headless_;
    }
    void set(std::shared_ptr<Prompt> prompt) {
        // The prompt installed before goes after the lock is left, so that its destructor never runs under it.
        std::shared_ptr<Prompt> before;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            before = std::exchange(installed_, std::move(prompt));
        }
    }

private:
    std::mutex lock_;
    std::shared_ptr<Prompt> installed_;
    std::shared_ptr<Prompt> headless_;
};

}  // namespace host
