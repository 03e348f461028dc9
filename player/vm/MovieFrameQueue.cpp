// The script work of a player's frame: the script objects of the nodes the timelines placed are
// constructed in display-tree order (a parent before its children, named children bound as properties
// of their parent), then the frame scripts run, each followed by the constructions it caused.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "display/list/NodeHost.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/CharacterScalingGrid.h"
#include "player/movie/InstanceNames.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/FrameConstruction.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

namespace {

enum class QueueMode { Construct, FrameScripts };

// The class of a node's character when no symbol class is bound to it.
std::optional<ApiClass> defaultClassOfKind(int32_t kind) {
    switch (static_cast<CharacterKind>(kind)) {
        case CharacterKind::Shape:
            return ApiClass::Shape;
        case CharacterKind::Button:
            return ApiClass::SimpleButton;
        case CharacterKind::MorphShape:
            return ApiClass::MorphShape;
        case CharacterKind::EditText:
            return ApiClass::TextField;
        case CharacterKind::Sprite:
        case CharacterKind::LoadedMovieRoot:
        case CharacterKind::TimelineRoot:
            return ApiClass::MovieClip;
        default:
            // Static texts, videos and bitmaps get their script objects with their classes.
            return std::nullopt;
    }
}

uint16_t placeholderIdOfKind(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::EditText:
            return PlayerVmCore::kPlaceholderEditTextId;
        case CharacterKind::Shape:
            return PlayerVmCore::kPlaceholderShapeId;
        default:
            return PlayerVmCore::kPlaceholderSpriteId;
    }
}

bool isSpriteCharacterKind(int32_t kind) {
    return kind == static_cast<int32_t>(CharacterKind::Sprite) ||
           kind == static_cast<int32_t>(CharacterKind::LoadedMovieRoot);
}

// Appends the marked nodes of node's subtree to queue in tree order (a parent before its children,
// siblings in list order), clearing their marks.
void requeueInTreeOrder(SObject& node, std::vector<SObject*>& queue) {
    if (node.has(SObjectFlag::ConstructionOrderMark)) {
        node.clear(SObjectFlag::ConstructionOrderMark);
        queue.push_back(&node);
    }
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        requeueInTreeOrder(*child, queue);
    }
}

// The script object of a node, of the class bound to its character or the class of its kind; null
// when it has none or its construction failed (reported).
vexcore::ScriptObject* createScriptObjectForNode(PlayerVmCore& core, FrameConstruction& frame,
                                                       SObject& node) {
    const CharacterRecord* character = node.character();
    if (character == nullptr || character->movie == nullptr) return nullptr;
    MovieScripts* scripts = MovieScripts::find(*character->movie);
    if (scripts == nullptr) return nullptr;
    vexcore::ClassClosure* classObject = scripts->toplevel().findClassForCharacter(*character);
    // The classes of the movie's own toplevel (its sandbox's).
    const ApiClassTable& classes = core.engineHost().apiClassesOf(&scripts->toplevel());
    // A bitmap bound to a BitmapData class is placed as a Bitmap, which shows that class's pixels.
    vexcore::ClassClosure* bitmapDataClass = classes.get(ApiClass::BitmapData);
    if (classObject != nullptr && node.kind() == static_cast<int32_t>(CharacterKind::Bitmap) &&
        classObject->instanceTraits()->isSubtypeOf(bitmapDataClass->instanceTraits())) {
        classObject = classes.get(ApiClass::Bitmap);
    }
    if (classObject == nullptr) {
        if (const std::optional<ApiClass> byKind = defaultClassOfKind(node.kind())) {
            classObject = classes.get(*byKind);
        }
    }
    if (classObject == nullptr) return nullptr;

    vexcore::ScriptObject* made = nullptr;
    frame.constructingNode = &node;
    vexcore::ScriptException* failed = core.runScriptEntry([&] {
        vexcore::ScriptObject* object = classObject->constructEmpty();
        auto* displayObject = vexcore::DisplayObjectObject::fromObject(object);
        if (displayObject == nullptr) {
            const vexcore::Traits* traits = classObject->instanceTraits();
            scripts->toplevel().throwTypeError(playerError(PlayerError::ClassInheritDisplayObjectLink),
                                               traits != nullptr ? traits->name() : nullptr);
        }
        // The placement's metadata value becomes the object's metaData.
        if (node.placementMetadata != nullptr) {
            displayObject->setMetaData(core.decodePlacementMetadata(scripts->toplevel(), node.placementMetadata,
                                                                    node.placementMetadataLength));
        }
        // The node joined its parent (and perhaps a stage) before it had a script object: the object
        // hears of it now.
        (void)displayObject->dispatchSimpleEvent(core.constantString(ConstantString::Added), true, false);
        if (node.host().isOnStage(node)) {
            (void)displayObject->dispatchSimpleEvent(core.constantString(ConstantString::AddedToStage), false, false);
        }
        // A class that is no MovieClip bound to a sprite keeps its timeline still.
        if (isSpriteCharacterKind(node.kind()) && !displayObject->takesFrameScripts()) {
            if (auto* timeline = dynamic_cast<ScriptThread*>(node.timeline())) timeline->stop();
        }
        made = object;
    });
    frame.constructingNode = nullptr;
    scripts->reportUncaught(failed);
    return made;
}

