// The native peers of the menu classes: platform menus and items made on first use, script peers for
// the platform's own, and the platform's notices as events that bubble from an item up its menus.
#include <functional>

#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/core/ComponentFactory.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlatformMenu.h"
#include "player/core/PlayerEntry.h"
#include "api/events/DispatchChain.h"
#include "api/events/EventConstruction.h"
#include "api/events/EventObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "player/vm/MainPlayerClasses.h"
#include "api/display/NativeMenuObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Null when the core is no player core, and otherwise whatever the owner answers, so callers test
// the result: platformMenu and platformItem then make nothing, and runMenuNotice drops its notice.
lumio::CorePlayer* menuPlayerOf(VmCore* core) {
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(core);
    return playerCore != nullptr ? playerCore->owner().player() : nullptr;
}

// A new script object of an API menu class, made by its constructor with its defaults (an item: no
// label, no separator).
template <typename Peer>
Peer* newMenuPeer(VmCore* core, lumio::ApiClass type) {
    // Unlike menuPlayerOf, this cast is unchecked: the caller must already be on a player core.
    auto& playerCore = static_cast<lumio::PlayerVmCore&>(*core);
    ClassClosure* classObject = playerCore.apiClasses().get(type);
    Atom argv[1] = {classObject->toAtom()};
    // The argument count is 0, so the constructor runs with its defaults; argv[0] holds the class
    // in the receiver's place and is not counted. fromObject is a checked cast, so the result is
    // null when the object made is no Peer, and callers test for that.
    return Peer::fromObject(atomObject(classObject->construct(0, argv)));
}

// Binds a peer made for a platform's own object to it: the core keeps the peer until the object
// takes another peer or goes, or the core goes first; then the peer forgets the object.
template <typename Peer>
void keepMenuPeer(lumio::PlatformMenuPeer& slot, Peer* peer) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*peer->core());
    core.pinnedObjects().pin(peer);
    // The callback captures the core and the slot by reference, so both must still exist when it
    // runs. It unpins last, because the step before still uses the peer and the pin may be what
    // keeps it alive.
    slot.set(peer, [&core, &slot, peer] {
        core.keptMenuPeers().erase(&slot);
        peer->forgetPlatformObject();
        core.pinnedObjects().unpin(peer);
    });
    // Added after set, not before: a callback left in this slot by an earlier peer erases the same
    // key, and would take the new entry with it.
    core.keptMenuPeers().insert(&slot);
}

// A platform notice: dropped while the player closes; else one player entry and one script entry
// around body, whose listeners' errors are reported. False when dropped, refused or failed.
bool runMenuNotice(EventDispatcherObject& target, const std::function<bool()>& body) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(target.core());
    lumio::CorePlayer* player = menuPlayerOf(target.core());
    if (core == nullptr || player == nullptr || player->isClosing()) return false;
    // Stays false unless body runs to its end, so an entry that never runs body answers like a
    // dropped notice.
    bool answer = false;
    lumio::PlayerEntry entry(player);
    (void)entry.run([&] {
        // An error thrown by body comes back as a value here instead of unwinding through the
        // platform's call, and is reported on the object the notice was for.
        ScriptException* failed = core->runScriptEntry([&] { answer = body(); });
        if (failed != nullptr) {
            target.reportUncaught(failed);
            answer = false;
        }
    });
    return answer;
}

}  // namespace

// ---- NativeMenuObject -----------------------------------------------------------------------------------

ScriptObject* NativeMenuObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NativeMenuObject(instances, classObject->prototypePtr());
}

lumio::PlatformMenu* NativeMenuObject::platformMenu() {
    if (platformMenu_ == nullptr) {
        lumio::CorePlayer* player = menuPlayerOf(core());
        if (player == nullptr) return nullptr;
        ownedMenu_ = player->componentFactory().createPlatformMenu();
        platformMenu_ = ownedMenu_.get();
        // Just the back pointer, with no pin and no callback as in keepMenuPeer. Here the script
        // object owns the menu through ownedMenu_; a pin held until the menu goes would keep both
        // alive, each waiting for the other.
        platformMenu_->peer().set(this);
    }
    return platformMenu_;
}

NativeMenuObject* NativeMenuObject::peerFor(Toplevel& toplevel, lumio::PlatformMenu* menu) {
    if (menu == nullptr) return nullptr;
    // A slot already filled is answered through a checked cast and never refilled, so one platform
    // menu keeps one script identity however often it is asked for.
    if (menu->peer().get() != nullptr) return fromObject(menu->peer().get());
    auto* peer = newMenuPeer<NativeMenuObject>(toplevel.core(), lumio::ApiClass::NativeMenu);
    if (peer == nullptr) return nullptr;
    // Set directly, with ownedMenu_ left empty: platformMenu() then finds this menu instead of
    // making another, and the peer does not delete a menu that belongs to the platform.
    peer->platformMenu_ = menu;
    keepMenuPeer(menu->peer(), peer);
    return peer;
}

