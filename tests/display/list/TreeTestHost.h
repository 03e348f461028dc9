#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace lumio::testing {

// A script error the host double raised, carrying its id.
struct TreeScriptError {
    PlayerError error;
};

// A script object double: the tree only holds and releases it.
struct ScriptObjectDouble : pelgc::RCObject {
    bool trace(pelgc::GC*, std::size_t) override { return false; }
};

// The player as the tree sees it: a quiet collector, a shared default record, a stage made of the
// subtree under stageRoot, and a log of the tree events ("added:a", ...). A test may hook the event
// dispatch to act from inside a handler.
class TreeTestHost : public NodeHost {
public:
    TreeTestHost() {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCConfig config;
        config.initialPages = 500000;
        config.stress = false;
        gc_ = std::make_unique<pelgc::GC>(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), config);
        shared_ = new (gc_.get()) SObjectAuxiliaryData();
    }

    pelgc::GC& gc() override { return *gc_; }
    SObjectAuxiliaryData& sharedAuxiliaryData() override { return *shared_; }
    bool isOnStage(const SObject& node) override {
        for (const SObject* n = &node; n != nullptr; n = n->parent()) {
            if (n == stageRoot) return true;
        }
        return false;
    }
    void dispatchTreeEvent(SObject& node, TreeEvent event) override {
        static constexpr const char* kNames[] = {"added", "addedToStage", "removed", "removedFromStage"};
        events.push_back(std::string(kNames[static_cast<int>(event)]) + ":" + node.name);
        if (onEvent) onEvent(node, event);
    }
    bool isAborting() override { return false; }
    [[noreturn]] void throwError(PlayerError error) override { throw TreeScriptError{error}; }
    void requestShutdown() override { shutdownRequested = true; }
    void invalidateDrawnBounds(const SRECT& deviceBounds) override { drawnAreas.push_back(deviceBounds); }

    // A named node with a script object. The collector never collects on its own here, so nodes
    // need no roots.
    SObject* node(const std::string& name, bool withScriptObject = true) {
        SObject* n = SObject::create(*this);
        n->name = name;
        if (withScriptObject) n->setScriptObject(new (gc_.get()) ScriptObjectDouble());
        return n;
    }

    SObject* stageRoot = nullptr;
    std::vector<std::string> events;
    std::function<void(SObject&, TreeEvent)> onEvent;
    bool shutdownRequested = false;
    // The device rectangles handed back for repainting, in order.
    std::vector<SRECT> drawnAreas;

private:
    std::unique_ptr<pelgc::GC> gc_;
    SObjectAuxiliaryData* shared_ = nullptr;
};

}  // namespace lumio::testing
