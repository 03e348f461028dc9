#include <algorithm>
#include <cmath>

#include "platform/gc/GCHeap.h"
#include "player/core/AdaptiveRenderInterval.h"
#include "player/core/ClockTime.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/core/FrameGrid.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerEntry.h"
#include "player/core/PlayerTelemetry.h"
#include "player/core/PlayerVm.h"
#include "player/core/ProcessGlobals.h"
#include "player/core/SummaryLine.h"

namespace lumio {

namespace {

constexpr int32_t kRenderAdaptPeriodMs = 500;
constexpr int32_t kHeapSamplePeriodMs = 1000;

// A double as an int32, saturating at the ends and taking 0 for NaN.
int32_t saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

}  // namespace

void CorePlayer::doPlay(bool checkTime) {
    const int32_t depthBefore = doPlayDepth_;
    PlayerEntry entry(this);
    // An abort skips the end of the tick: the nesting count goes back to what it was.
    if (entry.run([&] { runTick(checkTime); }) == PlayerEntry::Outcome::aborted) doPlayDepth_ = depthBefore;
}

void CorePlayer::runTick(bool checkTime) {
    if (checkQuit()) return;
    if (telemetry_ != nullptr) {
        const TelemetrySpan work(telemetry_.get(), ".tlm.doplay");
        telemetry_->tick();
    }
    if (telemetryActive() && !telemetry_->isSpanOpen()) telemetry_->writeMarker(".enter");
    // Closes when the tick ends (an out-of-memory abort leaves it open: the player closes then).
    const TelemetrySpan tickSpan(telemetry_.get(), ".exit");
    ++doPlayDepth_;
    // An inactive player runs frames only where the background allows it or the main stage can draw.
    const bool mayRunFrame = isActive() || (apiVersion >= kBackgroundFramesApiVersion && canRunInBackground()) ||
                             content_->mainStageCanDraw();
    if (mayRunFrame && enterFrameGate()) {
        if (sounds_ != nullptr) sounds_->frameStep();
        if (cameras_ != nullptr) cameras_->frameStep();
        if (microphones_ != nullptr) microphones_->frameStep();
        // A debugging tool that has not confirmed the last frame holds the next one back.
        const bool heldByDebugger = vm_ != nullptr && vm_->debuggerFrameStart();
        // One decision per tick: a frame that runs fires every due timer in its phases; a tick without
        // a frame fires only the fast ones. While timers fire, a quit waits for the end of their run.
        const bool frameDue = !heldByDebugger && networkAndTimingPhase(checkTime);
        if (frameDue) runFramePhases();
        else intervals_.runFastTimers();
        // A quit answered during the tick (at the end of the timers' run) ends the player's frames:
        // the closing content is not rendered again.
        if (!quitSent_) runRenderStep(frameDue);
    }
    // A player that left the list meanwhile (it was closed by the tick) keeps its count.
    if (listed_) --doPlayDepth_;
}

bool CorePlayer::checkQuit() {
    if (inIntervalCallbacks_) return false;
    // Script that is still running finishes before the quit goes out.
    if (vm_ != nullptr && vm_->isScriptCallInProgress()) return exitRequested_;
    if (exitRequested_ && !quitSent_) {
        quitSent_ = true;
        handleCommand(kQuitCommand, {});
        // The content ends with the quit: its timers, devices, requests and listeners go now.
        resetContent(true);
    }
    return exitRequested_;
}

int32_t CorePlayer::messageBudget() const {
    return saturatingInt(std::trunc(kMessageBudgetShare * content_->frameInterval()));
}

bool CorePlayer::enterFrameGate() {
    if (frameBlockCount_ > 0 || paused_ || enterFrameBlockDepth_ > 0 || inConnectionCallback_) return false;
    // Messages from other threads, within a third of a frame, then the registry's clean-up.
    processMessages(messageBudget());
    globals_.asyncManager().serve(this);
    if (!rootMovieStarted_) return false;
    if (haltCount_ != 0) {
        // Halted: only the idle work of the network phase runs.
        (void)networkAndTimingPhase(true);
        return false;
    }
    if (purgeCachesPending_) {
        content_->purgeCaches();
        purgeCachesPending_ = false;
    }
    return true;
}

bool CorePlayer::networkAndTimingPhase(bool checkTime) {
    if (checkQuit()) return false;
    if (legacyRuntime_ != nullptr) legacyRuntime_->networkPhase();
    frameStartTime_ = getTime();
    framesToAdvance_ = paused_ ? 0 : 1;
    return !checkTime || frameTimeReached(frameStartTime_);
}

bool CorePlayer::frameTimeReached(int32_t now) const {
    // Not due yet: the frame waits for the grid. A grid more than two intervals ahead means the clock
    // went back; the frame runs and re-anchors the grid instead of waiting for the clock to catch up.
    const int32_t lead = clockDifference(clockReadingOf(nextFrameTime_), now);
    return lead <= 0 || lead > 2 * gridInterval(content_->frameInterval());
}

void CorePlayer::runFramePhases() {
    if (telemetryActive()) telemetry_->writeMetric(".lmv.frame", content_->rootCurrentFrame());
    adaptRenderInterval();
    lastFrameStartTime_ = frameStartTime_;
    computeNextFrameTime();
    // The frame's timers, after the next frame time is known: fast timers place their next firing on
    // the grid against the frame that follows this one.
    intervals_.runFrame();
    if (exitRequested_) return;

    const int32_t frames = framesToAdvance_;
    if (frames >= 2) skipsTotal_ += frames - 1;
    framesAdvancedTotal_ += frames;
    framesThisTick_ = frames;
    // The game controllers' changes since the last frame, before this frame's scripts.
    if (gameInput_ != nullptr) gameInput_->frameStep();
    while (framesToAdvance_ > 0) {
        --framesToAdvance_;
        {
            const TelemetrySpan tags(telemetry_.get(), ".lmvtags");
            content_->advanceTimelines();
        }
        if (vm_ != nullptr) vm_->dispatchEnterFrame();
        if (stages_ != nullptr) stages_->autoScrollPressedTextField();
        if (exitRequested_) return;
        if (legacyRuntime_ != nullptr) legacyRuntime_->scriptAbortStep();
        content_->releaseUnloadedNodes();
        if (legacyRuntime_ != nullptr) legacyRuntime_->boundFieldsStep();
        if (vm_ != nullptr) vm_->executeQueuedActions();
    }
    // The requests go out after the frames' queued work: a request that resets the content (a load
    // into level 0) drops what the old content's frames queued since.
    processURLRequests(false);
    if (vm_ != nullptr) vm_->debuggerFrameEnd();
}

void CorePlayer::computeNextFrameTime() {
    frameBaseTime_ = nextFrameBase(frameBaseTime_, content_->frameInterval(), framesToAdvance_, frameStartTime_);
    nextFrameTime_ = frameBaseTime_;
}

void CorePlayer::adaptRenderInterval() {
    const ProcessSettings& settings = globals_.settings();
    if (!settings.adaptRateEnable) {
        renderInterval_ = 0;
        return;
    }
    frameDurationAverage_.add(clockDifference(frameStartTime_, lastFrameStartTime_));
    if (framesToAdvance_ >= 2) {
        renderInterval_ = 0;
        renderSkipLevel_ = 8;
        return;
    }
    if (clockDifference(frameStartTime_, nextRenderAdaptTime_) <= 0) return;
    nextRenderAdaptTime_ = clockAdvance(frameStartTime_, kRenderAdaptPeriodMs);
    const RenderAdaptation next =
        lumio::adaptRenderInterval({renderInterval_, renderSkipLevel_}, frameDurationAverage_, scriptTimeAverage_,
                                   renderTimeAverage_, content_->frameInterval(), settings);
    renderInterval_ = next.renderInterval;
    renderSkipLevel_ = next.renderSkipLevel;
}

void CorePlayer::renderRequestedUpdate() {
    if (!updateAfterEventRequested_) return;
    updateAfterEventRequested_ = false;
    content_->renderStages();
}

std::optional<int32_t> CorePlayer::renderStagesWhenDue(int32_t now) {
    if (clockDifference(now, lastRenderTime_) < renderInterval_) return std::nullopt;
    lastRenderTime_ = now;
    content_->renderStages();
    const int32_t renderDuration = clockDifference(getTime(), now);
    renderTimeAverage_.add(renderDuration);
    return renderDuration;
}

void CorePlayer::sampleFrameTiming() {
    const int32_t now = getTime();
    (void)renderStagesWhenDue(now);
    frameDurationAverage_.add(clockDifference(now, frameStartTime_));
}

void CorePlayer::runRenderStep(bool frameWasDue) {
    const int32_t now = getTime();
    renderStartTime_ = now;
    const std::optional<int32_t> rendered = renderStagesWhenDue(now);
    if (!rendered) ++skipsTotal_;
    const int32_t renderDuration = rendered.value_or(0);
    const int32_t scriptDuration = clockDifference(renderStartTime_, frameStartTime_);
    scriptTimeAverage_.add(scriptDuration);
    if (globals_.isTracing(TraceCategory::playerStats)) updateStatistics(renderDuration, scriptDuration);
    if (frameWasDue) runAutoQualitySwitch();
}

void CorePlayer::updateStatistics(int32_t renderDuration, int32_t scriptDuration) {
    if (!statsStarted_) {
        statsStarted_ = true;
        statsStartTime_ = frameStartTime_;
        lastSummaryTime_ = frameStartTime_;
        lastHeapSampleTime_ = frameStartTime_;
    }
    renderTimeTotal_ += renderDuration;
    scriptTimeTotal_ += scriptDuration;
    if (clockDifference(frameStartTime_, lastHeapSampleTime_) > kHeapSamplePeriodMs) {
        if (const pelgc::GCHeap* heap = pelgc::GCHeap::instance()) {
            peakHeapBytes_ = std::max<uint64_t>(peakHeapBytes_, uint64_t{heap->heapPages()} * pelgc::GCHeap::kPageSize);
        }
        lastHeapSampleTime_ = frameStartTime_;
    }
    if (clockDifference(frameStartTime_, lastSummaryTime_) >= kSummaryIntervalMs) {
        onTimerEvent(2);
        lastSummaryTime_ = frameStartTime_;
    }
}

void CorePlayer::runAutoQualitySwitch() {
    if (!autoQualityEnabled_) return;
    const int32_t elapsed = clockDifference(getTime(), frameStartTime_);
    const double interval = content_->frameInterval();
    if (interval < elapsed || framesThisTick_ >= 2) {
        ++slowFrameCount_;
    } else if (elapsed < saturatingInt(std::round(interval * 0.25))) {
        ++fastFrameCount_;
    }
    const int32_t counted = qualityFrameCount_++;
    if (counted >= 4 && autoQualitySamples_ >= 11) {
        int32_t level = autoQualityLevel_;
        if (autoQualityLevel_ == 2) {
            if (slowFrameCount_ * 3 > qualityFrameCount_) level = 0;
        } else if (fastFrameCount_ * 3 > qualityFrameCount_) {
            level = 1;
        }
        if (level != autoQualityLevel_) {
            autoQualityLevel_ = level;
            autoQualitySamples_ = 0;
        }
    }
    ++autoQualitySamples_;
}

void CorePlayer::startPlayback() {
    if (playbackStarted_ || !startFrameTimer()) return;
    playbackStarted_ = true;
    const int32_t start = getStartTime();
    frameStartTime_ = start;
    frameBaseTime_ = nextFrameTime_ = start;
    lastRenderTime_ = start;
    lastFrameStartTime_ = clockReadingOf(frameBaseTime_);
    nextRenderAdaptTime_ = clockAdvance(lastFrameStartTime_, kRenderAdaptPeriodMs);
    renderSkipLevel_ = 8;
    renderInterval_ = 0;
    framesToAdvance_ = 1;
    computeNextFrameTime();
    framesToAdvance_ = 0;
    if (telemetryActive()) reportPlaybackStart();
}

void CorePlayer::reportPlaybackStart() {
    const TelemetrySpan span(telemetry_.get(), ".lmv.start");
    telemetry_->writeMetric(".lmv.name", rootMovieName());
    telemetry_->writeMetric(".lmv.rate", saturatingInt(std::round(content_->frameInterval() * 1000)));
    telemetry_->writeMetric(".lmv.vm", content_->isScriptVersion3() ? 3 : 2);
    telemetry_->writeMetric(".lmv.width", content_->stageWidth());
    telemetry_->writeMetric(".lmv.height", content_->stageHeight());
    telemetry_->writeMetric(".lmv.playerversion", kVersionText);
}

bool CorePlayer::startFrameTimer() {
    if (!rootMovieStarted_) return false;
    // A frame-rate cap (streams needing full speed) slows the timer to the capped rate.
    const double interval = frameRateCap_ > 0 ? 1000.0 / frameRateCap_ : content_->frameInterval();
    const int32_t period = saturatingInt(std::round(200 * interval));
    if (!startTimer(period < 1 ? 100 : period)) return false;
    ++timerStartCount_;
    return true;
}

void CorePlayer::stopFrameTimer() {
    if (timerStartCount_ <= 0) return;
    stopTimer();
    --timerStartCount_;
}

void CorePlayer::onTimerEvent(int32_t kind) {
    if (kind == 1) globals_.debugTrace(TraceCategory::playerStats, "%s", summaryLine().c_str());
}

std::string CorePlayer::summaryLine() const {
    SummaryFigures figures;
    figures.contentVersion = content_->contentVersion();
    figures.gpuRendering = content_->usesGpuRendering();
    figures.scriptVersion3 = content_->isScriptVersion3();
    figures.stageWidth = content_->stageWidth();
    figures.stageHeight = content_->stageHeight();
    figures.expectedFrameRate = content_->frameRate();
    figures.elapsedMs = statsStarted_ ? clockDifference(getTime(), statsStartTime_) : 0;
    figures.framesAdvanced = framesAdvancedTotal_;
    figures.skips = skipsTotal_;
    figures.peakHeapBytes = peakHeapBytes_;
    figures.scriptMs = scriptTimeTotal_;
    figures.renderMs = renderTimeTotal_;
    figures.url = content_->rootUrl();
    return formatSummaryLine(figures);
}

}  // namespace lumio
