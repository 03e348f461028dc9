#include <memory>
#include <string>
#include <vector>

#include "player/core/ApiClassTable.h"
#include "player/core/PlatformMenu.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/NativeMenuObject.h"
#include "tests/player/support/EngineScriptCompiler.h"
#include "tests/shell/ios/ShellPlayerFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ScriptException.h"
#include "vm/core/StringUtf8Buffer.h"

namespace ios::testing {
namespace {

// A platform with real menus: each menu knows its items and the item it hangs from.
struct TreeMenuItem;
struct TreeMenu final : lumio::PlatformMenu {
    TreeMenuItem* parent = nullptr;
    std::vector<TreeMenuItem*> items;
    lumio::PlatformMenuItem* parentItem() const override;
    int32_t itemCount() const override { return static_cast<int32_t>(items.size()); }
    lumio::PlatformMenuItem* itemAt(int32_t index) const override;
};
struct TreeMenuItem final : lumio::PlatformMenuItem {
    TreeMenuItem() : PlatformMenuItem(nullptr, false) {}
    TreeMenu* owner = nullptr;
    TreeMenu* sub = nullptr;
    lumio::PlatformMenu* menu() const override { return owner; }
    lumio::PlatformMenu* submenu() const override { return sub; }
};
lumio::PlatformMenuItem* TreeMenu::parentItem() const { return parent; }
lumio::PlatformMenuItem* TreeMenu::itemAt(int32_t index) const {
    return index >= 0 && index < itemCount() ? items[static_cast<std::size_t>(index)] : nullptr;
}

// Listeners that write "name type" lines to the global log, and can stop the event.
constexpr const char* kListenerScript = R"(
package {
import lumio.events.Event;
import lumio.events.ContextMenuEvent;
import lumio.ui.ContextMenuItem;
public var log:Array = [];
public function listener(name:String, stop:Boolean):Function {
  return function(e:Event):void {
    var line:String = name + " " + e.type;
    if (e is ContextMenuEvent) line += " " + ContextMenuEvent(e).mouseTarget;
    log.push(line);
    if (stop) e.stopPropagation();
  };
}
public var kept:Array = [];
public function contextItem():ContextMenuItem {
  var item:ContextMenuItem = new ContextMenuItem("Zoom");
  kept.push(item);
  return item;
}
}
)";

class NativeMenuPeersTest : public ShellPlayerFixture {
protected:
    void SetUp() override {
        ShellPlayerFixture::SetUp();
        // root: [file (submenu: [open]), edit]
        root_.items = {&file_, &edit_};
        file_.owner = &root_;
        edit_.owner = &root_;
        file_.sub = &fileMenu_;
        fileMenu_.parent = &file_;
        fileMenu_.items = {&open_};
        open_.owner = &fileMenu_;
        player_ = &makePlayer();
        ASSERT_TRUE(player_->loadMovie("app:/Main.lmv"));
        core_ = player_->vmCore();
        const std::vector<uint8_t> block = lumio::testing::compileAgainstEngine(kListenerScript);
        ASSERT_FALSE(block.empty());
        ASSERT_EQ(core_->runBlock(block, nullptr, &global_), nullptr);
    }

    void TearDown() override {
        // The platform's objects let their peers go while the player still lives.
        root_.peer().set(nullptr);
        fileMenu_.peer().set(nullptr);
        for (TreeMenuItem* item : {&file_, &edit_, &open_}) item->peer().set(nullptr);
        ShellPlayerFixture::TearDown();
    }

    vexcore::Atom global(const char* name) {
        return core_->engineToplevel()->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name));
    }
    // Adds listener(name, stop) for type on the object.
    void listen(vexcore::ScriptObject* object, const char* type, const char* name, bool stop = false) {
        vexcore::Atom arguments[3] = {global_->toAtom(), vexcore::stringAtom(core_->internConstantStringLatin1(name)),
                                      stop ? vexcore::kTrueAtom : vexcore::kFalseAtom};
        vexcore::Atom made = vexcore::atomObject(global("listener"))->call(2, arguments);
        auto* dispatcher = vexcore::EventDispatcherObject::fromObject(object);
        ASSERT_NE(dispatcher, nullptr);
        dispatcher->addEventListener(core_->internConstantStringLatin1(type), vexcore::atomObject(made), false, 0, false);
    }
    // The log's lines, joined by "|", and the log emptied.
    std::string takeLog() {
        std::string text;
        vexcore::ScriptObject* log = vexcore::atomObject(global("log"));
        const uint32_t length = log->getLength();
        for (uint32_t i = 0; i < length; ++i) {
            if (i > 0) text += "|";
            text += vexcore::StringUtf8Buffer(vexcore::atomString(log->getUintProperty(i))).c_str();
        }
        log->setLength(0);
        return text;
    }
    vexcore::NativeMenuObject* rootPeer() { return vexcore::NativeMenuObject::peerFor(*core_->engineToplevel(), &root_); }

    TreeMenu root_;
    TreeMenu fileMenu_;
    TreeMenuItem file_;
    TreeMenuItem edit_;
    TreeMenuItem open_;
    CTPlayer* player_ = nullptr;
    lumio::PlayerVmCore* core_ = nullptr;
    vexcore::ScriptObject* global_ = nullptr;
};

