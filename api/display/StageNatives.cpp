// The native members of lumio.display::Stage: the window settings (scale mode, alignment, quality,
// frame rate, size, colour, focus, orientation) and the owner permission check, and the making of the
// stage's script object for the player's stage node.
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "api_constants.h"
#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/StageDisplayState.h"
#include "player/core/StageQuality.h"
#include "player/core/StageViewService.h"
#include "player/movie/ScriptPlayer.h"
#include "api/events/DisplayAccess.h"
#include "api/events/BroadcastReceivers.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/display/StageObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Scale modes by the value kept in the low stage flag bits; names match exactly.
constexpr lumio::native::EnumEntry kStageScaleModes[] = {
    {api_constants::StageScaleMode::SHOW_ALL, 0},
    {api_constants::StageScaleMode::NO_BORDER, 1},
    {api_constants::StageScaleMode::EXACT_FIT, 2},
    {api_constants::StageScaleMode::NO_SCALE, 3},
    {nullptr, 0},
};

// Display states by the value the stage's view works with; names match exactly.
constexpr lumio::native::EnumEntry kStageDisplayStates[] = {
    {api_constants::StageDisplayState::NORMAL, 0},
    {api_constants::StageDisplayState::FULL_SCREEN, 1},
    {api_constants::StageDisplayState::FULL_SCREEN_INTERACTIVE, 2},
    {nullptr, 0},
};

// Alignment letters in the order the getter writes them.
struct StageAlignLetter {
    char letter;
    uint32_t bit;
};
constexpr StageAlignLetter kStageAlignLetters[] = {
    {'T', StageObject::kAlignTop},
    {'B', StageObject::kAlignBottom},
    {'L', StageObject::kAlignLeft},
    {'R', StageObject::kAlignRight},
};

// The orientations a stage supports, in the order scripts read them.
constexpr const char* kStageSupportedOrientations[] = {
    api_constants::StageOrientation::DEFAULT, api_constants::StageOrientation::ROTATED_LEFT,
    api_constants::StageOrientation::ROTATED_RIGHT, api_constants::StageOrientation::UPSIDE_DOWN};

constexpr double kStageMinFrameRate = 0.01;
constexpr double kStageMaxFrameRate = 1000.0;

lumio::PlayerVmCore& stagePlayerCore(MethodEnv* env) { return *static_cast<lumio::PlayerVmCore*>(env->core()); }

// The player's root content, when a movie plays.
lumio::PlayerMovieContent* stageContent(MethodEnv* env) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    return player != nullptr ? dynamic_cast<lumio::PlayerMovieContent*>(&player->content()) : nullptr;
}

std::string stageArgumentText(String* value) {
    const StringUtf8Buffer text(value);
    return {text.data(), static_cast<std::size_t>(text.length())};
}

String* stageText(MethodEnv* env, const char* text) { return env->core()->internStringLatin1(text); }

void requireStageOwner(MethodEnv* env) { lumio::native::checkStageOwner(*env->toplevel()); }

// From this content version scripts read the size the stage's layout computed.
constexpr int32_t kStageLayoutSizeVersion = 10;

// The player's stages, when it shows its stage through a view.
lumio::FrameStages* playerStages(MethodEnv* env) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    return player != nullptr ? player->stages() : nullptr;
}

// The stage's scale mode and alignment bits: the main stage's layout when the player shows one, else
// the stage object's own.
uint32_t stageFlagsOf(MethodEnv* env, const StageObject& stage) {
    lumio::FrameStages::StageLayout layout;
    const lumio::FrameStages* stages = playerStages(env);
    return stages != nullptr && stages->stageLayout(layout) ? layout.flags : stage.stageFlags;
}

// Stores new flags where stageFlagsOf reads them; a change lays the main stage out again.
void storeStageFlags(MethodEnv* env, StageObject& stage, uint32_t flags) {
    lumio::FrameStages::StageLayout layout;
    lumio::FrameStages* stages = playerStages(env);
    if (stages != nullptr && stages->stageLayout(layout)) {
        stages->setStageLayoutFlags(flags);
    } else {
        stage.stageFlags = flags;
    }
}