// Constructs the script object of one node and binds a timeline-given name on its parent.
void constructNodeScript(PlayerVmCore& core, FrameConstruction& frame, SObject& node) {
    // A node torn down since it was queued (a frame rebuild kept the old object in its place) gets none;
    // after content failed verification no object is made (the player is shutting down).
    if (node.scriptObject() != nullptr || node.finalized() || core.verifyErrorSeen()) return;
    vexcore::ScriptObject* object = createScriptObjectForNode(core, frame, node);
    if (object == nullptr) return;
    // A name the timeline gave the node is a property of the parent's script object.
    SObject* parent = node.parent();
    if (node.name.empty() || node.has(SObjectFlag::NameGenerated) || parent == nullptr) return;
    auto* parentObject = static_cast<vexcore::ScriptObject*>(parent->scriptObject());
    if (parentObject == nullptr) return;
    MovieScripts* scripts = MovieScripts::find(*node.character()->movie);
    vexcore::ScriptException* failed = core.runScriptEntry([&] {
        vexcore::String* name = core.internStringUTF8(node.name.c_str(), static_cast<int32_t>(node.name.size()));
        scripts->toplevel().setPublicProperty(parentObject->toAtom(), name, object->toAtom());
    });
    scripts->reportUncaught(failed);
}

// Reorders queue into display-tree order, then constructs (Construct) or runs frame scripts
// (FrameScripts, each followed by the constructions it queued).
void runConstructionQueue(PlayerVmCore& core, FrameConstruction& frame, std::vector<SObject*>& queue,
                                 QueueMode mode) {
    if (queue.empty()) return;
    // Mark the queued nodes and collect the subtrees they belong to, in first-seen order.
    std::vector<SObject*>& roots = frame.orderRoots;
    const std::size_t firstRoot = roots.size();
    for (SObject* node : queue) {
        if (node == nullptr) continue;
        if (mode == QueueMode::FrameScripts) {
            auto* object = vexcore::DisplayObjectObject::ofNode(node);
            if (object == nullptr || !object->takesFrameScripts()) continue;
        }
        node->set(SObjectFlag::ConstructionOrderMark);
        SObject* top = node;
        while (top->parent() != nullptr) top = top->parent();
        if (std::find(roots.begin() + static_cast<std::ptrdiff_t>(firstRoot), roots.end(), top) == roots.end()) {
            roots.push_back(top);
        }
    }
    queue.clear();
    for (std::size_t i = firstRoot; i < roots.size(); ++i) requeueInTreeOrder(*roots[i], queue);
    roots.resize(firstRoot);

    // The length is read again each time: the work may queue more.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        SObject* node = queue[i];
        if (mode == QueueMode::Construct) {
            constructNodeScript(core, frame, *node);
            node->clear(SObjectFlag::ConstructionQueued);
            continue;
        }
        // Frame scripts stop for good once content failed verification.
        if (core.verifyErrorSeen()) break;
        if (auto* object = vexcore::DisplayObjectObject::ofNode(node)) {
            object->runCurrentFrameScript();
        }
        // What the frame script placed is constructed before the next frame script runs.
        std::vector<SObject*>& placed = frame.frameScriptQueue;
        for (std::size_t j = 0; j < placed.size(); ++j) {
            SObject* child = placed[j];
            placed[j] = nullptr;
            if (child == nullptr) continue;
            constructNodeScript(core, frame, *child);
            child->clear(SObjectFlag::ConstructionQueued);
        }
        placed.clear();
    }
    queue.clear();
}

}  // namespace

