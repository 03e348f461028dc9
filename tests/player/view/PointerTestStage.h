#pragma once

// A stage double for the pointer dispatch: display-tree nodes with device rectangles (the last
// rectangle holding a point wins the hit test), a virtual clock, a content version, and a log of
// every event in the form "type@target", with "<related" and "#count" when they are set.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/geom/SRECT.h"
#include "display/list/ChildList.h"
#include "display/list/SObject.h"
#include "api/events/InputRecords.h"
#include "player/view/PointerStage.h"
#include "player/view/PointerState.h"
#include "tests/display/list/TreeTestHost.h"

namespace lumio::testing {

class PointerTestStage : public PointerStage {
public:
    PointerTestStage() : state(tree.gc()) {
        tree.stageRoot = tree.node("stage");
    }

    // A node under parent (the stage when null) that takes the pointer inside box (device pixels).
    SObject* add(const std::string& name, SObject* parent, const SRECT& box, bool withScriptObject = true) {
        SObject* node = tree.node(name, withScriptObject);
        ChildList::addChildAt(*node, parent != nullptr ? *parent : *tree.stageRoot, 1 << 20, false);
        boxes.emplace_back(node, box);
        return node;
    }
    void remove(SObject& node) { ChildList::removeChild(node, false); }

    bool paused() override { return isPaused; }
    int32_t contentVersion() override { return version; }
    int32_t nowMs() override { return now; }
    SObject* hitTest(int32_t x, int32_t y) override {
        ++hitTests;
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
            const SRECT& r = it->second;
            if (tree.isOnStage(*it->first) && x >= r.xmin && x < r.xmax && y >= r.ymin && y < r.ymax) return it->first;
        }
        return nullptr;
    }
    SObject* root() override { return tree.stageRoot; }
    bool blocksPointerEvents(SObject& node) override { return node.name == blockingName; }
    bool hasScriptObject(SObject& node) override { return node.scriptObject() != nullptr; }
    bool isOnDisplayList(SObject& node) override { return tree.isOnStage(node); }
    bool doubleClickEnabled(SObject& node) override { return node.name != noDoubleClickName; }
    bool trackAsMenu(SObject& node) override { return node.name == menuName; }

    DispatchOutcome dispatchMouse(SObject& target, const MouseEventRequest& request) override {
        std::string line = std::string(pointerEventTypeName(request.type)) + "@" + target.name;
        if (request.related != nullptr) line += "<" + request.related->name;
        if (request.clickCount != 0) line += "#" + std::to_string(request.clickCount);
        if (request.movement) line += " moved";
        if (request.bubbles != expectBubbles(request.type)) line += " WRONG-BUBBLES";
        log.push_back(line);
        return {true, target.name == preventingName};
    }
    DispatchOutcome dispatchTouch(SObject& target, PointerEventType type, bool bubbles, TouchRecord& record,
                                  SObject* related) override {
        (void)record;
        std::string line = std::string(pointerEventTypeName(type)) + "@" + target.name;
        if (related != nullptr) line += "<" + related->name;
        if (bubbles != expectBubbles(type)) line += " WRONG-BUBBLES";
        log.push_back(line);
        return {true, false};
    }
    DispatchOutcome dispatchGesture(SObject& target, const GestureRecord& record) override {
        log.push_back("gesture@" + target.name + " phase " + std::to_string(record.phase));
        return {true, false};
    }

    // The roll events are the only ones that do not bubble.
    static bool expectBubbles(PointerEventType type) {
        switch (type) {
        case PointerEventType::RollOver:
        case PointerEventType::RollOut:
        case PointerEventType::TouchRollOver:
        case PointerEventType::TouchRollOut:
        case PointerEventType::ProximityRollOver:
        case PointerEventType::ProximityRollOut:
            return false;
        default:
            return true;
        }
    }

    // The log since the last call, as one line.
    std::string take() {
        std::string joined;
        for (const std::string& line : log) joined += (joined.empty() ? "" : " ") + line;
        log.clear();
        return joined;
    }

    TreeTestHost tree;
    PointerState state;
    std::vector<std::pair<SObject*, SRECT>> boxes;
    std::vector<std::string> log;
    bool isPaused = false;
    int32_t version = 44;
    int32_t now = 1000000;
    int32_t hitTests = 0;
    std::string blockingName;
    std::string noDoubleClickName;
    std::string menuName;
    std::string preventingName;
};

}  // namespace lumio::testing
