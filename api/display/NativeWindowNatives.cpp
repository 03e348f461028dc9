// The natives of lumio.display::NativeWindow: binding the first window to the main stage and the
// platform window, the closing and close events, move tracking, and the accessors of a bound window,
// which ask its platform window (an inert window answers null, false or 0).
#include <initializer_list>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlatformWindow.h"
#include "api/events/EventObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/display/StageObject.h"
#include "player/vm/MainPlayerClasses.h"
#include "api/display/NativeWindowObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The index of a window option's name in its table, as the options' own getters name them.
int32_t windowOptionIndex(Toplevel& toplevel, ScriptObject* options, const char* option,
                          std::initializer_list<const char*> names) {
    // The result is the name's position in the list, so the first name doubles as the default: a
    // value that is no string, or a string not listed, gives 0.
    VmCore* core = toplevel.core();
    const Atom value = toplevel.getPublicProperty(options->toAtom(), core->internConstantStringLatin1(option));
    if (!isStringAtom(value)) return 0;
    String* text = core->internStringAtom(value);
    int32_t index = 0;
    for (const char* name : names) {
        // Both sides are interned, so equal text means equal pointers and case counts. For
        // systemChrome, "utility" matches at index 2, while "Utility" matches nothing and ends as
        // 0, "standard".
        if (core->internConstantStringLatin1(name) == text) return index;
        ++index;
    }
    return 0;
}

bool windowOptionFlag(Toplevel& toplevel, ScriptObject* options, const char* option) {
    // Script truth rules apply: an option that is absent reads as undefined and gives false, while
    // a non-empty string, even "false", gives true.
    return VmCore::atomToBoolean(
        toplevel.getPublicProperty(options->toAtom(), toplevel.core()->internConstantStringLatin1(option)));
}

lumio::WindowSettings windowSettingsOf(Toplevel& toplevel, ScriptObject* options) {
    lumio::WindowSettings settings;
    // The order of each list is its numbering, so a name may not be moved or inserted without
    // changing what the setting means; "utility" is 2 both here and in systemChrome, but that is
    // chance, as the lists are separate.
    settings.type = windowOptionIndex(toplevel, options, "type", {"normal", "lightweight", "utility", "modal"});
    settings.systemChrome =
        windowOptionIndex(toplevel, options, "systemChrome", {"standard", "alternate", "utility", "none"});
    // init compares this index with CorePlayer's kRenderModeGpu, so "gpu", at index 2, has to stay
    // in step with that constant.
    settings.renderMode = static_cast<uint32_t>(
        windowOptionIndex(toplevel, options, "renderMode", {"auto", "cpu", "gpu", "direct"}));
    settings.transparent = windowOptionFlag(toplevel, options, "transparent");
    settings.minimizable = windowOptionFlag(toplevel, options, "minimizable");
    settings.maximizable = windowOptionFlag(toplevel, options, "maximizable");
    settings.resizable = windowOptionFlag(toplevel, options, "resizable");
    return settings;
}

lumio::PlayerVmCore* windowPlayerCore(VmCore* core) { return dynamic_cast<lumio::PlayerVmCore*>(core); }

}  // namespace

ScriptObject* NativeWindowObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) NativeWindowObject(instances, classObject->prototypePtr());
}

bool NativeWindowObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        // Own members are marked on the first step; the base class handles the rest of the
        // cursors.
        stage_.trace(gc);
        ownedWindows_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