// A "select" listener on the root gives every platform item of the tree its script peer; the user's
// choice of a submenu's item is heard by the item, then bubbles through the submenu to the root, until
// a listener stops it; the root's own script peer stays the same.
TEST_F(NativeMenuPeersTest, SelectBubblesFromTheItemThroughItsMenus) {
    vexcore::ScriptException* failed = core_->runScriptEntry([&] {
        vexcore::NativeMenuObject* root = rootPeer();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(rootPeer(), root);
        EXPECT_EQ(open_.peer().get(), nullptr);
        listen(root, "select", "root");
        ASSERT_NE(open_.peer().get(), nullptr);
        ASSERT_NE(fileMenu_.peer().get(), nullptr);
        EXPECT_NE(edit_.peer().get(), nullptr);
        auto* open = vexcore::NativeMenuItemObject::fromObject(open_.peer().get());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->menu(), fileMenu_.peer().get());
        EXPECT_EQ(vexcore::NativeMenuItemObject::fromObject(file_.peer().get())->submenu(), fileMenu_.peer().get());

        // Each step adds its listeners to those of the steps before.
        struct Step {
            bool itemListens;
            bool submenuStops;
            const char* heard;
        };
        for (const Step step : {Step{false, false, "root select"}, Step{true, false, "open select|root select"},
                                Step{false, true, "open select|file select"}}) {
            if (step.itemListens) listen(open, "select", "open");
            if (step.submenuStops) listen(fileMenu_.peer().get(), "select", "file", true);
            (void)open->platformSelect();
            EXPECT_EQ(takeLog(), step.heard) << step.itemListens << step.submenuStops;
        }
    });
    EXPECT_EQ(failed, nullptr);
}

// "displaying" goes to the menu, then to each item that listens; a context menu item's select is also
// "menuItemSelect", with no mouse target on a player that opens no context menus.
TEST_F(NativeMenuPeersTest, TreeNoticesAndContextMenuItemSelect) {
    vexcore::ScriptException* failed = core_->runScriptEntry([&] {
        vexcore::NativeMenuObject* root = rootPeer();
        listen(root, "displaying", "root");
        listen(root->itemAt(1), "displaying", "edit");
        EXPECT_EQ(root->itemAt(2), nullptr);
        (void)root->dispatchDisplaying();
        EXPECT_EQ(takeLog(), "root displaying|edit displaying");

        vexcore::Atom self[1] = {global_->toAtom()};
        vexcore::ScriptObject* item = vexcore::atomObject(vexcore::atomObject(global("contextItem"))->call(0, self));
        auto* contextItem = vexcore::NativeMenuItemObject::fromObject(item);
        ASSERT_NE(contextItem, nullptr);
        listen(item, "select", "item");
        listen(item, "menuItemSelect", "item");
        EXPECT_FALSE(contextItem->platformSelect());
        EXPECT_EQ(takeLog(), "item select|item menuItemSelect null");
    });
    EXPECT_EQ(failed, nullptr);
}

// Platform menu objects that outlive the core hold none of its peers once it has gone.
TEST_F(NativeMenuPeersTest, PlatformObjectsOutlivingTheCoreLetTheirPeersGo) {
    vexcore::ScriptException* failed = core_->runScriptEntry([&] {
        ASSERT_NE(rootPeer(), nullptr);
        ASSERT_NE(rootPeer()->itemAt(0), nullptr);
    });
    ASSERT_EQ(failed, nullptr);
    ASSERT_NE(file_.peer().get(), nullptr);
    players_.clear();
    core_ = nullptr;
    EXPECT_EQ(root_.peer().get(), nullptr);
    EXPECT_EQ(file_.peer().get(), nullptr);
}

}  // namespace
}  // namespace ios::testing
