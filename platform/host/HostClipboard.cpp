/*
 * Chooses between an installed clipboard and an in-memory one built on first use, and converts
 * between the UTF-8 text they hold and the UTF-16 units editors work in. Both conversions look the
 * clipboard up again on each call, so a newly installed one takes effect at the next copy or
 * paste. The installed pointer is atomic, which covers swapping the pointer but not the life of
 * the object behind it.
 */
#include "platform/host/HostClipboard.h"

#include <atomic>
#include <mutex>

#include "vm/core/UnicodeUtils.h"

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

std::optional<std::u16string> hostClipboardUnits() {
    const std::optional<std::string> text = hostClipboard().text();
    if (!text) return std::nullopt;
    const auto bytes = static_cast<int32_t>(text->size());
    // Called without a buffer the conversion only measures; the second call fills a string of that
    // size. "é" takes 2 bytes but 1 unit.
    std::u16string units(static_cast<size_t>(vexcore::utf8ToUtf16(text->data(), bytes, nullptr, 0, 0)), u'\0');
    (void)vexcore::utf8ToUtf16(text->data(), bytes, units.data(), static_cast<int32_t>(units.size()), 0);
    return units;
}

void setHostClipboardUnits(std::u16string_view units) {
    const auto count = static_cast<int32_t>(units.size());
    std::string text(static_cast<size_t>(vexcore::utf16ToUtf8(units.data(), count, nullptr, 0)), '\0');
    (void)vexcore::utf16ToUtf8(units.data(), count, text.data(), static_cast<int32_t>(text.size()));
    hostClipboard().setText(text);
}

}  // namespace host