void NativeWindowObject::init(ScriptObject* options, bool isScriptCreated) {
    Toplevel& toplevel = scriptToplevel();
    // Tested before anything else, so null options throw even for a window that would end up
    // inert. throwError does not return, and the code below relies on options being set.
    if (options == nullptr) {
        toplevel.errorClassById(BuiltinClassId::TypeError)
            .throwError(ErrorId::ParameterNull, core()->internConstantStringLatin1("initOptions"));
    }
    lumio::PlayerVmCore* core = windowPlayerCore(this->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    // Without a player the window stays as constructed: unbound, with no stage and no list of
    // owned windows.
    if (player == nullptr) return;
    // Leaves before the options are read, so a later script window is not checked for its render
    // mode and runs none of the options' getters.
    if (core->primordialWindow() != nullptr && isScriptCreated) return;
    // Read before the window is bound or pinned: an error thrown while reading an option leaves
    // the core still without a first window, and a later call can become it.
    const lumio::WindowSettings settings = windowSettingsOf(toplevel, options);
    if (core->primordialWindow() != nullptr) {
        const bool playerGpu = player->renderMode() == lumio::CorePlayer::kRenderModeGpu;
        const bool windowGpu = settings.renderMode == lumio::CorePlayer::kRenderModeGpu;
        // Just being "gpu" or not is compared, not the exact mode. With a player in gpu mode,
        // "direct" or "auto" throws; with a player in another mode, "auto", "cpu" and "direct" all
        // pass and "gpu" throws.
        if (playerGpu != windowGpu) {
            toplevel.errorClassById(BuiltinClassId::IllegalOperationError)
                .throwError(ErrorId::InvalidArgument, this->core()->internConstantStringLatin1("renderMode"));
        }
        return;
    }
    const lumio::WindowBinding binding = player->bindWindow(this, settings);
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    // Made for the first window alone, so listOwnedWindows answers null for every window that
    // returned earlier. The list starts empty.
    ownedWindows_ = vectors->newVectorOf(core->apiClasses().get(lumio::ApiClass::NativeWindow), 0);
    // The first window is the core's for the core's life, bound or not.
    core->pinnedObjects().pin(this);
    // Set before the test below, so a first window that got no platform window still holds the
    // place, and later ones take the inert path instead of trying to bind.
    core->setPrimordialWindow(this);
    if (binding.platformWindow == nullptr) return;
    bound_ = true;
    stage_ = binding.stage;
    // Links back from the stage to its window. The cast gives null when the binding holds no stage
    // object, and the link is then skipped.
    if (StageObject* stage = StageObject::fromObject(binding.stage)) stage->nativeWindow = this;
}

lumio::PlatformWindow* NativeWindowObject::platformWindow() {
    // An inert window stops here and never asks the player. bound_ is set in init and not cleared,
    // so once the player lets its window go it is the lookup below that turns the answer to null.
    if (!bound_) return nullptr;
    lumio::PlayerVmCore* core = windowPlayerCore(this->core());
    lumio::CorePlayer* player = core != nullptr ? core->owner().player() : nullptr;
    return player != nullptr ? player->platformWindowOf(this) : nullptr;
}

void NativeWindowObject::updateMoveTracking(String* type) {
    lumio::PlatformWindow* window = platformWindow();
    if (window == nullptr) return;
    String* move = core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Move));
    String* moving = core()->internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::Moving));
    // A pointer comparison of interned names; listeners of other types leave the tracking as it
    // is.
    if (type != move && type != moving) return;
    // Worked out afresh from both types rather than switched by the one that changed: with
    // listeners for "move" and "moving", removing the "move" one keeps tracking on, and removing
    // the other then turns it off. The listener lists must already show the change when this runs.
    window->setMoveTracking(hasListenerInChain(move, false) || hasListenerInChain(moving, false));
}

ClassClosure* NativeWindow_createClass(DispatchTable* classTable) {
    return createMainPlayerClass<&NativeWindowObject::createInstance>(classTable);
}

// The constructor's: a window made by script.
void NativeWindow__init(MethodEnv* /*env*/, NativeWindowObject* self, Atom initOptions) {
    // A value that is no object is passed as null, so init answers it with the same TypeError as
    // null options.
    self->init(isObjectAtom(initOptions) ? atomObject(initOptions) : nullptr, true);
}

bool NativeWindow_get_active(MethodEnv* /*env*/, NativeWindowObject* self) {
    // The window is tested before it is asked, so an inert window answers false without touching
    // the platform.
    return self->platformWindow() != nullptr && self->platformWindow()->isActive();
}

bool NativeWindow_get_closed(MethodEnv* /*env*/, NativeWindowObject* self) {
    return self->platformWindow() != nullptr && self->platformWindow()->isClosed();
}

bool NativeWindow_get_visible(MethodEnv* /*env*/, NativeWindowObject* self) {
    return self->platformWindow() != nullptr && self->platformWindow()->isVisible();
}

Atom NativeWindow_get_stage(MethodEnv* /*env*/, NativeWindowObject* self) {
    return self->stage() != nullptr ? self->stage()->toAtom() : kNullObjectAtom;
}

