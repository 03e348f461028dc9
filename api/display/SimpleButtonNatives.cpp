// The native members of lumio.display::SimpleButton: construction from the button character's
// records, the four state objects, the state change that shows one of them, and the legacy
// enabled, useHandCursor and trackAsMenu flags.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "api_glue.h"
#include "display/list/ChildList.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/buttons/ButtonRecords.h"
#include "player/movie/buttons/LegacyButtonStates.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/LegacyNodeProperties.h"
#include "api/display/MovieClipObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/SimpleButtonObject.h"
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The record flag of each state list, in the order of the lists.
constexpr std::array<uint8_t, 4> kButtonStateListBits = {lumio::kButtonStateUp, lumio::kButtonStateOver,
                                                         lumio::kButtonStateDown, lumio::kButtonStateHitTest};

// One object of a state list with the depth its record gave it.
struct ButtonStateEntry {
    int32_t depth = 0;
    ScriptObject* object = nullptr;
};

// Inserts before the first entry of a greater depth, so that equal depths keep their reading order.
void insertButtonStateEntry(std::vector<ButtonStateEntry>& list, ButtonStateEntry entry) {
    auto position = list.begin();
    while (position != list.end() && position->depth <= entry.depth) ++position;
    list.insert(position, entry);
}

lumio::PlayerVmCore* buttonPlayerCore(ScriptObject& object) {
    return dynamic_cast<lumio::PlayerVmCore*>(object.core());
}

lumio::SObject* buttonNodeOf(ScriptObject* object) {
    DisplayObjectObject* display = DisplayObjectObject::fromObject(object);
    return display != nullptr ? display->node() : nullptr;
}

// The state object for a list: its one object, or a new Sprite holding all of them in depth order
// (an empty Sprite for an empty list).
ScriptObject* buttonStateObject(lumio::PlayerVmCore& core, const std::vector<ButtonStateEntry>& list) {
    if (list.size() == 1) return list.front().object;
    ScriptObject* sprite = core.apiClasses().get(lumio::ApiClass::Sprite)->constructEmpty();
    lumio::SObject* spriteNode = buttonNodeOf(sprite);
    if (spriteNode == nullptr) return sprite;
    int64_t appended = 0;
    for (const ButtonStateEntry& entry : list) {
        if (lumio::SObject* child = buttonNodeOf(entry.object))
            lumio::ChildList::addChildAt(*child, *spriteNode, appended++, true);
    }
    return sprite;
}

// Movie clips shown by a state start again at the first frame of their scene, playing.
void restartButtonStateClips(lumio::SObject& container) {
    if (auto* clip = dynamic_cast<MovieClipObject*>(container.scriptObject())) {
        clip->gotoFrameOfCurrentScene(1, true);
    }
    for (lumio::SObject* child = container.firstChild(); child != nullptr; child = child->nextSibling()) {
        restartButtonStateClips(*child);
    }
}

// A script-made button stands on its movie's button placeholder in place of the sprite placeholder
// every script-made display object gets; false when the placeholder id holds another kind.
bool showButtonPlaceholder(lumio::SObject& node) {
    lumio::ScriptPlayer* movie = node.character() != nullptr ? node.character()->movie : nullptr;
    if (movie == nullptr) return false;
    lumio::CharacterRecord* placeholder = movie->dictionary().find(lumio::PlayerVmCore::kPlaceholderButtonId);
    if (placeholder == nullptr) {
        placeholder = movie->dictionary().create(lumio::PlayerVmCore::kPlaceholderButtonId);
        if (placeholder == nullptr) return false;
        placeholder->kind = lumio::CharacterKind::Button;
        placeholder->button = {};
    }
    if (placeholder->kind != lumio::CharacterKind::Button) return false;
    node.setCharacter(placeholder, static_cast<int32_t>(lumio::CharacterKind::Button));
    return true;
}

bool isButtonCharacter(const lumio::CharacterRecord* character) {
    return character != nullptr && character->kind == lumio::CharacterKind::Button;
}

// Re-shows the state when the button is in one of the given states.
void reshowButtonStateIn(SimpleButtonObject& button, std::initializer_list<int32_t> states) {
    const lumio::SObject* node = button.node();
    if (node == nullptr) return;
    const int32_t current = lumio::buttonStateOf(*node);
    for (const int32_t state : states) {
        if (state == current) button.showState(current, true);
    }
}