// The size the stage shows: from content version 10 the size the layout computed, when it has one,
// else the size of the stage's view; the root movie's frame size for a player that shows no stage.
int32_t stageExtent(MethodEnv* env, bool horizontal) {
    lumio::FrameStages::StageLayout layout;
    const lumio::FrameStages* stages = playerStages(env);
    if (stages != nullptr && stages->stageLayout(layout)) {
        const int32_t laidOut = horizontal ? layout.width : layout.height;
        const lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
        if (player->contentVersion() >= kStageLayoutSizeVersion && laidOut != 0) return laidOut;
        return horizontal ? layout.viewWidth : layout.viewHeight;
    }
    const lumio::PlayerMovieContent* content = stageContent(env);
    if (content == nullptr) return 0;
    return horizontal ? content->stageWidth() : content->stageHeight();
}

// The platform side of the main stage's view: the shell's view carries orientation and full screen
// out. A stage shown through no view keeps what scripts set and is never full screen.
lumio::StageViewService* stageViewService(MethodEnv* env) {
    lumio::FrameStages* stages = playerStages(env);
    return stages != nullptr ? stages->stageView() : nullptr;
}

// Whether the stage is the platform player's own, whose view takes orientation; a stage outside a
// player is treated as one.
bool platformStage(MethodEnv* env) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    return player == nullptr || player->stageDisplayState().platformStage();
}

// A stage size asked for by script: sizes below one pixel are ignored, and so is every size while the
// stage is full screen. The host keeps its window, so the stage's resize handling runs on the view as
// it is.
void requestStageExtent(MethodEnv* env, int32_t value) {
    if (value < 1) return;
    const lumio::StageViewService* view = stageViewService(env);
    if (view != nullptr && view->isFullScreen()) return;
    if (lumio::FrameStages* stages = playerStages(env)) stages->handleStageResize();
}

// The screen's size in the aspect ratio the stage's view keeps, or the stage's own size when the
// player's stage answers none.
int32_t fullScreenExtentOf(MethodEnv* env, bool width) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    const lumio::StageDisplayState* state = player != nullptr ? &player->stageDisplayState() : nullptr;
    const std::optional<int32_t> extent =
        state == nullptr ? std::nullopt : width ? state->fullScreenWidth() : state->fullScreenHeight();
    return extent ? *extent : stageExtent(env, width);
}

}  // namespace

ScriptObject* StageObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageObject(instances, classObject->prototypePtr());
}

bool StageObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        softKeyboardRect.trace(gc);
        supportedOrientations.trace(gc);
        stage3Ds.trace(gc);
        stageVideos.trace(gc);
        orientation.trace(gc);
        aspectRatio.trace(gc);
        nativeWindow.trace(gc);
    }
    return DisplayObjectObject::trace(gc, cursor);
}

void Stage_requireOwnerPermissions(MethodEnv* env, StageObject* /*self*/) { requireStageOwner(env); }

// ---- Layout: alignment, scale mode, quality, size ------------------------------------------------------

String* Stage_get_align(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    const uint32_t flags = stageFlagsOf(env, *self);
    std::string letters;
    for (const StageAlignLetter& row : kStageAlignLetters) {
        if ((flags & row.bit) != 0) letters.push_back(row.letter);
    }
    return env->core()->newStringLatin1(letters.c_str());
}

void Stage_set_align(MethodEnv* env, StageObject* self, String* value) {
    requireStageOwner(env);
    lumio::native::checkNull(*env->toplevel(), value, "align");
    uint32_t bits = 0;
    for (int32_t i = 0; i < value->length(); ++i) {
        uint32_t unit = value->codeUnitAt(i);
        if (unit > 0x60) unit -= 0x20;
        for (const StageAlignLetter& row : kStageAlignLetters) {
            if (unit == static_cast<uint32_t>(row.letter)) bits |= row.bit;
        }
    }
    storeStageFlags(env, *self, (stageFlagsOf(env, *self) & ~StageObject::kAlignMask) | bits);
}

