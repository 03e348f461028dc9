#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace vexcore {
class ScriptObject;
}  // namespace vexcore

namespace lumio {

class PlatformMenuItem;

// The script peer of a platform menu object. A peer that owns the platform object is only pointed to
// (it forgets itself when it goes); a peer made for an object the platform made is kept alive by it,
// and release, run when the object takes another peer or goes, lets it go.
class PlatformMenuPeer {
public:
    PlatformMenuPeer() = default;
    explicit PlatformMenuPeer(vexcore::ScriptObject* peer) : peer_(peer) {}
    ~PlatformMenuPeer() { set(nullptr); }
    PlatformMenuPeer(const PlatformMenuPeer&) = delete;
    PlatformMenuPeer& operator=(const PlatformMenuPeer&) = delete;

    [[nodiscard]] vexcore::ScriptObject* get() const { return peer_; }
    void set(vexcore::ScriptObject* peer, std::function<void()> release = {}) {
        if (release_) std::exchange(release_, {})();
        peer_ = peer;
        release_ = std::move(release);
    }

private:
    vexcore::ScriptObject* peer_ = nullptr;
    std::function<void()> release_;
};

// The platform's side of a script menu (lumio.display::NativeMenu): it knows its script peer, and a
// platform with real menus answers its parent item and its items. This base is a platform without
// menus: it keeps only the peer.
class PlatformMenu {
public:
    virtual ~PlatformMenu() = default;

    [[nodiscard]] PlatformMenuPeer& peer() { return peer_; }

    [[nodiscard]] virtual PlatformMenuItem* parentItem() const { return nullptr; }
    [[nodiscard]] virtual int32_t itemCount() const { return 0; }
    [[nodiscard]] virtual PlatformMenuItem* itemAt(int32_t /*index*/) const { return nullptr; }

private:
    PlatformMenuPeer peer_;
};

// The platform's side of a script menu item (lumio.display::NativeMenuItem): its script peer, the menu
// that holds it and its submenu, and its label. This base is an item of a platform without menus.
class PlatformMenuItem {
public:
    PlatformMenuItem(vexcore::ScriptObject* peer, bool isSeparator) : peer_(peer), isSeparator_(isSeparator) {}
    virtual ~PlatformMenuItem() = default;

    [[nodiscard]] PlatformMenuPeer& peer() { return peer_; }
    [[nodiscard]] bool isSeparator() const { return isSeparator_; }

    [[nodiscard]] virtual PlatformMenu* menu() const { return nullptr; }
    [[nodiscard]] virtual PlatformMenu* submenu() const { return nullptr; }
    virtual void setLabel(std::u16string_view /*label*/) {}

private:
    PlatformMenuPeer peer_;
    bool isSeparator_;
};

}  // namespace lumio
