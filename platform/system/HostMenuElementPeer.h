#pragma once

#include "platform/system/MenuElementPeer.h"

#include <memory>
#include <string_view>

namespace platform {

// The menu-element peer of this platform, which has no native menus: it keeps its links and answers
// every operation with the fixed value of its table. It owns a text buffer and an attached object of the
// window services (both empty at creation, freed with the peer).
class HostMenuElementPeer final : public MenuElementPeer {
public:
    // Whatever the window services attach to the element; destroyed with the peer.
    class Attachment {
    public:
        virtual ~Attachment() = default;
    };

    using MenuElementPeer::MenuElementPeer;
    ~HostMenuElementPeer() override;

    [[nodiscard]] MenuElementAnswer operation(int32_t position) override;

    // Replaces the text with a copy (the system allocator's memory).
    void setText(std::string_view text);
    [[nodiscard]] const char* text() const { return text_; }
    void setAttachment(std::unique_ptr<Attachment> attachment) { attachment_ = std::move(attachment); }

private:
    char* text_ = nullptr;
    std::unique_ptr<Attachment> attachment_;
};

// The element peer the window services create for a script native menu: a counted collected object of the
// GC with the owner, the menu peer as its script object and the flag; text and attachment start empty.
[[nodiscard]] HostMenuElementPeer* createMenuElementPeer(pelgc::GC& gc, MenuPeerPlayer* owner,
                                                         pelgc::RCObject* menuPeer, uint8_t flag);

}  // namespace platform