// Goes through platformMenu(), so asking a fresh menu for an item makes its platform menu first.
// An existing peer is returned as it is, which keeps an item's listeners and identity across
// calls.
ScriptObject* NativeMenuObject::itemAt(int32_t index) {
    lumio::PlatformMenu* menu = platformMenu();
    lumio::PlatformMenuItem* item = menu != nullptr ? menu->itemAt(index) : nullptr;
    if (item == nullptr) return nullptr;
    if (item->peer().get() != nullptr) return item->peer().get();
    auto* peer = newMenuPeer<NativeMenuItemObject>(core(), lumio::ApiClass::NativeMenuItem);
    if (peer == nullptr) return nullptr;
    peer->bindPlatformItem(item);
    return peer;
}

bool NativeMenuObject::bubbleSelect(EventObject* event) {
    if (event == nullptr) return false;
    // Without a listener just the delivery is skipped; the climb to the parent below still
    // happens.
    if (hasListenerInChain(event->getType(), false)) {
        // The same event object climbs the whole way, so current target and phase are set anew at
        // each menu while the target stays the item chosen.
        event->setCurrentTarget(this);
        event->setPhase(EventObject::Phase::kBubbling);
        invokeListeners(*event, false);
    }
    // Reads the field instead of calling platformMenu(), since a menu without a platform menu has
    // no parent and none need be made to learn that.
    if (!event->propagationStopped() && platformMenu_ != nullptr) {
        // The climb goes from this menu to the item that opens it, then to that item's menu. For
        // an item in submenu S under root menu R, S delivers first, its parent item leads to R,
        // and R, having no parent item, gets null from peerFor and ends the recursion.
        lumio::PlatformMenuItem* parentItem = platformMenu_->parentItem();
        if (NativeMenuObject* parent = peerFor(scriptToplevel(), parentItem != nullptr ? parentItem->menu() : nullptr)) {
            (void)parent->bubbleSelect(event);
        }
    }
    // Asked of the shared event, which is why the parent's result can be dropped above: what a
    // listener did at the item or at a higher menu shows here too.
    return event->isDefaultPrevented();
}

bool NativeMenuObject::dispatchPreparing() {
    return runMenuNotice(*this, [this] {
        return dispatchToTree(
            core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Preparing)));
    });
}

bool NativeMenuObject::dispatchDisplaying() {
    return runMenuNotice(*this, [this] {
        return dispatchToTree(
            core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Displaying)));
    });
}

bool NativeMenuObject::dispatchToTree(String* type) {
    // Made even when nothing listens on the menu, because the loop condition and the answer below
    // both ask it.
    EventObject* event = lumio::constructPlainEvent(*this, type, false, false);
    lumio::DispatchChain chain(gc());
    if (collectDispatchChain(type, false, chain)) (void)dispatchPrepared(event, chain);
    lumio::PlatformMenu* menu = platformMenu();
    // Counted once, before item listeners run. If one of them shortens the menu, itemAt answers
    // null for the lost indexes, fromObject passes the null on and the loop skips them.
    const int32_t count = menu != nullptr ? menu->itemCount() : 0;
    // The condition asks the menu's own event. Each item gets a separate event from dispatchType,
    // whose result is dropped, and submenus are not entered.
    for (int32_t index = 0; index < count && !event->propagationStopped(); ++index) {
        if (auto* item = NativeMenuItemObject::fromObject(itemAt(index))) (void)item->dispatchType(type);
    }
    return event->isDefaultPrevented();
}

void NativeMenuObject::prepareSelect(String* type) {
    // Compares pointers, not text, which works because the name is interned; the type handed in
    // must be interned too.
    if (selectPrepared_ ||
        type != core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Select)))
        return;
    lumio::PlatformMenu* menu = platformMenu();
    const int32_t count = menu != nullptr ? menu->itemCount() : 0;
    for (int32_t index = 0; index < count; ++index) {
        // Called for its side effect: itemAt makes and binds the peer when the item has none, and
        // submenu() does the same for a submenu. Each submenu then keeps its own flag, so one
        // already prepared returns at once.
        auto* item = NativeMenuItemObject::fromObject(itemAt(index));
        if (NativeMenuObject* submenu = item != nullptr ? item->submenu() : nullptr) submenu->prepareSelect(type);
    }
    selectPrepared_ = true;
}