String* Stage_get_scaleMode(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    return lumio::native::enumNameForValue(*env->toplevel(), kStageScaleModes, "scaleMode",
                                           static_cast<int32_t>(stageFlagsOf(env, *self) & StageObject::kScaleModeMask));
}

void Stage_set_scaleMode(MethodEnv* env, StageObject* self, String* value) {
    requireStageOwner(env);
    const auto mode = static_cast<uint32_t>(lumio::native::checkEnumValue(*env->toplevel(), kStageScaleModes,
                                                                          "scaleMode", value));
    storeStageFlags(env, *self, (stageFlagsOf(env, *self) & ~StageObject::kScaleModeMask) | mode);
}

// The player's quality when the stage belongs to one, else the stage object's own.
String* Stage_get_quality(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    const lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    return stageText(env, lumio::qualityNameOfBits(player != nullptr ? player->qualityBits() : self->quality));
}

// An unknown name changes nothing.
void Stage_set_quality(MethodEnv* env, StageObject* self, String* value) {
    requireStageOwner(env);
    lumio::native::checkNull(*env->toplevel(), value, "quality");
    const std::string name = stageArgumentText(value);
    if (lumio::CorePlayer* player = stagePlayerCore(env).owner().player()) {
        (void)player->setQualityByName(name.c_str());
    } else if (const std::optional<uint32_t> bits = lumio::qualityBitsOfName(name.c_str())) {
        self->quality = *bits;
    }
}

int32_t Stage_get_stageWidth(MethodEnv* env, StageObject* /*self*/) {
    requireStageOwner(env);
    return stageExtent(env, true);
}

int32_t Stage_get_stageHeight(MethodEnv* env, StageObject* /*self*/) {
    requireStageOwner(env);
    return stageExtent(env, false);
}

void Stage_set_stageWidth(MethodEnv* env, StageObject* /*self*/, int32_t value) {
    requireStageOwner(env);
    requestStageExtent(env, value);
}

void Stage_set_stageHeight(MethodEnv* env, StageObject* /*self*/, int32_t value) {
    requireStageOwner(env);
    requestStageExtent(env, value);
}

// ---- Frame rate and colour ------------------------------------------------------------------------------

double Stage_get_frameRate(MethodEnv* env, StageObject* /*self*/) {
    const lumio::PlayerMovieContent* content = stageContent(env);
    return content != nullptr ? content->frameRate() : 0.0;
}

// The rate is kept within (0, 1000]; the frame loop reads the root movie's interval for the next frame.
void Stage_set_frameRate(MethodEnv* env, StageObject* /*self*/, double value) {
    requireStageOwner(env);
    double rate = value;
    if (!(rate > 0)) rate = kStageMinFrameRate;
    if (rate >= kStageMaxFrameRate) rate = kStageMaxFrameRate;
    if (lumio::PlayerMovieContent* content = stageContent(env)) content->rootMovie().setFrameRate(rate);
}

// The colour is the stage window's; without a view the stage keeps its own.
uint32_t Stage_get_color(MethodEnv* env, StageObject* self) {
    uint32_t argb = 0;
    if (const lumio::FrameStages* stages = playerStages(env); stages != nullptr && stages->stageColor(argb)) return argb;
    return self->backgroundColor;
}

void Stage_set_color(MethodEnv* env, StageObject* self, uint32_t value) {
    requireStageOwner(env);
    self->backgroundColor = value | 0xff000000u;
    if (lumio::FrameStages* stages = playerStages(env)) stages->setStageColor(self->backgroundColor);
}

// ---- Window state ---------------------------------------------------------------------------------------

