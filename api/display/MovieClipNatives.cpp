// The native members of lumio.display::MovieClip: playback control over the node's timeline, frame,
// label and scene queries, the frame scripts compiled code registers, and the legacy enabled and
// trackAsMenu flags.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "api/display/FrameLabelObject.h"
#include "player/vm/LegacyNodeProperties.h"
#include "api/display/MovieClipObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The timeline that plays the clip's node, or null.
lumio::ScriptThread* timelineOfClip(const DisplayObjectObject& clip) {
    const lumio::SObject* node = clip.node();
    return node != nullptr ? dynamic_cast<lumio::ScriptThread*>(node->timeline()) : nullptr;
}

// The current frame, 0 before the first frame has been shown.
uint32_t clipShownFrame(const lumio::ScriptThread& timeline) {
    return static_cast<uint32_t>(std::max(timeline.currentFrame(), 0));
}

// The scenes of a timeline as the natives see them: the scene tag's, or one unnamed scene of every
// frame labelled by the timeline's FrameLabel tags.
struct ClipSceneList {
    std::vector<lumio::SceneLabelData::Scene> scenes;
    std::vector<lumio::SceneLabelData::Label> labels;
    bool fromSceneData = false;
};

ClipSceneList clipSceneList(lumio::ScriptThread& timeline) {
    if (const std::optional<lumio::SceneLabelData>& data = timeline.sceneData();
        data.has_value() && !data->scenes.empty()) {
        return {data->scenes, data->labels, true};
    }
    lumio::SceneLabelData::Scene whole;
    whole.frameCount = static_cast<uint32_t>(std::max(timeline.frameCount(), 0));
    return {{whole}, timeline.frameLabelTags(), false};
}

// The index of the scene the timeline is in (0 without scene data).
std::size_t currentSceneIndex(const lumio::ScriptThread& timeline) {
    const std::optional<lumio::SceneLabelData>& scenes = timeline.sceneData();
    if (!scenes.has_value() || scenes->scenes.empty()) return 0;
    return scenes->sceneOfFrame(clipShownFrame(timeline));
}

// The first frame of the scene the timeline is in (0 without scene data).
uint32_t currentSceneStart(const lumio::ScriptThread& timeline) {
    const std::optional<lumio::SceneLabelData>& scenes = timeline.sceneData();
    if (!scenes.has_value() || scenes->scenes.empty()) return 0;
    return scenes->scenes[currentSceneIndex(timeline)].firstFrame;
}

std::string clipArgumentText(VmCore& core, Atom value) {
    const StringUtf8Buffer text(core.atomToString(value));
    return {text.data(), static_cast<std::size_t>(text.length())};
}

String* clipUtf8String(VmCore& core, std::string_view text) {
    return core.newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// A frame argument as a 1-based frame number: an integer as it is, anything else when its text reads
// as a decimal number; no value for a label.
std::optional<int32_t> clipFrameNumber(Atom frame, const std::string& text) {
    if (isIntegerAtom(frame)) return lumio::saturatingTruncate(static_cast<double>(atomIntegerValue(frame)));
    if (text.empty()) return std::nullopt;
    const std::optional<double> number = NumericUtil::stringToDouble(text, true);
    if (!number.has_value() || *number != *number) return std::nullopt;
    return lumio::saturatingTruncate(*number);
}

// The goto target (0-based) of a frame argument within a scene (the current one when scene is null):
// a 1-based frame number, as a number or its text, or a frame label; -1 for a label that is not found
// where no error is raised. A scene or a label that does not exist raises 2108 or 2109.
int32_t clipFrameTarget(MethodEnv* env, lumio::ScriptThread& timeline, Atom frame, String* scene) {
    VmCore& core = *env->core();
    Toplevel& toplevel = *env->toplevel();
    const std::optional<lumio::SceneLabelData>& scenes = timeline.sceneData();
    const bool hasScenes = scenes.has_value() && !scenes->scenes.empty();
    // The scene the frame is counted in: the named one, or the current one.
    const lumio::SceneLabelData::Scene* within = hasScenes ? &scenes->scenes[currentSceneIndex(timeline)] : nullptr;
    if (scene != nullptr) {
        const std::string sceneName = clipArgumentText(core, stringAtom(scene));
        within = hasScenes ? scenes->findScene(sceneName) : nullptr;
        if (within == nullptr)
            toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::SceneNotFound), scene);
    }
    const int64_t base = within != nullptr ? within->firstFrame : 0;
    const std::string text = clipArgumentText(core, frame);
    if (const std::optional<int32_t> number = clipFrameNumber(frame, text)) {
        return lumio::saturatingTruncate(static_cast<double>(base + *number - 1));
    }
    // A label: the first of that name inside the scene.
    if (within != nullptr) {
        for (const lumio::SceneLabelData::Label& candidate : scenes->labels) {
            if (candidate.name == text && candidate.frame >= within->firstFrame &&
                candidate.frame - within->firstFrame < within->frameCount) {
                return static_cast<int32_t>(candidate.frame);
            }
        }
        toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::FrameLabelNotFound),
                                    core.atomToString(frame), clipUtf8String(core, within->name));
    }
    return timeline.findFrameLabel(text, static_cast<int32_t>(base), true);
}