SObject* PlayerVmCore::constructingNode() const { return frameConstruction_->constructingNode; }

SObject* PlayerVmCore::exchangeConstructingNode(SObject* node) {
    return std::exchange(frameConstruction_->constructingNode, node);
}

void PlayerVmCore::queueForConstruction(SObject& node) {
    frameConstruction_->frameScriptQueue.push_back(&node);
    node.set(SObjectFlag::ConstructionQueued);
}

void PlayerVmCore::queueIfParentConstructed(SObject& node) {
    if (node.parent() != nullptr && node.parent()->scriptObject() != nullptr) queueForConstruction(node);
}

void PlayerVmCore::queueForFrameScript(SObject& node) { frameConstruction_->exitFrameQueue.push_back(&node); }

void PlayerVmCore::executeQueuedActions() {
    FrameConstruction& frame = *frameConstruction_;
    // One timeout period for the frame's queued work.
    const ScriptTimeoutDisarm clock(&timeout_, owner_.scriptTimeLimitMillis());
    // After content failed verification no queued work runs.
    if (verifyErrorSeen_) return;
    // Constructions, then "frameConstructed" (and "frameLabel") on every stage, then the frame scripts,
    // then "exitFrame" on every stage.
    runConstructionQueue(*this, frame, frame.frameScriptQueue, QueueMode::Construct);
    FrameLabelQuery* labels = owner_.frameLabels();
    for (DisplayList* stage : eventHost_.displayLists()) {
        if (verifyErrorSeen_) return;
        dispatchFrameConstructed(stage);
        if (labels != nullptr) dispatchFrameLabels(stage, nullptr, *labels);
    }
    runConstructionQueue(*this, frame, frame.exitFrameQueue, QueueMode::FrameScripts);
    for (DisplayList* stage : eventHost_.displayLists()) {
        if (verifyErrorSeen_) return;
        dispatchExitFrame(stage);
    }
}

void PlayerVmCore::dropQueuedFrameWork() {
    FrameConstruction& frame = *frameConstruction_;
    for (SObject* node : frame.frameScriptQueue) {
        if (node != nullptr) node->clear(SObjectFlag::ConstructionQueued);
    }
    frame.frameScriptQueue.clear();
    frame.exitFrameQueue.clear();
    frame.deferredInits.clear();
    frame.runningInits.clear();
    ++frame.resetCount;
}

vexcore::ScriptObject* PlayerVmCore::createScriptObjectForNode(SObject& node) {
    return lumio::createScriptObjectForNode(*this, *frameConstruction_, node);
}

SObject* PlayerVmCore::createNativeDisplayObject(vexcore::ScriptObject& object, CharacterRecord* character,
                                                 ScriptPlayer* movie, CharacterKind placeholderKind) {
    NodeHost* host = owner_.nodeHost();
    auto* displayObject = vexcore::DisplayObjectObject::fromObject(&object);
    if (host == nullptr || displayObject == nullptr) return nullptr;
    if (character == nullptr && movie != nullptr) {
        character = movie->dictionary().find(placeholderIdOfKind(placeholderKind));
        if (character == nullptr) {
            character = movie->dictionary().create(placeholderIdOfKind(placeholderKind));
            if (character == nullptr) return nullptr;
            character->kind = placeholderKind;
        }
        if (character->kind != placeholderKind && placeholderKind != CharacterKind::Shape) return nullptr;
    }
    SObject* node = SObject::create(*host);
    node->set(SObjectFlag::Detached);
    node->set(SObjectFlag::Visible);
    if (character != nullptr) {
        node->setCharacter(character, static_cast<int32_t>(character->kind));
        applyCharacterScalingGrid(*node);
    }
    if (CorePlayer* player = owner_.player()) assignInstanceName(*node, *player);
    displayObject->bindNode(*node);
    return node;
}

}  // namespace lumio