// The table's names by the view's state (values and indices agree).
String* Stage_get_displayState(MethodEnv* env, StageObject* /*self*/) {
    requireStageOwner(env);
    return stageText(env, kStageDisplayStates[lumio::StageDisplayState::displayStateOf(stageViewService(env))].name);
}

// The player's display state decides whether the state may change (a full-screen state needs a user's
// input being handled: SecurityError 2152; a stage without a window has none to change:
// IllegalOperationError 3200); the view's client enters or leaves full screen.
void Stage_set_displayState(MethodEnv* env, StageObject* /*self*/, String* value) {
    requireStageOwner(env);
    Toplevel& toplevel = *env->toplevel();
    const int32_t state = lumio::native::checkEnumValue(toplevel, kStageDisplayStates, "displayState", value);
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    if (player == nullptr) return;
    lumio::StageViewService* view = stageViewService(env);
    const lumio::StageDisplayState::Caller caller{lumio::native::securityContext(toplevel).isPrivileged(),
                                                  player->isUserInitiatedContext(false)};
    if (const int32_t refused = player->stageDisplayState().refusal(view, state, caller); refused != 0) {
        const bool closedWindow = refused == static_cast<int32_t>(lumio::PlayerError::CannotPerformOperationClosed);
        toplevel.errorClassById(closedWindow ? BuiltinClassId::IllegalOperationError : BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(static_cast<lumio::PlayerError>(refused)));
    }
    if (view != nullptr) view->setDisplayState(state, 0);
}

// Null while the player's full-screen source rectangle is empty.
Atom Stage_get_fullScreenSourceRect(MethodEnv* env, StageObject* /*self*/) {
    lumio::FrameStages::SourceRect source;
    const lumio::FrameStages* stages = playerStages(env);
    if (stages == nullptr || !stages->fullScreenSource(source) || source.left >= source.right || source.top >= source.bottom) {
        return kNullObjectAtom;
    }
    return lumio::native::newRectangle(*env->toplevel(), source.left, source.top, source.right - source.left,
                                       source.bottom - source.top)
        ->toAtom();
}

// Whole pixels, or an empty rectangle for null; the platform's stage ignores content after version 16.
void Stage_set_fullScreenSourceRect(MethodEnv* env, StageObject* /*self*/, Atom value) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    lumio::FrameStages* stages = playerStages(env);
    if (player == nullptr || stages == nullptr) return;
    if (!player->stageDisplayState().setsFullScreenSourceRect(lumio::native::callerContentVersion(*env->toplevel()))) return;
    if (!isObjectAtom(value)) {
        stages->setFullScreenSource({});
        return;
    }
    const lumio::SRECT pixels = lumio::script_geometry::rectangleToPixelRect(atomObject(value));
    stages->setFullScreenSource({pixels.xmin, pixels.xmax, pixels.ymin, pixels.ymax});
}

// The screen's size in the aspect ratio the stage's view keeps.
uint32_t Stage_get_fullScreenWidth(MethodEnv* env, StageObject* /*self*/) {
    requireStageOwner(env);
    return static_cast<uint32_t>(fullScreenExtentOf(env, true));
}

uint32_t Stage_get_fullScreenHeight(MethodEnv* env, StageObject* /*self*/) {
    requireStageOwner(env);
    return static_cast<uint32_t>(fullScreenExtentOf(env, false));
}

bool Stage_get_stageFocusRect(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    return self->stageFocusRect;
}

void Stage_set_stageFocusRect(MethodEnv* env, StageObject* self, bool value) {
    requireStageOwner(env);
    self->stageFocusRect = value;
}

bool Stage_get_showDefaultContextMenu(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    return self->showDefaultContextMenu;
}

void Stage_set_showDefaultContextMenu(MethodEnv* env, StageObject* self, bool value) {
    requireStageOwner(env);
    self->showDefaultContextMenu = value;
}

double Stage_get_contentsScaleFactor(MethodEnv* /*env*/, StageObject* /*self*/) { return 1.0; }

double Stage_get_browserZoomFactor(MethodEnv* /*env*/, StageObject* /*self*/) { return 1.0; }

