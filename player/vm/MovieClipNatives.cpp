// The native members of lumio.display::MovieClip: playback control over the node's timeline and the
// frame scripts compiled code registers.
#include <algorithm>
#include <optional>
#include <string>

#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/core/PlayerErrorTable.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/MovieClipObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/MovieScripts.h"
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The timeline that plays the clip's node, or null.
lumio::ScriptThread* timelineOfClip(const DisplayObjectObject& clip) {
    const lumio::SObject* node = clip.node();
    // Null covers a clip without a node as well as a node whose timeline is not a ScriptThread, so
    // callers need this one test before they touch the timeline.
    return node != nullptr ? dynamic_cast<lumio::ScriptThread*>(node->timeline()) : nullptr;
}

// The first frame of the scene the timeline is in (0 without scene data).
uint32_t currentSceneStart(const lumio::ScriptThread& timeline) {
    const std::optional<lumio::SceneLabelData>& scenes = timeline.sceneData();
    if (!scenes.has_value()) return 0;
    // The clamp comes before the cast because a negative frame would turn into a huge unsigned
    // number and look up a scene far past the end.
    return scenes->scenes[scenes->sceneOfFrame(static_cast<uint32_t>(std::max(timeline.currentFrame(), 0)))].firstFrame;
}

std::string clipArgumentText(VmCore& core, Atom value) {
    const StringUtf8Buffer text(core.atomToString(value));
    // The text is copied out with its length because the UTF-8 buffer is local to this function.
    return {text.data(), static_cast<std::size_t>(text.length())};
}

// The goto target (0-based) of a frame argument within a scene (the current one when scene is null):
// a 1-based frame number, as a number or its text, or a frame label; -1 for a label that is not found
// where no error is raised. A scene or a label that does not exist raises 2108 or 2109.
int32_t clipFrameTarget(MethodEnv* env, const lumio::ScriptThread& timeline, Atom frame, String* scene) {
    VmCore& core = *env->core();
    Toplevel& toplevel = *env->toplevel();
    const std::optional<lumio::SceneLabelData>& scenes = timeline.sceneData();
    const lumio::SceneLabelData::Scene* named = nullptr;
    uint32_t base = currentSceneStart(timeline);
    if (scene != nullptr) {
        const std::string sceneName = clipArgumentText(core, stringAtom(scene));
        named = scenes.has_value() ? scenes->findScene(sceneName) : nullptr;
        // The code relies on this throw not returning: the next line dereferences named.
        if (named == nullptr) toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::SceneNotFound), scene);
        base = named->firstFrame;
    }
    const double number = core.atomToNumber(frame);
    // Only NaN differs from itself, so this takes whatever converts to a number, and text such as
    // "3" is a frame number before it can be a label. With a scene starting at frame 10, frame 3
    // gives 10 + 3 - 1 = 12. Fractions are cut off, so 2.7 counts as 2.
    if (number == number) return static_cast<int32_t>(base) + static_cast<int32_t>(number) - 1;
    const std::string label = clipArgumentText(core, frame);
    if (scenes.has_value() && named != nullptr) {
        // With a scene given, a label counts only inside that scene's half-open range: a scene of
        // 5 frames starting at 10 accepts labels on frames 10 to 14. The same label in another
        // scene is passed over.
        for (const lumio::SceneLabelData::Label& candidate : scenes->labels) {
            if (candidate.name == label && candidate.frame >= named->firstFrame &&
                candidate.frame < named->firstFrame + named->frameCount) {
                return static_cast<int32_t>(candidate.frame);
            }
        }
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::FrameLabelNotFound),
                                    core.atomToString(frame), scene);
    }
    // Without a scene argument a missing label raises nothing here; the result is handed on as it
    // is, and the caller passes it to gotoFrame.
    return const_cast<lumio::ScriptThread&>(timeline).findFrameLabel(label, static_cast<int32_t>(base), true);
}

}  // namespace

ScriptObject* MovieClipObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MovieClipObject(instances, classObject->prototypePtr());
}

bool MovieClipObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The array is traced on the first step only, while the base class sees every cursor value and
    // decides whether tracing goes on.
    if (cursor == 0) frameScripts_.trace(gc);
    return SpriteObject::trace(gc, cursor);
}

bool MovieClipObject::hasFrameScript(int32_t frame) const {
    // The sign is tested before the cast below, which would turn -1 into a very large index.
    if (frame < 0 || frameScripts_.get() == nullptr) return false;
    const Atom entry = frameScripts_->getUintProperty(static_cast<uint32_t>(frame));
    // Only a function counts as a script. A gap in the array, a removed entry or a value of
    // another type all read as no script.
    return isObjectAtom(entry) && static_cast<Toplevel&>(toplevel()).functionClass()->isInstance(entry);
}

void MovieClipObject::setFrameScript(Toplevel& toplevel, uint32_t frame, Atom function) {
    // The array is made at the first registration, so a null array means that this clip never had
    // a script set.
    if (frameScripts_.get() == nullptr) frameScripts_ = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray();
    // Null and undefined both remove a script: the slot then holds undefined, which hasFrameScript
    // rejects.
    frameScripts_->setUintProperty(frame, isNullOrUndefinedAtom(function) ? kUndefinedAtom : function);
}