ScriptObject* buttonStateArgument(Atom value) { return isObjectAtom(value) ? atomObject(value) : nullptr; }

Atom buttonStateAtom(ScriptObject* object) { return object != nullptr ? object->toAtom() : kNullObjectAtom; }

}  // namespace

ScriptObject* SimpleButtonObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SimpleButtonObject(instances, classObject->prototypePtr());
}

bool SimpleButtonObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        upState_.trace(gc);
        overState_.trace(gc);
        downState_.trace(gc);
        hitTestState_.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

ScriptObject* SimpleButtonObject::objectForState(int32_t state) const {
    if (state == kOverState || state == kOutDownState) return overState();
    if (state == kDownState) return downState();
    return upState();
}

void SimpleButtonObject::buildStates() {
    lumio::SObject* node = this->node();
    lumio::PlayerVmCore* core = buttonPlayerCore(*this);
    if (node == nullptr || core == nullptr) return;
    const lumio::CharacterRecord* character = node->character();
    if (!isButtonCharacter(character) || character->span.empty() || character->movie == nullptr) return;
    lumio::ScriptPlayer& movie = *character->movie;

    // The objects made so far stay reachable through this array while the lists are built.
    ArrayObject* made = static_cast<ArrayClass*>(static_cast<Toplevel&>(toplevel()).arrayClass())->newArray();
    std::array<std::vector<ButtonStateEntry>, kButtonStateListBits.size()> lists;
    lumio::ButtonRecordReader reader(*character, movie.lmvVersion());
    lumio::ButtonRecord record;
    while (reader.next(record)) {
        // A record naming the button itself places nothing; the reader has read all of its fields.
        if (record.characterId == character->id) continue;
        const lumio::CharacterRecord* shown = movie.dictionary().find(record.characterId);
        if (shown == nullptr) continue;
        const lumio::PlacementRecord placement =
            lumio::buttonRecordPlacement(record, *shown, lumio::buttonRecordDepth(node->depth, record));
        for (std::size_t list = 0; list < lists.size(); ++list) {
            if ((record.flags & kButtonStateListBits[list]) == 0) continue;
            lumio::SObject* placed = lumio::placeButtonRecord(*node, *node, placement);
            if (placed == nullptr) continue;
            ScriptObject* object = core->createScriptObjectForNode(*placed);
            if (object == nullptr) {
                (void)lumio::Placement::removePlacedObject(*placed);
                continue;
            }
            // The state objects wait off the button until a state shows them.
            lumio::ChildList::removeChild(*placed, false);
            const Atom kept = object->toAtom();
            (void)made->push(&kept, 1);
            insertButtonStateEntry(lists[list], {placement.depth, object});
        }
    }
    if (reader.failed()) static_cast<Toplevel&>(toplevel()).throwVerifyError(ErrorId::CorruptBlock);

    upState_ = buttonStateObject(*core, lists[0]);
    overState_ = buttonStateObject(*core, lists[1]);
    downState_ = buttonStateObject(*core, lists[2]);
    hitTestState_ = buttonStateObject(*core, lists[3]);
    showState(kUpState, false);
}

void SimpleButtonObject::showState(int32_t state, bool force) {
    lumio::SObject* node = this->node();
    lumio::PlayerVmCore* core = buttonPlayerCore(*this);
    if (node == nullptr || core == nullptr) return;
    if (!force && lumio::buttonStateOf(*node) == state) return;
    ScriptObject* shown = objectForState(state);
    ScriptException* failed = core->runScriptEntry([&] {
        while (lumio::SObject* child = node->firstChild()) lumio::ChildList::removeChild(*child, true);
        lumio::SObject* shownNode = buttonNodeOf(shown);
        if (shownNode == nullptr) return;
        if (shownNode == node) {
            static_cast<Toplevel&>(toplevel())
                .throwArgumentError(lumio::playerError(lumio::PlayerError::ObjectCannotAddedChild));
        }
        lumio::ChildList::addChildAt(*shownNode, *node, 0, true);
        restartButtonStateClips(*shownNode);
    });
    lumio::storeButtonState(*node, state);
    if (failed != nullptr) core->uncaughtException(failed, this);
}

