#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "player/core/PlatformMenu.h"
#include "api/events/EventDispatcherObject.h"

namespace vexcore {

class EventObject;

// The native peers of lumio.display::NativeMenu and NativeMenuItem. Each pairs its script object with a
// platform menu or item, made on first use by the player's component factory, or with one the platform
// made itself, whose script peer is then made here on first need. The platform's notices become events:
// an item's "select" bubbles to its menu and up through the parent menus; "preparing" and "displaying"
// go to a menu and then each of its items. A platform object the peer made goes with the peer; one the
// platform made keeps its peer alive until it goes or the core does.
class NativeMenuObject : public EventDispatcherObject {
public:
    NativeMenuObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static NativeMenuObject* fromObject(ScriptObject* object) {
        return dynamic_cast<NativeMenuObject*>(object);
    }
    // A "select" listener makes every item of the tree get its script peer, once.
    void listenerAdded(String* type) override { prepareSelect(type); }
    void listenerRemoved(String* type) override { prepareSelect(type); }

    // The platform menu, made by the player's component factory on first use (null without a player).
    [[nodiscard]] lumio::PlatformMenu* platformMenu();
    // The script menu of a platform menu: its peer, else a new NativeMenu bound to it; null for null.
    [[nodiscard]] static NativeMenuObject* peerFor(Toplevel& toplevel, lumio::PlatformMenu* menu);
    // The script item at a platform index: its peer, else a new NativeMenuItem bound to it (kept
    // while the platform item is); null past the platform's items.
    [[nodiscard]] ScriptObject* itemAt(int32_t index);

    // Delivers an item's "select" to this menu's listeners, then to the parent menus, until a listener
    // stops it. True when a listener prevented its default.
    virtual bool bubbleSelect(EventObject* event);
    virtual bool dispatchPreparing();
    virtual bool dispatchDisplaying();
    // A new event of type on this menu, then one on each item that listens, until one is stopped. True
    // when a listener prevented the menu's default.
    virtual bool dispatchToTree(String* type);
    // The platform's own menu is going: this menu has none from now on.
    void forgetPlatformObject() { platformMenu_ = nullptr; }

private:
    void prepareSelect(String* type);

    std::unique_ptr<lumio::PlatformMenu> ownedMenu_;
    lumio::PlatformMenu* platformMenu_ = nullptr;
    bool selectPrepared_ = false;
};

class NativeMenuItemObject : public EventDispatcherObject {
public:
    NativeMenuItemObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    [[nodiscard]] static NativeMenuItemObject* fromObject(ScriptObject* object) {
        return dynamic_cast<NativeMenuItemObject*>(object);
    }
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The platform item, made by the player's component factory on first use (null without a player).
    [[nodiscard]] lumio::PlatformMenuItem* platformItem();
    // Binds a script item made for an item the platform made; forgets it when it goes.
    void bindPlatformItem(lumio::PlatformMenuItem* item);
    void forgetPlatformObject() { platformItem_ = nullptr; }
    // The script menus of the platform item's menu and submenu (the submenu's remembered).
    [[nodiscard]] NativeMenuObject* menu();
    [[nodiscard]] NativeMenuObject* submenu();

    // The user chose the item: "select" on the item, then bubbling through its menus, inside a player
    // entry; dropped while the player closes. True when a listener prevented its default; a listener's
    // error is reported and answers false.
    virtual bool platformSelect();
    // A new event of type on the item when it listens; true when a listener prevented its default.
    virtual bool dispatchType(String* type);

protected:
    // platformSelect's body, inside the player entry and the script entry.
    bool selectInScript();

private:
    std::unique_ptr<lumio::PlatformMenuItem> ownedItem_;
    lumio::PlatformMenuItem* platformItem_ = nullptr;
    pelgc::GCMember<ScriptObject> submenuPeer_;
};

// The native peer of lumio.ui::ContextMenuItem: a select also tells "menuItemSelect" with the
// interactive object the context menu was opened on and its owner (none on a player that opens no
// context menus).
class ContextMenuItemObject final : public NativeMenuItemObject {
public:
    ContextMenuItemObject(DispatchTable* vtable, ScriptObject* delegate) : NativeMenuItemObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool platformSelect() override;
};

}  // namespace vexcore