// A new lumio.display::FrameLabel of the clip, its frame counted from its scene's first frame.
Atom newClipFrameLabel(lumio::PlayerVmCore& core, MovieClipObject& clip, const lumio::SceneLabelData::Label& label,
                       uint32_t sceneFirstFrame) {
    ClassClosure* labelClass = core.apiClasses().get(lumio::ApiClass::FrameLabel);
    Atom arguments[] = {labelClass->toAtom(), stringAtom(clipUtf8String(core, label.name)),
                        core.intToAtom(static_cast<int32_t>(label.frame - sceneFirstFrame + 1))};
    const Atom made = labelClass->construct(2, arguments);
    if (auto* object = dynamic_cast<FrameLabelObject*>(atomObject(made))) {
        object->setOwner(core.gc()->getWeakRef(&clip), static_cast<int32_t>(sceneFirstFrame));
    }
    return made;
}

// A new lumio.display::Scene for one scene of the list, with its labels in list order.
Atom newClipScene(lumio::PlayerVmCore& core, Toplevel& toplevel, MovieClipObject& clip, const ClipSceneList& list,
                  const lumio::SceneLabelData::Scene& scene) {
    ArrayObject* labels = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray();
    for (const lumio::SceneLabelData::Label& label : list.labels) {
        if (label.frame < scene.firstFrame || label.frame - scene.firstFrame >= scene.frameCount) continue;
        const Atom made = newClipFrameLabel(core, clip, label, scene.firstFrame);
        (void)labels->push(&made, 1);
    }
    ClassClosure* sceneClass = core.apiClasses().get(lumio::ApiClass::Scene);
    Atom arguments[] = {sceneClass->toAtom(), stringAtom(clipUtf8String(core, scene.name)), labels->toAtom(),
                        core.intToAtom(lumio::saturatingTruncate(static_cast<double>(scene.frameCount)))};
    return sceneClass->construct(3, arguments);
}

lumio::PlayerVmCore& clipPlayerCore(MethodEnv* env) { return *static_cast<lumio::PlayerVmCore*>(env->core()); }

}  // namespace

ScriptObject* MovieClipObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MovieClipObject(instances, classObject->prototypePtr());
}

bool MovieClipObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) frameScripts_.trace(gc);
    return SpriteObject::trace(gc, cursor);
}

bool MovieClipObject::hasFrameScript(int32_t frame) const {
    if (frame < 0 || frameScripts_.get() == nullptr) return false;
    const Atom entry = frameScripts_->getUintProperty(static_cast<uint32_t>(frame));
    return isObjectAtom(entry) && static_cast<Toplevel&>(toplevel()).functionClass()->isInstance(entry);
}

void MovieClipObject::setFrameScript(Toplevel& toplevel, uint32_t frame, Atom function) {
    if (frameScripts_.get() == nullptr) frameScripts_ = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray(2);
    frameScripts_->setUintProperty(frame, isNullOrUndefinedAtom(function) ? kUndefinedAtom : function);
}