bool showScriptButtonState(lumio::SObject& node, int32_t state, bool force) {
    // A legacy button holds a legacy object: only an object of the newer kind answers.
    auto* button = dynamic_cast<SimpleButtonObject*>(node.scriptObject());
    if (button == nullptr) return false;
    button->showState(state, force);
    return true;
}

// After the display-object part bound the node: refuses a player that is shutting down and a node
// that shows no button, then builds the state objects from the button's records.
void SimpleButton_constructButton(MethodEnv* env, SimpleButtonObject* self) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (core == nullptr) return;
    lumio::SObject* node = self->node();
    const lumio::CorePlayer* player = core->owner().player();
    if (player != nullptr && player->exitRequested()) lumio::display_errors::invalidMovie(env, node);
    if (node == nullptr) return;
    // A script-made button without a button character of its own stands on the movie's placeholder
    // button; without a movie it keeps a node without a character.
    const bool madeByScript = node->parent() == nullptr && node->has(lumio::SObjectFlag::Detached);
    const lumio::CharacterRecord* character = node->character();
    if (madeByScript && character != nullptr && character->id == lumio::PlayerVmCore::kPlaceholderSpriteId) {
        (void)showButtonPlaceholder(*node);
    }
    if (!isButtonCharacter(node->character()) && !(madeByScript && node->character() == nullptr)) {
        // A button class bound to a character that is no button: the movie is damaged.
        lumio::display_errors::refuseDamagedMovie(env, node);
    }
    self->buildStates();
}

void SimpleButton__updateButton(MethodEnv* /*env*/, SimpleButtonObject* self) {
    self->showState(SimpleButtonObject::kUpState, false);
}

Atom SimpleButton_get_upState(MethodEnv* /*env*/, SimpleButtonObject* self) { return buttonStateAtom(self->upState()); }

Atom SimpleButton_get_overState(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return buttonStateAtom(self->overState());
}

Atom SimpleButton_get_downState(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return buttonStateAtom(self->downState());
}

Atom SimpleButton_get_hitTestState(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return buttonStateAtom(self->hitTestState());
}

void SimpleButton_set_upState(MethodEnv* /*env*/, SimpleButtonObject* self, Atom value) {
    self->setUpState(buttonStateArgument(value));
    reshowButtonStateIn(*self, {SimpleButtonObject::kUpState});
}

void SimpleButton_set_overState(MethodEnv* /*env*/, SimpleButtonObject* self, Atom value) {
    self->setOverState(buttonStateArgument(value));
    reshowButtonStateIn(*self, {SimpleButtonObject::kOverState, SimpleButtonObject::kOutDownState});
}

void SimpleButton_set_downState(MethodEnv* /*env*/, SimpleButtonObject* self, Atom value) {
    self->setDownState(buttonStateArgument(value));
    reshowButtonStateIn(*self, {SimpleButtonObject::kDownState});
}

void SimpleButton_set_hitTestState(MethodEnv* /*env*/, SimpleButtonObject* self, Atom value) {
    self->setHitTestState(buttonStateArgument(value));
}

bool SimpleButton_get_enabled(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return lumio::legacyBooleanOf(self->node(), lumio::LegacyBoolean::Enabled, true);
}

void SimpleButton_set_enabled(MethodEnv* /*env*/, SimpleButtonObject* self, bool value) {
    lumio::setLegacyBoolean(self->node(), lumio::LegacyBoolean::Enabled, value);
}

bool SimpleButton_get_useHandCursor(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return lumio::legacyBooleanOf(self->node(), lumio::LegacyBoolean::UseHandCursor, true);
}

void SimpleButton_set_useHandCursor(MethodEnv* /*env*/, SimpleButtonObject* self, bool value) {
    lumio::setLegacyBoolean(self->node(), lumio::LegacyBoolean::UseHandCursor, value);
}

bool SimpleButton_get_trackAsMenu(MethodEnv* /*env*/, SimpleButtonObject* self) {
    return lumio::legacyTrackAsMenu(self->node());
}

void SimpleButton_set_trackAsMenu(MethodEnv* /*env*/, SimpleButtonObject* self, bool value) {
    lumio::setLegacyBoolean(self->node(), lumio::LegacyBoolean::TrackAsMenu, value);
}

}  // namespace vexcore
