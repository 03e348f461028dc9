#include "platform/host/DragManager.h"
#include "platform/host/ScriptedDragSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host {
namespace {

// A system drag the test steers by hand: it keeps what it was asked to carry and the engine's sink.
class FakeDragSource final : public HostDragSource {
public:
    bool startDrag(const DragStart& start, DragEventSink& events) override {
        ++starts;
        last = start;
        sink = &events;
        return accept;
    }
    void cancelDrag(DragEventSink& events) override {
        if (&events == sink) sink = nullptr;
        ++cancels;
    }
    int cancels = 0;
    bool accept = true;
    int starts = 0;
    DragStart last;
    DragEventSink* sink = nullptr;
};

class InstalledDragSource {
public:
    explicit InstalledDragSource(HostDragSource* source) { setHostDragSource(source); }
    ~InstalledDragSource() { setHostDragSource(nullptr); }
    InstalledDragSource(const InstalledDragSource&) = delete;
    InstalledDragSource& operator=(const InstalledDragSource&) = delete;
};

// The script clipboard's life as the drag ends it; reading a dead one is refused.
class FakeDragClipboard final : public DragClipboard {
public:
    void endLife() override { alive = false; }
    [[nodiscard]] bool canRead() const { return alive; }
    bool alive = true;
};

// Writes every notice as "type action", and reads the clipboard where the drop arrives.
class DragNoticeLog final : public DragObserver {
public:
    void dragNotice(const DragNotice& notice) override {
        lines.push_back(std::string(notice.type) + " " + std::string(DragManager::actionName(notice.dropAction)));
        if (notice.type == "nativeDragDrop" && clipboard != nullptr) readAtDrop = clipboard->canRead();
        if (onNotice) onNotice(notice);
    }
    std::vector<std::string> lines;
    const FakeDragClipboard* clipboard = nullptr;
    bool readAtDrop = false;
    std::function<void(const DragNotice&)> onNotice;
};

constexpr DragObjectId kDragInitiatorId = 7;
constexpr DragObjectId kDropTargetId = 9;

DragRequest dragRequestFor(FakeDragClipboard& clipboard, std::uint32_t allowed = kDragActionsAll) {
    DragRequest request;
    request.initiator = kDragInitiatorId;
    request.clipboard = &clipboard;
    request.start.offsetX = 3;
    request.start.offsetY = -4;
    request.start.allowedActions = allowed;
    return request;
}

TEST(DragManager, WithoutHostNothingStarts) {
    FakeDragClipboard clipboard;
    DragNoticeLog log;
    DragManager manager(log);
    EXPECT_FALSE(DragManager::isSupported());
    EXPECT_FALSE(manager.doDrag(dragRequestFor(clipboard)));
    EXPECT_FALSE(manager.isDragging());
    EXPECT_EQ(manager.dragInitiator(), 0U);
    EXPECT_EQ(manager.dropAction(), 0U);
    manager.acceptDragDrop(kDropTargetId);
    EXPECT_EQ(manager.dropTarget(), 0U);
    EXPECT_TRUE(clipboard.alive);
    EXPECT_TRUE(log.lines.empty());
}

// The chosen action within the allowed ones, else the first allowed of copy, move, link.
TEST(DragManager, DropActionTable) {
    struct Case {
        std::uint32_t allowed;
        const char* set;  // null: never set
        const char* expected;
    };
    const Case cases[] = {
        {kDragActionsAll, nullptr, "copy"},
        {kDragActionMove | kDragActionLink, nullptr, "move"},
        {kDragActionLink, nullptr, "link"},
        {0, nullptr, "none"},
        {kDragActionsAll, "link", "link"},
        {kDragActionCopy, "move", "none"},
        {kDragActionsAll, "none", "none"},
        {kDragActionsAll, "bogus", "none"},
        {kDragActionMove, "move", "move"},
    };
    FakeDragSource source;
    InstalledDragSource installed(&source);
    for (const Case& c : cases) {
        FakeDragClipboard clipboard;
        DragNoticeLog log;
        DragManager manager(log);
        ASSERT_TRUE(manager.doDrag(dragRequestFor(clipboard, c.allowed)));
        if (c.set != nullptr) manager.setDropAction(DragManager::actionOf(c.set));
        EXPECT_EQ(DragManager::actionName(manager.dropAction()), c.expected)
            << "allowed " << c.allowed << " set " << (c.set ? c.set : "-");
    }
}

TEST(DragManager, FullDragEndsTheClipboardAfterTheDrop) {
    FakeDragSource source;
    InstalledDragSource installed(&source);
    FakeDragClipboard clipboard;
    DragNoticeLog log;
    DragManager manager(log);
    log.clipboard = &clipboard;
    // The object under the pointer takes the drop and asks for a move.
    log.onNotice = [&](const DragNotice& notice) {
        if (notice.type == "nativeDragOver") {
            manager.acceptDragDrop(kDropTargetId);
            manager.setDropAction(kDragActionMove);
        }
    };

    EXPECT_TRUE(DragManager::isSupported());
    ASSERT_TRUE(manager.doDrag(dragRequestFor(clipboard)));
    EXPECT_EQ(source.last.offsetX, 3);
    EXPECT_EQ(source.last.offsetY, -4);
    EXPECT_EQ(source.last.allowedActions, kDragActionsAll);
    EXPECT_TRUE(manager.isDragging());
    EXPECT_EQ(manager.dragInitiator(), kDragInitiatorId);
    EXPECT_FALSE(manager.doDrag(dragRequestFor(clipboard))) << "one drag at a time";
    EXPECT_EQ(source.starts, 1);

    source.sink->dragEnter(10, 20);
    source.sink->dragOver(11, 21);
    EXPECT_EQ(manager.dropTarget(), kDropTargetId);
    EXPECT_EQ(source.sink->dragDrop(12, 22), kDragActionMove);
    EXPECT_TRUE(log.readAtDrop) << "the drop reads a live clipboard";
    EXPECT_FALSE(clipboard.alive);
    EXPECT_FALSE(clipboard.canRead());
    source.sink->dragComplete(kDragActionMove);

    EXPECT_FALSE(manager.isDragging());
    EXPECT_EQ(manager.dragInitiator(), 0U);
    EXPECT_EQ(manager.dropTarget(), 0U);
    EXPECT_EQ(manager.dropAction(), 0U);
    const std::vector<std::string> expected = {
        "nativeDragStart copy", "nativeDragEnter none", "nativeDragOver none",
        "nativeDragDrop move", "nativeDragComplete move",
    };
    EXPECT_EQ(log.lines, expected);
}

// A new target forgets the old one's action; leaving the target or the window forgets it and its action; a
// drop that no object accepted takes no action, and the clipboard still dies.
TEST(DragManager, TargetsAndRefusedDrops) {
    FakeDragSource source;
    InstalledDragSource installed(&source);
    FakeDragClipboard clipboard;
    DragNoticeLog log;
    DragManager manager(log);
    ASSERT_TRUE(manager.doDrag(dragRequestFor(clipboard, kDragActionCopy | kDragActionLink)));

    manager.acceptDragDrop(kDropTargetId);
    manager.setDropAction(kDragActionLink);
    manager.acceptDragDrop(kDropTargetId);
    EXPECT_EQ(manager.dropAction(), kDragActionLink) << "the same target keeps its choice";
    manager.acceptDragDrop(kDropTargetId + 1);
    EXPECT_EQ(manager.dropAction(), kDragActionCopy);

    manager.leaveTarget(kDropTargetId);
    EXPECT_EQ(manager.dropTarget(), kDropTargetId + 1) << "leaving another object keeps the target";
    manager.setDropAction(kDragActionLink);
    manager.leaveTarget(kDropTargetId + 1);
    EXPECT_EQ(manager.dropTarget(), 0U) << "leaving the target ends its acceptance";
    EXPECT_EQ(manager.dropAction(), kDragActionCopy);

    manager.acceptDragDrop(kDropTargetId + 1);
    manager.setDropAction(kDragActionLink);
    source.sink->dragExit();
    EXPECT_EQ(manager.dropTarget(), 0U);
    EXPECT_EQ(manager.dropAction(), kDragActionCopy);

    EXPECT_EQ(source.sink->dragDrop(1, 1), 0U);
    EXPECT_FALSE(clipboard.alive);
    source.sink->dragComplete(kDragActionMove);  // an action the drag never allowed
    EXPECT_EQ(log.lines.back(), "nativeDragComplete none");
    EXPECT_EQ(log.lines[1], "nativeDragExit link");
}

// A refused start keeps the clipboard alive; a drag cancelled without a drop still ends it, and so
// does a manager that goes while its drag runs.
TEST(DragManager, RefusedCancelledAndAbandonedDrags) {
    FakeDragSource source;
    InstalledDragSource installed(&source);
    DragNoticeLog log;
    FakeDragClipboard refused;
    {
        DragManager manager(log);
        source.accept = false;
        EXPECT_FALSE(manager.doDrag(dragRequestFor(refused)));
        EXPECT_FALSE(manager.isDragging());
        EXPECT_TRUE(refused.alive);

        source.accept = true;
        FakeDragClipboard cancelled;
        ASSERT_TRUE(manager.doDrag(dragRequestFor(cancelled)));
        source.sink->dragExit();
        source.sink->dragComplete(0);
        EXPECT_FALSE(cancelled.alive);
        EXPECT_EQ(log.lines.back(), "nativeDragComplete none");
    }
    FakeDragClipboard abandoned;
    {
        DragManager manager(log);
        ASSERT_TRUE(manager.doDrag(dragRequestFor(abandoned)));
    }
    EXPECT_EQ(source.sink, nullptr) << "the host no longer reports to a manager that went";
    EXPECT_EQ(source.cancels, 1);
    EXPECT_FALSE(abandoned.alive);
}

// The input script's drag source: lines while no drag runs do nothing; the first move enters the
// window, a leave exits it and the next move enters again; a drop reports the pointer there first, and
// the drag is over before the initiator hears of its end, so that it may start the next one there.
TEST(ScriptedDragSource, LinesBecomeTheHostsReports) {
    ScriptedDragSource source;
    InstalledDragSource installed(&source);
    FakeDragClipboard first;
    FakeDragClipboard second;
    DragNoticeLog log;
    DragManager manager(log);
    bool restarted = false;
    log.onNotice = [&](const DragNotice& notice) {
        if (notice.type == "nativeDragOver") manager.acceptDragDrop(kDropTargetId);
        if (notice.type == "nativeDragComplete" && !restarted) {
            restarted = true;
            EXPECT_TRUE(manager.doDrag(dragRequestFor(second, kDragActionLink)));
        }
    };
    source.move(1, 1);
    source.drop(1, 1);
    EXPECT_TRUE(log.lines.empty());

    ASSERT_TRUE(manager.doDrag(dragRequestFor(first)));
    source.move(5, 5);
    source.leave();
    source.leave();
    source.drop(6, 6);
    EXPECT_FALSE(first.alive);
    ASSERT_TRUE(source.dragging()) << "the second drag started from the first one's end";
    source.cancel();
    EXPECT_FALSE(source.dragging());
    EXPECT_FALSE(second.alive);
    const std::vector<std::string> expected = {
        "nativeDragStart copy", "nativeDragEnter none", "nativeDragOver none", "nativeDragExit copy",
        "nativeDragEnter none", "nativeDragOver none", "nativeDragDrop copy", "nativeDragComplete copy",
        "nativeDragStart link", "nativeDragComplete none",
    };
    EXPECT_EQ(log.lines, expected);
}

}  // namespace
}  // namespace host