void MovieClipObject::runCurrentFrameScript() {
    lumio::ScriptThread* timeline = timelineOfClip(*this);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    if (timeline == nullptr || core == nullptr || !hasFrameScript(timeline->currentFrame())) return;
    ScriptObject* function = atomObject(frameScripts_->getUintProperty(static_cast<uint32_t>(timeline->currentFrame())));
    // While this is set, gotoFrame only records its target, so the timeline does not move under
    // the running script.
    inFrameScript_ = true;
    vexcore::ScriptException* failed = core->runScriptEntry([&] {
        // The single slot is the receiver, the clip itself; the script gets no arguments.
        Atom receiver[] = {toAtom()};
        (void)function->callTimed(0, receiver);
    });
    // An exception comes back as a result of runScriptEntry, so this line is reached after a
    // failure too. The flag must be down before the pending goto below, or gotoFrame would merely
    // record it again.
    inFrameScript_ = false;
    if (failed != nullptr) {
        // A frame script that throws stops its clip.
        timeline->stop();
        isPlaying_ = false;
        lumio::MovieScripts::of(*core, timeline->movie()).reportUncaught(failed);
    }
    if (pendingGotoFrame_ != kNoPendingGoto) {
        const int32_t target = pendingGotoFrame_;
        // The pending slot is emptied before the jump because gotoFrame may run queued frame
        // scripts, and one of them may record a new target here. Clearing it afterwards would lose
        // that target.
        pendingGotoFrame_ = kNoPendingGoto;
        gotoFrame(target, pendingPlay_);
    }
}

void MovieClipObject::gotoFrame(int32_t frame, bool play) {
    lumio::ScriptThread* timeline = timelineOfClip(*this);
    if (timeline == nullptr) return;
    if (inFrameScript_) {
        // A label that was not found goes to the first frame.
        pendingGotoFrame_ = std::max(frame, 0);
        // There is one pending slot, so of several gotos in a frame script the last one wins.
        pendingPlay_ = play;
        return;
    }
    timeline->gotoFrame(frame);
    if (play) timeline->play(true);
    isPlaying_ = play;
    // From version 10 on, the target frame's constructions and scripts run inside the call.
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    // This comes last because the scripts it runs can call back into this clip, and they must find
    // the timeline moved and isPlaying_ up to date.
    if (core != nullptr && timeline->lmvVersion() >= 10) core->executeQueuedActions();
}

void MovieClipObject::play() {
    if (lumio::ScriptThread* timeline = timelineOfClip(*this)) {
        // The timeline and isPlaying_ change together; a clip without a timeline keeps its flag as
        // it was.
        timeline->play(true);
        isPlaying_ = true;
    }
}

void MovieClipObject::stop() {
    if (lumio::ScriptThread* timeline = timelineOfClip(*this)) {
        timeline->stop();
        isPlaying_ = false;
    }
}

ClassClosure* MovieClip_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &MovieClipObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void MovieClip_addFrameScript(MethodEnv* env, MovieClipObject* self, Atom* rest, int32_t restCount) {
    // Arguments come in pairs of frame and function. An empty or odd list, such as 3 values, is
    // refused before anything is stored, which also keeps rest[i + 1] in bounds below.
    if (restCount < 2 || restCount % 2 != 0) {
        VmCore& core = *env->core();
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::TooFewArguments),
                                            core.atomToString(VmCore::intToAtom(restCount)),
                                            core.atomToString(VmCore::intToAtom(restCount + 1)));
    }
    // Frames are 0-based here, unlike in the goto methods: the number is compared directly with
    // the timeline's currentFrame(). If a frame occurs twice, the later pair replaces the earlier
    // one.
    for (int32_t i = 0; i < restCount; i += 2) self->setFrameScript(*env->toplevel(), env->core()->toUInt32(rest[i]), rest[i + 1]);
    // A script added for the frame being shown runs in this frame.
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (timeline != nullptr && core != nullptr && self->hasFrameScript(timeline->currentFrame())) {
        // The function does not run here; the node waits in the queue that executeQueuedActions
        // works through after constructions. The node cannot be null, since a timeline was found
        // through it.
        core->queueForFrameScript(*self->node());
    }
}

void MovieClip_play(MethodEnv* /*env*/, MovieClipObject* self) { self->play(); }

void MovieClip_stop(MethodEnv* /*env*/, MovieClipObject* self) { self->stop(); }

void MovieClip_gotoAndPlay(MethodEnv* env, MovieClipObject* self, Atom frame, String* scene) {
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        // The target is resolved at once, even inside a frame script, so a bad scene or label
        // raises its error at the call and only the move is postponed.
        self->gotoFrame(clipFrameTarget(env, *timeline, frame, scene), true);
    }
}

void MovieClip_gotoAndStop(MethodEnv* env, MovieClipObject* self, Atom frame, String* scene) {
    // Without a timeline the arguments are not looked at, so an unknown scene or label raises
    // nothing.
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(clipFrameTarget(env, *timeline, frame, scene), false);
    }
}

int32_t MovieClip_get_currentFrame(MethodEnv* /*env*/, MovieClipObject* self) {
    // 1-based within the current scene.
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return 0;
    // This reverses the sum in clipFrameTarget: timeline frame 12 in a scene starting at 10 gives
    // 12 - 10 + 1 = 3.
    return timeline->currentFrame() - static_cast<int32_t>(currentSceneStart(*timeline)) + 1;
}

int32_t MovieClip_get_totalFrames(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    // The count is the timeline's own and is not narrowed to the current scene, so it can exceed
    // the range currentFrame moves in.
    return timeline != nullptr ? timeline->frameCount() : 0;
}

bool MovieClip_get_isPlaying(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    // A clip of a single frame answers false even after play() has set its flag.
    return timeline != nullptr && timeline->frameCount() > 1 && self->isPlaying();
}

}  // namespace vexcore
