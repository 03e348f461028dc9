// The native members of lumio.display::MovieClip: playback control over the node's timeline and the
// frame scripts compiled code registers.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "player/core/PlayerErrorTable.h"
#include "player/movie/ScriptThread.h"
#include "player/vm/MovieClipObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/UncaughtErrorReport.h"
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
    return node != nullptr ? dynamic_cast<lumio::ScriptThread*>(node->timeline()) : nullptr;
}

// The goto target of a frame argument: a 1-based frame number (as a number or its text), 0-based
// here; a label is looked up on the timeline (-1 when not found).
int32_t clipFrameTarget(VmCore& core, lumio::ScriptThread& timeline, Atom frame) {
    const double number = core.atomToNumber(frame);
    if (number == number) return static_cast<int32_t>(number) - 1;
    const StringUtf8Buffer label(core.atomToString(frame));
    return timeline.findFrameLabel(std::string_view(label.data(), static_cast<std::size_t>(label.length())), 0, true);
}

}  // namespace

ScriptObject* MovieClipObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) MovieClipObject(instances, classObject->prototypePtr());
}

bool MovieClipObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) frameScripts_.trace(gc);
    return DisplayObjectObject::trace(gc, cursor);
}

bool MovieClipObject::hasFrameScript(int32_t frame) const {
    if (frame < 0 || frameScripts_.get() == nullptr) return false;
    const Atom entry = frameScripts_->getUintProperty(static_cast<uint32_t>(frame));
    return isObjectAtom(entry) && static_cast<Toplevel&>(toplevel()).functionClass()->isInstance(entry);
}

void MovieClipObject::setFrameScript(Toplevel& toplevel, uint32_t frame, Atom function) {
    if (frameScripts_.get() == nullptr) frameScripts_ = static_cast<ArrayClass*>(toplevel.arrayClass())->newArray();
    frameScripts_->setUintProperty(frame, isNullOrUndefinedAtom(function) ? kUndefinedAtom : function);
}

void MovieClipObject::runCurrentFrameScript() {
    lumio::ScriptThread* timeline = timelineOfClip(*this);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(this->core());
    if (timeline == nullptr || core == nullptr || !hasFrameScript(timeline->currentFrame())) return;
    ScriptObject* function = atomObject(frameScripts_->getUintProperty(static_cast<uint32_t>(timeline->currentFrame())));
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
        lumio::reportUncaughtError(*core, failed);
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
        pendingGotoFrame_ = frame;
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

ClassClosure* MovieClip_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &MovieClipObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void MovieClip_addFrameScript(MethodEnv* env, MovieClipObject* self, Atom* rest, int32_t restCount) {
    if (restCount < 2 || restCount % 2 != 0) {
        VmCore& core = *env->core();
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::TooFewArguments),
                                            core.atomToString(VmCore::intToAtom(restCount)),
                                            core.atomToString(VmCore::intToAtom(restCount + 1)));
    }
    for (int32_t i = 0; i < restCount; i += 2) self->setFrameScript(*env->toplevel(), env->core()->toUInt32(rest[i]), rest[i + 1]);
    // A script added for the frame being shown runs in this frame.
    lumio::ScriptThread* timeline = timelineOfClip(*self);
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    if (timeline != nullptr && core != nullptr && self->hasFrameScript(timeline->currentFrame())) {
        core->queueForFrameScript(*self->node());
    }
}

void MovieClip_play(MethodEnv* /*env*/, MovieClipObject* self) { self->play(); }

void MovieClip_stop(MethodEnv* /*env*/, MovieClipObject* self) { self->stop(); }

void MovieClip_gotoAndPlay(MethodEnv* env, MovieClipObject* self, Atom frame, String* /*scene*/) {
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(clipFrameTarget(*env->core(), *timeline, frame), true);
    }
}

void MovieClip_gotoAndStop(MethodEnv* env, MovieClipObject* self, Atom frame, String* /*scene*/) {
    if (lumio::ScriptThread* timeline = timelineOfClip(*self)) {
        self->gotoFrame(clipFrameTarget(*env->core(), *timeline, frame), false);
    }
}

int32_t MovieClip_get_currentFrame(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    return timeline != nullptr ? timeline->currentFrame() + 1 : 0;
}

int32_t MovieClip_get_totalFrames(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    return timeline != nullptr ? timeline->frameCount() : 0;
}

bool MovieClip_get_isPlaying(MethodEnv* /*env*/, MovieClipObject* self) {
    const lumio::ScriptThread* timeline = timelineOfClip(*self);
    return timeline != nullptr && timeline->frameCount() > 1 && self->isPlaying();
}

}  // namespace vexcore