void MovieClipObject::runCurrentFrameScript() {
    lumio::ScriptThread* timeline = timelineOfClip(*this);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    // A goto inside the clip's own frame script may run the frame's queued work again: the running
    // script is not started a second time.
    if (inFrameScript_ || timeline == nullptr || core == nullptr || !hasFrameScript(timeline->currentFrame())) return;
    ScriptObject* function =
        atomObject(frameScripts_->getUintProperty(static_cast<uint32_t>(timeline->currentFrame())));
    inFrameScript_ = true;
    vexcore::ScriptException* failed = core->runScriptEntry([&] {
        Atom receiver[] = {toAtom()};
        (void)function->callTimed(0, receiver);
    });
    inFrameScript_ = false;
    if (failed != nullptr) {
        // A frame script that throws stops its clip.
        timeline->stop();
        isPlaying_ = false;
        lumio::MovieScripts::of(*core, timeline->movie()).reportUncaught(failed);
    }
    if (pendingGotoFrame_ != kNoPendingGoto) {
        const int32_t target = pendingGotoFrame_;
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
        pendingPlay_ = play;
        return;
    }
    timeline->gotoFrame(frame);
    if (play) timeline->play(true);
    isPlaying_ = play;
    // From version 10 on, the target frame's constructions and scripts run inside the call.
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    if (core != nullptr && timeline->lmvVersion() >= 10) core->executeQueuedActions();
}

void MovieClipObject::gotoFrameOfCurrentScene(int32_t frameInScene, bool play) {
    if (const lumio::ScriptThread* timeline = timelineOfClip(*this)) {
        gotoFrame(lumio::saturatingTruncate(static_cast<double>(currentSceneStart(*timeline)) + frameInScene - 1),
                  play);
    }
}

void MovieClipObject::play() {
    if (lumio::ScriptThread* timeline = timelineOfClip(*this)) {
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

void MovieClip_addFrameScript(MethodEnv* env, MovieClipObject* self, Atom* rest, int32_t restCount) {
    if (restCount < 2 || restCount % 2 != 0) {
        VmCore& core = *env->core();
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::TooFewArguments),
                                            core.atomToString(VmCore::intToAtom(restCount)),
                                            core.atomToString(VmCore::intToAtom(restCount + 1)));
    }
    for (int32_t i = 0; i < restCount; i += 2)
        self->setFrameScript(*env->toplevel(), env->core()->toUInt32(rest[i]), rest[i + 1]);
    // A script added for the frame being shown runs in this frame.
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (timeline != nullptr && core != nullptr && self->hasFrameScript(timeline->currentFrame())) {
        core->queueForFrameScript(*self->node());
    }
}

void MovieClip_play(MethodEnv* /*env*/, MovieClipObject* self) { self->play(); }

void MovieClip_stop(MethodEnv* /*env*/, MovieClipObject* self) { self->stop(); }

void MovieClip_gotoAndPlay(MethodEnv* env, MovieClipObject* self, Atom frame, String* scene) {
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(clipFrameTarget(env, *timeline, frame, scene), true);
    }
}

void MovieClip_gotoAndStop(MethodEnv* env, MovieClipObject* self, Atom frame, String* scene) {
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(clipFrameTarget(env, *timeline, frame, scene), false);
    }
}

// One frame on or back, stopping there; the first and the last frame stay where they are.
void MovieClip_nextFrame(MethodEnv* /*env*/, MovieClipObject* self) {
    if (const lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(std::min(timeline->currentFrame() + 1, std::max(timeline->frameCount() - 1, 0)), false);
    }
}

void MovieClip_prevFrame(MethodEnv* /*env*/, MovieClipObject* self) {
    if (const lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(std::max(timeline->currentFrame() - 1, 0), false);
    }
}

namespace {

// The first frame of the next (or previous) scene, playing; the last (first) scene stays; without
// scene data the first frame.
void clipGotoAdjacentScene(MovieClipObject& clip, int step) {
    const lumio::ScriptThread* timeline = timelineOfClip(clip);
    if (timeline == nullptr) return;
    const std::optional<lumio::SceneLabelData>& scenes = timeline->sceneData();
    uint32_t target = 0;
    if (scenes.has_value() && !scenes->scenes.empty()) {
        const auto last = static_cast<std::ptrdiff_t>(scenes->scenes.size() - 1);
        const std::ptrdiff_t index =
            std::clamp(static_cast<std::ptrdiff_t>(currentSceneIndex(*timeline)) + step, std::ptrdiff_t{0}, last);
        target = scenes->scenes[static_cast<std::size_t>(index)].firstFrame;
    }
    clip.gotoFrame(lumio::saturatingTruncate(static_cast<double>(target)), true);
}

}  // namespace