Atom Stage_get__nativeWindow(MethodEnv* /*env*/, StageObject* self) {
    return self->nativeWindow.get() != nullptr ? self->nativeWindow.get()->toAtom() : kNullObjectAtom;
}

// The stage's StageVideos, one for each stage-video plane its view offers and given that plane, in a
// Vector made on the first read and answered again. A stage without a window of its own (a worker's) lists none.
Atom Stage_get_stageVideos(MethodEnv* env, StageObject* self) {
    requireStageOwner(env);
    if (self->stageVideos.get() == nullptr) {
        auto& vm = static_cast<lumio::PlayerVmCore&>(*env->core());
        lumio::CorePlayer* player = vm.owner().player();
        lumio::FrameStages* stages = playerStages(env);
        int32_t count = stages != nullptr ? stages->stageVideoPlaneCount() : 0;
        if (player != nullptr && !player->stageDisplayState().platformStage()) count = 0;
        ClassClosure* stageVideoClass = vm.apiClasses().get(lumio::ApiClass::StageVideo);
        auto* vectors = static_cast<VectorClass*>(env->toplevel()->builtinClass(BuiltinClassId::Vector));
        ScriptObject* list = vectors->newVectorOf(stageVideoClass, static_cast<uint32_t>(count));
        for (int32_t index = 0; index < count; ++index) {
            Atom receiver[] = {stageVideoClass->toAtom()};
            const Atom stageVideo = stageVideoClass->construct(0, receiver);
            stages->attachStageVideo(index, atomObject(stageVideo));
            list->setUintProperty(static_cast<uint32_t>(index), stageVideo);
        }
        self->stageVideos = list;
    }
    return self->stageVideos.get()->toAtom();
}

Atom Stage_get_softKeyboardRect(MethodEnv* env, StageObject* self) {
    if (self->softKeyboardRect.get() == nullptr) {
        self->softKeyboardRect = lumio::native::newRectangle(*env->toplevel(), 0, 0, 0, 0);
    }
    return self->softKeyboardRect.get()->toAtom();
}

// Marks the stage for a render event.
void Stage_invalidate(MethodEnv* env, StageObject* self) {
    lumio::PlayerEventHost& events = stagePlayerCore(env).eventHost();
    lumio::DisplayAccess* display = events.display();
    events.receivers(display != nullptr ? display->displayListOf(self) : nullptr).invalidate(*self);
}

// ---- Focus ----------------------------------------------------------------------------------------------

// The keyboard focus lives with the stage's view; without one the stage has no focus.
Atom Stage_get_focus(MethodEnv* env, StageObject* /*self*/) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    lumio::FrameStages* stages = player != nullptr ? player->stages() : nullptr;
    DisplayObjectObject* object = DisplayObjectObject::ofNode(stages != nullptr ? stages->scriptFocus() : nullptr);
    if (object == nullptr || (object->displayFlags() & DisplayObjectObject::kNativeViewHost) != 0) {
        return kNullObjectAtom;
    }
    return object->toAtom();
}

// Script moves the focus to the object's node (a value that is no display object clears it).
void Stage__assignFocus(MethodEnv* env, StageObject* /*self*/, Atom object, String* /*direction*/) {
    lumio::CorePlayer* player = stagePlayerCore(env).owner().player();
    lumio::FrameStages* stages = player != nullptr ? player->stages() : nullptr;
    if (stages == nullptr) return;
    const DisplayObjectObject* target =
        isObjectAtom(object) ? DisplayObjectObject::fromObject(atomObject(object)) : nullptr;
    stages->setScriptFocus(target != nullptr ? target->node() : nullptr);
}

void Stage_set_focus(MethodEnv* env, StageObject* self, Atom object) { Stage__assignFocus(env, self, object, nullptr); }

// ---- Orientation ----------------------------------------------------------------------------------------