// ---- NativeMenuItemObject -------------------------------------------------------------------------------

ScriptObject* NativeMenuItemObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NativeMenuItemObject(instances, classObject->prototypePtr());
}

bool NativeMenuItemObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Traced on the first step alone; later cursors belong to the base class, which decides
    // whether more steps follow.
    if (cursor == 0) submenuPeer_.trace(gc);
    return EventDispatcherObject::trace(gc, cursor);
}

lumio::PlatformMenuItem* NativeMenuItemObject::platformItem() {
    if (platformItem_ == nullptr) {
        lumio::CorePlayer* player = menuPlayerOf(core());
        // The factory is handed this object at creation, so no peer is set afterwards as
        // platformMenu does for a menu.
        if (player == nullptr) return nullptr;
        // Script items keep no label and are no separators on this platform.
        ownedItem_ = player->componentFactory().createPlatformMenuItem(this, false);
        platformItem_ = ownedItem_.get();
    }
    return platformItem_;
}

void NativeMenuItemObject::bindPlatformItem(lumio::PlatformMenuItem* item) {
    // Set before platformItem() can be asked, so that call makes no second item; ownedItem_ stays
    // empty because the platform owns this one.
    platformItem_ = item;
    keepMenuPeer(item->peer(), this);
}

NativeMenuObject* NativeMenuItemObject::menu() {
    lumio::PlatformMenuItem* item = platformItem();
    return NativeMenuObject::peerFor(scriptToplevel(), item != nullptr ? item->menu() : nullptr);
}

NativeMenuObject* NativeMenuItemObject::submenu() {
    lumio::PlatformMenuItem* item = platformItem();
    NativeMenuObject* peer = NativeMenuObject::peerFor(scriptToplevel(), item != nullptr ? item->submenu() : nullptr);
    // Remembering the peer lets trace reach it, so a submenu peer that owns its platform menu, and
    // is therefore not pinned, lives on with this item. It is refreshed on each call and becomes
    // null when the item has no submenu.
    if (peer != submenuPeer_.get()) submenuPeer_ = peer;
    return peer;
}

bool NativeMenuItemObject::platformSelect() {
    return runMenuNotice(*this, [this] { return selectInScript(); });
}

bool NativeMenuItemObject::selectInScript() {
    String* select = core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Select));
    EventObject* event = lumio::constructPlainEvent(*this, select, false, false);
    bool prevented = false;
    lumio::DispatchChain chain(gc());
    if (collectDispatchChain(select, false, chain)) {
        prevented = dispatchPrepared(event, chain);
    } else {
        // With no listener on the item nothing is dispatched here, so the target is set by hand;
        // menu listeners would otherwise get an event without the item as its target.
        event->setTarget(dispatchTarget());
    }
    if (!event->propagationStopped()) {
        // Overwriting prevented loses nothing, since bubbleSelect reads the same event: if the
        // item's listener prevented the default and no menu listens, the answer is still true.
        if (NativeMenuObject* owner = menu()) prevented = owner->bubbleSelect(event);
    }
    return prevented;
}

bool NativeMenuItemObject::dispatchType(String* type) {
    lumio::DispatchChain chain(gc());
    // The chain is collected first, so an item nobody listens to costs no event object.
    if (!collectDispatchChain(type, false, chain)) return false;
    return dispatchPrepared(lumio::constructPlainEvent(*this, type, false, false), chain);
}

// ---- ContextMenuItemObject ------------------------------------------------------------------------------

ScriptObject* ContextMenuItemObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ContextMenuItemObject(instances, classObject->prototypePtr());
}

bool ContextMenuItemObject::platformSelect() {
    // Both events share one notice, so an error that leaves selectInScript skips "menuItemSelect"
    // as well. The answer comes from the second event alone: without a listener for it the result
    // is false, whatever the "select" listeners did.
    return runMenuNotice(*this, [this] {
        (void)selectInScript();
        String* type =
            core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::MenuItemSelect));
        lumio::DispatchChain chain(gc());
        if (!collectDispatchChain(type, false, chain)) return false;
        // This player opens no context menus: it holds no object one was opened on, and no owner.
        EventObject* event = lumio::constructEvent(*this, lumio::ApiClass::ContextMenuEvent,
                                                   {stringAtom(type), kFalseAtom, kFalseAtom, kNullObjectAtom,
                                                    kNullObjectAtom});
        return dispatchPrepared(event, chain);
    });
}

// ---- Class objects --------------------------------------------------------------------------------------

ClassClosure* NativeMenu_createClass(DispatchTable* classTable) {
    return createMainPlayerClass<&NativeMenuObject::createInstance>(classTable);
}

}  // namespace vexcore