String* NativeWindow_get_title(MethodEnv* env, NativeWindowObject* self) {
    // Null tells an inert window from a bound one whose title is empty.
    if (self->platformWindow() == nullptr) return nullptr;
    // Held in a local because the script string is built from its data pointer; the length counts
    // UTF-16 units, not characters.
    const std::u16string title = self->platformWindow()->title();
    return env->core()->newStringUTF16(title.data(), static_cast<int32_t>(title.size()));
}

void NativeWindow_set_title(MethodEnv* /*env*/, NativeWindowObject* self, String* value) {
    if (self->platformWindow() == nullptr) return;
    // A null title clears the window's title rather than leaving it.
    self->platformWindow()->setTitle(value != nullptr ? value->utf16View() : std::u16string_view());
}

Atom NativeWindow_get_bounds(MethodEnv* env, NativeWindowObject* self) {
    if (self->platformWindow() == nullptr) return kNullObjectAtom;
    // The platform speaks in edges, not sizes, so the rectangle is built from left, top, right and
    // bottom.
    const lumio::WindowEdges edges = self->platformWindow()->bounds();
    return lumio::native::newRectangleFromBounds(*env->toplevel(), edges.left, edges.top, edges.right, edges.bottom)
        ->toAtom();
}

void NativeWindow_set_bounds(MethodEnv* env, NativeWindowObject* self, Atom bounds) {
    // A value that is no object is ignored without an error.
    if (self->platformWindow() == nullptr || !isObjectAtom(bounds)) return;
    ScriptObject* value = atomObject(bounds);
    Toplevel& toplevel = *env->toplevel();
    // Reads by public name, so script objects other than rectangles work too. All four values are
    // read and converted before the window is touched; an error in one of them leaves the bounds
    // as they were.
    auto number = [&](const char* name) {
        return env->core()->atomToNumber(
            toplevel.getPublicProperty(value->toAtom(), env->core()->internConstantStringLatin1(name)));
    };
    // Whole pixels, saturating; a value that is no number is 0.
    const int32_t left = lumio::saturatingRound(number("x"));
    const int32_t top = lumio::saturatingRound(number("y"));
    const int32_t width = lumio::saturatingRound(number("width"));
    const int32_t height = lumio::saturatingRound(number("height"));
    // Edges go in as left, right, top, bottom: x 10, y 20, width 300 and height 200 become 10,
    // 310, 20, 220. The sums are made in 64 bits because both parts can be saturated: 2147483647 +
    // 1 would overflow 32 bits, and reaches clampedEdge intact as 2147483648.
    self->platformWindow()->setBounds({left, lumio::PlatformWindow::clampedEdge(int64_t{left} + width), top,
                                       lumio::PlatformWindow::clampedEdge(int64_t{top} + height)});
}

// One edge or size of the bounds: 0 x, 1 y, 2 width, 3 height.
void NativeWindow__setEdge(MethodEnv* /*env*/, NativeWindowObject* self, int32_t edge, double value) {
    lumio::PlatformWindow* window = self->platformWindow();
    if (window == nullptr) return;
    // Rounded and saturated like the values of a whole bounds object, so both ways of setting an
    // edge agree.
    const int32_t pixels = lumio::saturatingRound(value);
    switch (edge) {
        case 0: window->setX(pixels); return;
        case 1: window->setY(pixels); return;
        case 2: window->setWidth(pixels); return;
        case 3: window->setHeight(pixels); return;
        // Other edge numbers change nothing.
        default: return;
    }
}

void NativeWindow_activate(MethodEnv* /*env*/, NativeWindowObject* self) {
    if (self->platformWindow() != nullptr) self->platformWindow()->activate();
}

void NativeWindow_close(MethodEnv* /*env*/, NativeWindowObject* self) {
    if (self->platformWindow() != nullptr) self->platformWindow()->close();
}

Atom NativeWindow_listOwnedWindows(MethodEnv* /*env*/, NativeWindowObject* self) {
    // Hands out the window's own list object, not a copy, so repeated calls give the same object.
    return self->ownedWindows() != nullptr ? self->ownedWindows()->toAtom() : kNullObjectAtom;
}

}  // namespace vexcore