String* Stage_get_orientation(MethodEnv* env, StageObject* self) {
    if (lumio::StageViewService* service = stageViewService(env)) {
        return env->core()->internStringLatin1(service->stageOrientation().c_str());
    }
    return self->orientation.get() != nullptr ? self->orientation.get() : stageText(env, "default");
}

// A stage without a window of its own (a worker's) keeps no orientation: what is set goes nowhere, the
// device reads "default", it never orients itself and supports no orientation (null).
String* Stage_get_deviceOrientation(MethodEnv* env, StageObject* /*self*/) {
    lumio::StageViewService* service = platformStage(env) ? stageViewService(env) : nullptr;
    return service != nullptr ? env->core()->internStringLatin1(service->deviceOrientation().c_str())
                              : stageText(env, "default");
}

void Stage_set__orientation(MethodEnv* env, StageObject* self, String* value) {
    if (!platformStage(env)) return;
    self->orientation = value;
    if (lumio::StageViewService* service = stageViewService(env)) {
        service->setStageOrientation(stageArgumentText(value));
    }
}

String* Stage_get_aspectRatio(MethodEnv* env, StageObject* self) {
    return self->aspectRatio.get() != nullptr ? self->aspectRatio.get() : stageText(env, "any");
}

void Stage_set__aspectRatio(MethodEnv* env, StageObject* self, String* value) {
    if (!platformStage(env)) return;
    self->aspectRatio = value;
    if (lumio::StageViewService* service = stageViewService(env)) {
        service->setAspectRatio(stageArgumentText(value));
    }
}

bool Stage_get_autoOrients(MethodEnv* env, StageObject* self) {
    if (!platformStage(env)) return false;
    lumio::StageViewService* service = stageViewService(env);
    return service != nullptr ? service->autoOrients() : self->autoOrients;
}

void Stage_setAutoOrients(MethodEnv* env, StageObject* self, bool value) {
    if (!platformStage(env)) return;
    self->autoOrients = value;
    if (lumio::StageViewService* service = stageViewService(env)) service->setAutoOrients(value);
}

// The same Vector on every read.
Atom Stage_get_supportedOrientations(MethodEnv* env, StageObject* self) {
    if (!platformStage(env)) return kNullObjectAtom;
    if (self->supportedOrientations.get() == nullptr) {
        Toplevel& toplevel = *env->toplevel();
        auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
        ScriptObject* vector = vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String),
                                                    static_cast<uint32_t>(std::size(kStageSupportedOrientations)));
        uint32_t index = 0;
        for (const char* name : kStageSupportedOrientations) {
            vector->setUintProperty(index++, stringAtom(stageText(env, name)));
        }
        self->supportedOrientations = vector;
    }
    return self->supportedOrientations.get()->toAtom();
}

bool Stage_static_get_supportsOrientationChange(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

}  // namespace vexcore

namespace lumio {

vexcore::ScriptObject* PlayerVmCore::createStageObject(SObject& stageRoot) {
    if (stageRoot.scriptObject() != nullptr) return static_cast<vexcore::ScriptObject*>(stageRoot.scriptObject());
    vexcore::ClassClosure* stageClass = apiClasses().get(ApiClass::Stage);
    if (stageClass == nullptr) return nullptr;
    vexcore::ScriptObject* made = nullptr;
    SObject* previous = exchangeConstructingNode(&stageRoot);
    // Constructed under a frame of the engine toplevel's code context: the Stage is made by the
    // application's sandbox and domain, as if its code had made it (its creator context, its
    // listeners' reports). A throw unwinds the frame with the entry's own.
    vexcore::ScriptException* failed = runScriptEntry([&] {
        vexcore::CallFrame frame;
        frame.enterContext(*this, engineToplevel()->codeContext());
        made = stageClass->constructEmpty();
        frame.exit(*this);
    });
    (void)exchangeConstructingNode(previous);
    if (failed != nullptr) reportUncaughtError(failed, &securityContext(), engineToplevel(), nullptr);
    return made;
}

}  // namespace lumio
