#include <gtest/gtest.h>

#include "platform/system/HostMenuElementPeer.h"
#include "platform/system/HostMenuPeer.h"
#include "platform/system/MenuPeerPlayer.h"
#include "platform/system/PlatformMenuItemPeer.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace platform {
namespace {

struct ScriptObject final : pelgc::RCObject {
    bool trace(pelgc::GC*, std::size_t) override { return false; }
};

class RecordingPlayer final : public MenuPeerPlayer {
public:
    void setMenuSelectionMark(bool marked) override { marks.push_back(marked); }
    bool hasVmCore() const override { return vmCore; }
    int32_t forwardMenuSelection(pelgc::RCObject& object, int32_t flag, int32_t detail) override {
        markedWhileForwarding = !marks.empty() && marks.back();
        forwardedTo = &object;
        return flag * 100 + detail;
    }

    bool vmCore = true;
    std::vector<bool> marks;
    bool markedWhileForwarding = false;
    pelgc::RCObject* forwardedTo = nullptr;
};

using MenuPeersTest = pelgc::testing::CollectorFixture;

TEST_F(MenuPeersTest, MenuPeerKeepsItsMenuAndAnswersZero) {
    RecordingPlayer player;
    auto* menu = new (&gc()) ScriptObject;
    HostMenuPeer* peer = HostMenuPeer::create(gc(), &player, menu);
    EXPECT_EQ(peer->scriptObject(), menu);
    EXPECT_EQ(menu->count(), 1u);
    for (int32_t position = 1; position < PlatformMenuPeer::kOperationCount; ++position) {
        EXPECT_EQ(peer->menuOperation(position, 42), 0) << position;
    }
    EXPECT_EQ(peer->menuOperation(PlatformMenuPeer::kOperationCount, 42), 42);
    delete peer;
    EXPECT_EQ(menu->count(), 0u);
}

TEST_F(MenuPeersTest, ElementPeerAnswersItsFixedTable) {
    using Kind = MenuElementAnswer::Kind;
    RecordingPlayer player;
    auto* menuPeer = new (&gc()) ScriptObject;
    HostMenuElementPeer* peer = createMenuElementPeer(gc(), &player, menuPeer, 1);
    const MenuElementAnswer zero{Kind::kInteger, 0}, one{Kind::kInteger, 1}, nothing{Kind::kNothing, 0};
    const MenuElementAnswer expected[] = {zero, zero,    zero, one,     nothing, one,     nothing,
                                          {Kind::kZeroBytes8, 0}, nothing, zero, nothing, zero,
                                          nothing, zero, nothing, zero, nothing, zero, zero, nothing, one};
    static_assert(std::size(expected) == MenuElementPeer::kOperationCount);
    for (int32_t position = 1; position <= MenuElementPeer::kOperationCount; ++position) {
        EXPECT_EQ(peer->operation(position), expected[position - 1]) << position;
    }
    EXPECT_EQ(peer->operation(0), nothing);
    EXPECT_EQ(peer->operation(22), nothing);
    EXPECT_EQ(peer->scriptObject(), menuPeer);
    EXPECT_EQ(peer->secondReference(), nullptr);
    EXPECT_EQ(peer->flag(), 1);
    EXPECT_EQ(peer->text(), nullptr);
    delete peer;
}

TEST_F(MenuPeersTest, ElementPeerFreesWhatItOwnsAndDropsItsReferences) {
    struct Attachment final : HostMenuElementPeer::Attachment {
        explicit Attachment(bool* destroyed) : destroyed(destroyed) {}
        ~Attachment() override { *destroyed = true; }
        bool* destroyed;
    };
    bool destroyed = false;
    auto* menuPeer = new (&gc()) ScriptObject;
    auto* second = new (&gc()) ScriptObject;
    HostMenuElementPeer* peer = createMenuElementPeer(gc(), nullptr, menuPeer, 0);
    peer->setSecondReference(second);
    peer->setText("Open Recent");
    peer->setText("Open");
    peer->setAttachment(std::make_unique<Attachment>(&destroyed));
    EXPECT_STREQ(peer->text(), "Open");
    EXPECT_EQ(second->count(), 1u);
    delete peer;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(menuPeer->count(), 0u);
    EXPECT_EQ(second->count(), 0u);
}

TEST_F(MenuPeersTest, ItemSelectionForwardsToTheScriptObject) {
    RecordingPlayer player;
    auto* item = new (&gc()) PlatformMenuItemPeer(&player);
    EXPECT_EQ(item->select(1, 7), 0);  // no script object yet
    auto* object = new (&gc()) ScriptObject;
    item->setScriptObject(object);
    EXPECT_EQ(item->select(1, 7), 107);
    EXPECT_TRUE(player.markedWhileForwarding);
    EXPECT_EQ(player.forwardedTo, object);
    EXPECT_EQ(player.marks, (std::vector<bool>{true, false, true, false}));

    // Flag 0 forwards without marking the player.
    player.marks.clear();
    EXPECT_EQ(item->select(0, 3), 3);
    EXPECT_TRUE(player.marks.empty());

    // Without a VM core nothing is forwarded.
    player.vmCore = false;
    player.forwardedTo = nullptr;
    EXPECT_EQ(item->select(0, 3), 0);
    EXPECT_EQ(player.forwardedTo, nullptr);
    delete item;
    EXPECT_EQ(object->count(), 0u);
}

}  // namespace
}  // namespace platform