void MovieClip_nextScene(MethodEnv* /*env*/, MovieClipObject* self) { clipGotoAdjacentScene(*self, 1); }

void MovieClip_prevScene(MethodEnv* /*env*/, MovieClipObject* self) { clipGotoAdjacentScene(*self, -1); }

int32_t MovieClip_get_currentFrame(MethodEnv* /*env*/, MovieClipObject* self) {
    // 1-based within the current scene.
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return 0;
    return timeline->currentFrame() - static_cast<int32_t>(currentSceneStart(*timeline)) + 1;
}

int32_t MovieClip_get_totalFrames(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    return timeline != nullptr ? timeline->frameCount() : 0;
}

// The root timeline of a movie counts the frames that arrived whole; a sprite has all of its own.
int32_t MovieClip_get_framesLoaded(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return 0;
    if (!timeline->isMovieTimeline()) return timeline->frameCount();
    return std::min(timeline->movie().lastCompleteFrame() + 1, timeline->frameCount());
}

bool MovieClip_get_isPlaying(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    return timeline != nullptr && timeline->frameCount() > 1 && self->isPlaying();
}

Atom MovieClip_get_scenes(MethodEnv* env, MovieClipObject* self) {
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return kNullObjectAtom;
    const ClipSceneList list = clipSceneList(*timeline);
    ArrayObject* scenes = static_cast<ArrayClass*>(env->toplevel()->arrayClass())->newArray();
    for (const lumio::SceneLabelData::Scene& scene : list.scenes) {
        const Atom made = newClipScene(clipPlayerCore(env), *env->toplevel(), *self, list, scene);
        (void)scenes->push(&made, 1);
    }
    return scenes->toAtom();
}

Atom MovieClip_get_currentScene(MethodEnv* env, MovieClipObject* self) {
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return kNullObjectAtom;
    const ClipSceneList list = clipSceneList(*timeline);
    const std::size_t index = list.fromSceneData ? currentSceneIndex(*timeline) : 0;
    return newClipScene(clipPlayerCore(env), *env->toplevel(), *self, list, list.scenes[index]);
}

// With scene data the last label at or before the current frame (the list is in frame order);
// without it the label the timeline passed last.
String* MovieClip_get_currentLabel(MethodEnv* env, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return nullptr;
    const std::optional<lumio::SceneLabelData>& scenes = timeline->sceneData();
    if (scenes.has_value()) {
        const lumio::SceneLabelData::Label* passed = nullptr;
        for (const lumio::SceneLabelData::Label& label : scenes->labels) {
            if (static_cast<int64_t>(label.frame) > timeline->currentFrame()) break;
            passed = &label;
        }
        return passed != nullptr ? clipUtf8String(*env->core(), passed->name) : nullptr;
    }
    return timeline->currentLabel().empty() ? nullptr : clipUtf8String(*env->core(), timeline->currentLabel());
}

String* MovieClip_get_currentFrameLabel(MethodEnv* env, MovieClipObject* self) {
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    if (timeline == nullptr) return nullptr;
    const std::string_view label = timeline->frameLabelAt(timeline->currentFrame());
    return label.empty() ? nullptr : clipUtf8String(*env->core(), label);
}

bool MovieClip_get_enabled(MethodEnv* /*env*/, MovieClipObject* self) {
    return lumio::legacyBooleanOf(self->node(), lumio::LegacyBoolean::Enabled, true);
}

void MovieClip_set_enabled(MethodEnv* /*env*/, MovieClipObject* self, bool value) {
    if (lumio::legacyBooleanOf(self->node(), lumio::LegacyBoolean::Enabled, true) == value) return;
    lumio::setLegacyBoolean(self->node(), lumio::LegacyBoolean::Enabled, value);
}

bool MovieClip_get_trackAsMenu(MethodEnv* /*env*/, MovieClipObject* self) {
    return lumio::legacyTrackAsMenu(self->node());
}

void MovieClip_set_trackAsMenu(MethodEnv* /*env*/, MovieClipObject* self, bool value) {
    lumio::setLegacyBoolean(self->node(), lumio::LegacyBoolean::TrackAsMenu, value);
}

}  // namespace vexcore
