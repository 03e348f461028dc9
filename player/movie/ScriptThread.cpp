#include "player/movie/ScriptThread.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "display/list/ActionList.h"
#include "display/list/ChildList.h"
#include "display/list/FrameRebuild.h"
#include "display/list/NodeHost.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "display/list/TimelineRegistry.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/CharacterScalingGrid.h"
#include "player/movie/ImportLibraries.h"
#include "player/movie/InstanceNames.h"
#include "player/movie/LegacyPlacementSink.h"
#include "player/movie/PlaceTags.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/TimelineEndSink.h"
#include "player/movie/TimelineScriptHost.h"
#include "player/movie/FieldEngineSink.h"
#include "player/movie/buttons/LegacyButtonStates.h"
#include "player/movie/video/MovieVideoDecoding.h"

namespace lumio {

namespace {

constexpr int32_t kOpenTagListEnd = 0x20000000;
// The rebuild pass of a timeline drawing into its own stage.
constexpr int32_t kOwnStagePass = 0;

bool sameLabel(std::string_view a, std::string_view b, bool caseSensitive) {
    if (caseSensitive) return a == b;
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

pelgc::GCObject* codeHolderOf(TimelineServices& services, ScriptPlayer& movie) {
    return services.scripts != nullptr ? services.scripts->codeHolder(movie) : nullptr;
}

}  // namespace

ScriptThread::ScriptThread(TimelineServices& services, ScriptPlayer& movie, int32_t level)
    : services_(&services), movie_(&movie), movieCode_(codeHolderOf(services, movie)), level_(level) {
    set(kResyncStream);
    reset();
    services.registry.addNewThread(*this);
}

ScriptThread::ScriptThread(TimelineServices& services, ScriptPlayer& movie, SObject& root)
    : services_(&services), movie_(&movie), rootObject_(&root), movieCode_(codeHolderOf(services, movie)),
      playsWhenComplete_(true) {
    set(kResyncStream);
    reset();
    root.setTimeline(this);
    services.registry.addNewThread(*this);
}

ScriptThread::ScriptThread(TimelineServices& services, ScriptPlayer& movie, SObject& node,
                           const CharacterRecord& sprite)
    : services_(&services),
      movie_(&movie),
      rootObject_(&node),
      movieCode_(codeHolderOf(services, movie)),
      spriteTagsStart_(sprite.span.fileOffset),
      spriteTagsEnd_(sprite.span.fileOffset + static_cast<int32_t>(sprite.span.length)),
      spriteFrameCount_(static_cast<int32_t>(sprite.sprite.frameCount)) {
    reset();
    services.registry.addNewThread(*this);
}

// A timeline collected without having ended tells nobody: its root clip is being collected with it.
ScriptThread::~ScriptThread() { end(false); }

int32_t ScriptThread::tagsEnd() const { return isMovieTimeline() ? movie_->dataLength() : spriteTagsEnd_; }

bool ScriptThread::trace(pelgc::GC* gc, std::size_t) {
    rootObject_.trace(gc);
    movieCode_.trace(gc);
    return false;
}

int32_t ScriptThread::lmvVersion() const { return movie_->lmvVersion(); }

bool ScriptThread::isScriptMovie() const { return movie_->isScriptVersion3(); }

std::optional<bool> ScriptThread::actionCodeStillValid(const uint8_t* code, int32_t eventIndex) const {
    if (eventIndex != ActionEntry::kNoEvent) {
        return eventIndex == clipEventBitIndex(clipEventMask(ClipEvent::Load)) ||
               eventIndex == clipEventBitIndex(clipEventMask(ClipEvent::Unload));
    }
    return clipActions_.isLoadOrUnloadAction(code);
}

void ScriptThread::detachRoot(SObject& root) {
    if (rootObject_.get() != &root) return;
    // The end is told while the root still holds its script object.
    teardown();
    rootObject_ = nullptr;
}

void ScriptThread::reset() {
    stopStreamSound();
    currentFrame_ = -1;
    currentLabel_ = {};
    clear(kAtEndFlag | kSkipNextAdvance | kSeeking);
    dataLength_ = 0;
    reader_.setPosition(0);
    frameCount_ = 0;
    stickyResult_ = 0;
    set(kLoop);
    set(kPlaying);
    set(kPlayRequested);
}

void ScriptThread::teardown() { end(true); }

void ScriptThread::end(bool tellEnd) {
    if (destroyed_) return;
    destroyed_ = true;
    // A legacy clip leaving the stage queues its unload actions and handler (its node lets go of it right
    // after). Its queued load and unload work stays queued after it, its other queued work goes.
    if (tellEnd) sendLifeClipEvent(ClipEvent::Unload);
    if (tellEnd && services_->timelineEnds != nullptr) services_->timelineEnds->timelineEnding(*this);
    stopStreamSound();
    dataLength_ = 0;
    services_->registry.forgetThread(*this, tellEnd);
}

void ScriptThread::teardownAndLeaveStage() {
    SObject* node = rootObject();
    teardown();
    if (node != nullptr && node->parent() == services_->stageRoot) ChildList::removeChild(*node, true);
}

bool ScriptThread::placeRootObject() {
    CharacterDictionary& dictionary = movie_->dictionary();
    CharacterRecord* character = dictionary.find(kTimelineRootId);
    if (character == nullptr) {
        character = dictionary.create(kTimelineRootId);
        if (character == nullptr) return false;
        character->kind = CharacterKind::TimelineRoot;
    }
    PlacementRecord record;
    record.character = {character, static_cast<int32_t>(character->kind), false};
    record.depth = level_;
    record.timeline = this;
    if (movie_->isScriptVersion3()) record.name = "root" + std::to_string(++services_->rootNameCounter);
    SObject* node = Placement::placeObject(services_->stageRoot, record, services_->host);
    if (node == nullptr) return false;
    if (movie_->isScriptVersion3()) node->set(SObjectFlag::NameGenerated);
    node->setTimeline(this);
    rootObject_ = node;
    set(kOwnsRootObject);
    return true;
}

int ScriptThread::dispatchTag() {
    if (has(kAtEndFlag)) return kAtEnd;
    if (destroyed_) return kTornDown;
    // A movie waiting for an import library does not go on.
    if (services_->imports != nullptr && !services_->imports->resolvePendingImport(*movie_)) return kWaiting;
    // The root movie's bytes arrive while it plays: read up to what is loaded (a sprite's tags are
    // whole once it is defined).
    dataLength_ = tagsEnd();
    reader_.setEnd(dataLength_);
    int32_t length = 0;
    const int code = reader_.readTagHeader(dataLength_, &length);
    if (code == LmvReader::kTagDamaged) {
        movie_->requestShutdown(reader_.tagStart(), "damaged tag header");
        return kCorruptHeader;
    }
    if (code == LmvReader::kTagIncomplete) {
        // With every byte of the movie there, a tag that does not fit is damaged (the data ending
        // between tags ends the movie like an End tag).
        if (isMovieTimeline() && movie_->allBytesPresent() && reader_.position() < dataLength_) {
            movie_->requestShutdown(reader_.position(), "a tag runs past the end of the movie");
            return kCorruptHeader;
        }
        if (!has(kPlaying)) set(kGotoPending);
        return kWaiting;
    }
    const auto tag = static_cast<uint16_t>(code);
    const int32_t tagEnd = reader_.end();
    if (tag == static_cast<uint16_t>(TagCode::End)) {
        set(kAtEndFlag);
    } else if (tag == static_cast<uint16_t>(TagCode::DefineSceneAndFrameLabelData)) {
        readSceneData();
    } else if (tag == static_cast<uint16_t>(TagCode::PlaceBitmap)) {
        placeBitmap();
    } else if (tag == static_cast<uint16_t>(TagCode::EnableTelemetry)) {
        enableTelemetryTag();
    } else if (tag == static_cast<uint16_t>(TagCode::EnableDebugger2)) {
        enableDebuggerTag();
    } else if (tag == static_cast<uint16_t>(TagCode::DebugID)) {
        readDebugId();
    } else if (tag == static_cast<uint16_t>(TagCode::ScriptLimits)) {
        readScriptLimits();
    } else if (tag == static_cast<uint16_t>(TagCode::ExportAssets)) {
        if (!movie_->isScriptVersion3()) movie_->dictionary().exportFromTag(reader_);
    } else if (tag == static_cast<uint16_t>(TagCode::ImportAssets) || tag == static_cast<uint16_t>(TagCode::ImportAssets2)) {
        if (services_->imports != nullptr) services_->imports->readImportTag(*movie_, tag, reader_);
    } else if (tagStep(tag) == TagStep::Definition) {
        // Defining an id that exists does nothing, so a replay is harmless.
        if (!movie_->dictionary().changeFromTag(tag, reader_)) {
            static_cast<void>(movie_->dictionary().defineFromTag(tag, reader_));
        }
    } else if (tagStep(tag) == TagStep::Control) {
        runControlTag(tag);
    }
    // The next tag starts at this one's end, whatever its handler read.
    const bool failed = reader_.failed();
    reader_.setPosition(tagEnd);
    reader_.setEnd(dataLength_);
    if (failed) {
        movie_->requestShutdown(reader_.tagStart(), "a tag read past its end");
        stickyResult_ = kTornDown;
    }
    return stickyResult_;
}

void ScriptThread::runControlTag(uint16_t code) {
    switch (static_cast<TagCode>(code)) {
        case TagCode::ShowFrame:
            showFrame();
            break;
        case TagCode::FrameLabel:
            currentLabel_ = reader_.readString();
            break;
        case TagCode::SetBackgroundColor:
            // The movie's colour; the stage that shows a root movie takes it.
            movie_->setBackgroundColor(reader_.readRGBA(false));
            break;
        case TagCode::PlaceObject:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3:
        case TagCode::PlaceObject4: {
            if (rootObject_.get() == nullptr) break;
            std::optional<PlacementRecord> record = PlaceTags::readPlacement(code, reader_, *movie_, services_->classes);
            if (!record.has_value()) break;
            record->timeline = this;
            if (record->has(PlaceFlag::Move)) {
                moved(*record);
            } else if (record->character.record != nullptr) {
                placed(Placement::placeObject(rootObject_, *record, services_->host), &*record);
            }
            break;
        }
        case TagCode::DoABC:
        case TagCode::DoABCWithoutFlags:
        case TagCode::SymbolClass:
            codeTags_.record(reader_.tagStart(), false);
            break;
        case TagCode::DoAction:
            if (!has(kSeeking) && !movie_->isScriptVersion3()) queueLegacyActions(TimelineRegistry::kFrameActions);
            break;
        case TagCode::DoInitAction: {
            if (movie_->isScriptVersion3()) break;
            CharacterRecord* sprite = movie_->dictionary().find(reader_.readU16());
            if (sprite == nullptr || sprite->kind != CharacterKind::Sprite || sprite->sprite.initActionsDone != 0) break;
            sprite->sprite.initActionsDone = 1;
            queueLegacyActions(TimelineRegistry::kInitActions);
            break;
        }
        case TagCode::StartSound:
        case TagCode::StartSound2:
            // While the stream plays, its feeder starts the frame's event sounds in step with it.
            if (!has(kSeeking) && !streamSound_.channel()) startSound(code, reader_);
            break;
        case TagCode::SoundStreamHead:
        case TagCode::SoundStreamHead2:
            streamSound_.readHead(reader_, false);
            break;
        case TagCode::SoundStreamBlock:
            startStreamBlock();
            break;
        case TagCode::VideoFrame:
            // The picture is recorded in its video character; the videos shown are brought to their
            // frames once the seek's tags have run, whichever order the frame holds its tags in.
            static_cast<void>(movie_->dictionary().changeFromTag(code, reader_));
            set(kVideoToShow);
            break;
        case TagCode::RemoveObject:
        case TagCode::RemoveObject2:
            if (rootObject_.get() == nullptr) break;
            static_cast<void>(Placement::removeObjectAtDepth(*rootObject_, PlaceTags::readRemovalDepth(code, reader_)));
            break;
        default:
            break;
    }
}

void ScriptThread::placeBitmap() {
    if (rootObject_.get() == nullptr) return;
    std::optional<PlacementRecord> record = PlaceTags::readBitmapPlacement(reader_, *movie_);
    if (!record.has_value()) return;
    record->timeline = this;
    placed(Placement::placeObject(rootObject_, *record, services_->host), nullptr);
}

void ScriptThread::enableTelemetryTag() {
    constexpr int32_t kReservedBytes = 2;
    constexpr int32_t kDigestBytes = 32;
    if (services_->telemetryTags == nullptr || reader_.remaining() < kReservedBytes) return;
    static_cast<void>(reader_.readU16());
    const int32_t remaining = reader_.remaining();
    if (remaining != 0 && remaining != kDigestBytes) return;
    uint8_t digest[kDigestBytes];
    if (remaining == kDigestBytes && reader_.readBytes(digest, kDigestBytes) != kDigestBytes) return;
    services_->telemetryTags->telemetryTagRead(*movie_, remaining == kDigestBytes ? digest : nullptr);
}

void ScriptThread::readScriptLimits() {
    constexpr int32_t kLimitsBytes = 4;
    if (services_->scriptLimits == nullptr || reader_.remaining() < kLimitsBytes) return;
    const uint16_t recursionLimit = reader_.readU16();
    const uint16_t timeoutSeconds = reader_.readU16();
    services_->scriptLimits->scriptLimitsRead(recursionLimit, timeoutSeconds);
}

void ScriptThread::enableDebuggerTag() {
    constexpr int32_t kReservedBytes = 2;
    if (services_->debuggerTags == nullptr || reader_.remaining() < kReservedBytes) return;
    static_cast<void>(reader_.readU16());
    // The text ends at its NUL, or at the tag's end when the tag carries none.
    const auto* text = reinterpret_cast<const char*>(reader_.data() + reader_.position());
    const auto length = static_cast<std::size_t>(reader_.remaining());
    const void* nul = std::memchr(text, '\0', length);
    const std::string_view password(text, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : length);
    services_->debuggerTags->debuggerTagRead(*movie_, password);
}

void ScriptThread::readDebugId() {
    LegacyDebugRecords::DebugId id{};
    if (reader_.remaining() < static_cast<int32_t>(id.size())) return;
    static_cast<void>(reader_.readBytes(id.data(), static_cast<int32_t>(id.size())));
    movie_->debugRecords().setDebugId(id);
}

void ScriptThread::queueLegacyActions(std::size_t list) {
    QueuedAction action;
    action.code = reader_.data() + reader_.position();
    action.length = reader_.end() - reader_.position();
    action.startOffset = reader_.position();
    action.timeline = this;
    // The movie stands for the security context its code would run under.
    action.context = movie_;
    services_->registry.actionList(list).queueActions(action);
}

void ScriptThread::readSceneData() {
    const int32_t tagStart = reader_.tagStart();
    bool damaged = false;
    sceneData_ = SceneLabelData::read(reader_, static_cast<uint32_t>(std::max(frameCount_, 0)), damaged);
    if (damaged) movie_->requestShutdown(tagStart, "a damaged scene and label tag");
}

void ScriptThread::showFrame() {
    decodeCodeBlocks();
    ++currentFrame_;
    if (!has(kSeeking)) queueFrameScriptWork();
}

void ScriptThread::decodeCodeBlocks() {
    if (services_->scripts == nullptr || codeTags_.firstPending() == CodeTagQueue::kNonePending) return;
    const int32_t start = codeTags_.firstPending();
    CodeBlockSink& sink = services_->scripts->codeSinkFor(*movie_);
    if (codeTags_.decode(*movie_, sink) == CodeTagQueue::Outcome::Damaged) {
        movie_->requestShutdown(start, "a SymbolClass tag is damaged or binds a character that cannot carry a class");
    }
}

void ScriptThread::queueFrameScriptWork() {
    TimelineScriptHost* scripts = services_->scripts;
    SObject* root = rootObject_.get();
    if (scripts == nullptr || root == nullptr || !movie_->isScriptVersion3()) return;
    // A movie's root clip is constructed with its first frame; a sprite was queued when placed.
    if (isMovieTimeline() && root->scriptObject() == nullptr) {
        scripts->queueForConstruction(*root);
        scripts->queueForFrameScript(*root);
    } else if (scripts->hasFrameScript(*root, currentFrame_)) {
        scripts->queueForFrameScript(*root);
    }
}

bool ScriptThread::showsVideo(const SObject& node) const {
    const CharacterRecord* shown = node.character();
    return services_->videos != nullptr && shown != nullptr && shown->kind == CharacterKind::Video;
}

void ScriptThread::noteVideoChange(const SObject* node) {
    if (node != nullptr && showsVideo(*node)) set(kVideoToShow);
}

void ScriptThread::showVideoFrames() {
    if (destroyed_ || !has(kVideoToShow) || rootObject_.get() == nullptr) return;
    clear(kVideoToShow);
    for (SObject* node = rootObject_->firstChild(); node != nullptr; node = node->nextSibling()) {
        if (!showsVideo(*node)) continue;
        // The node holds the record read-only; its movie's dictionary owns the record to change (an
        // imported video is its library's).
        const CharacterRecord* shown = node->character();
        CharacterRecord* own = shown->movie != nullptr ? shown->movie->dictionary().findOwn(shown->id) : nullptr;
        if (own != shown || own->video.frameCount == 0) continue;
        services_->videos->showFrame(*node, *own, node->auxiliary().ratio);
    }
}

void ScriptThread::placed(SObject* node, const PlacementRecord* record) {
    if (node == nullptr) return;
    noteVideoChange(node);
    if (node->name.empty() && movie_->isScriptVersion3() && services_->player != nullptr) {
        assignInstanceName(*node, *services_->player);
    }
    applyCharacterScalingGrid(*node);
    // A legacy clip's initialize and load actions are queued before its first frame's actions; the sink
    // of legacy placements (which constructs the clip's class) hears of it once that frame is placed.
    ScriptThread* sprite = makeSpriteTimeline(*node);
    auto* legacyClip = movie_->isScriptVersion3() ? nullptr : dynamic_cast<ScriptThread*>(node->timeline());
    if (legacyClip != nullptr) legacyClip->takePlacementActions(record, movie_->lmvVersion());
    if (sprite != nullptr && !sprite->isTornDown()) static_cast<void>(sprite->seekFrame(0, false));
    if (legacyClip != nullptr && services_->legacyPlacements != nullptr) {
        services_->legacyPlacements->legacyClipPlaced(*legacyClip);
    }
    // A legacy button shows its up records from the start; a script movie's button object builds its
    // states when constructed.
    if (!movie_->isScriptVersion3()) {
        showMovieButtonState(*node, kButtonIdle);
        buildMovieButtonHitState(*node);
    }
    if (!has(kFieldEnginesDeferred)) giveLegacyFieldEngine(*node);
    if (services_->scripts != nullptr && movie_->isScriptVersion3()) services_->scripts->queueForConstruction(*node);
}

void ScriptThread::takePlacementActions(const PlacementRecord* record, int32_t version) {
    if (record == nullptr || record->clipActions == nullptr) return;
    clipActions_.addBlock(record->clipActions, record->clipActionsLength, record->clipActionsOffset, version);
    queuePlacementEvents(version);
}

void ScriptThread::takeReplacedClipActions(const ClipActions& actions, int32_t version) {
    if (actions.empty()) return;
    clipActions_ = actions.withOwnBytes();
    queuePlacementEvents(version);
}

void ScriptThread::queuePlacementEvents(int32_t version) {
    // The initialize actions go on the construction queue, the load actions on the frame's queue.
    (void)runClipActions(clipEventMask(ClipEvent::Initialize), 0, false, nullptr);
    if (hasTagData() || version < ActionList::kFirstVersionWithEventHandlers) {
        (void)runClipActions(clipEventMask(ClipEvent::Load), 0, false, nullptr);
        set(kLoadAtPlacement);
    } else {
        clear(kLoadAtPlacement);
    }
}

bool ScriptThread::hasTagData() const { return tagsEnd() > (isMovieTimeline() ? 0 : spriteTagsStart_); }

void ScriptThread::sendLoaderLoadEvent() {
    // The movie keeps whether its load sent the event, for whichever timeline shows it; without its clip
    // the event would find no one, so it stays due.
    if (destroyed_ || has(kLoadAtPlacement) || !isMovieTimeline() || rootObject_.get() == nullptr ||
        !movie_->claimLoadEvent())
        return;
    sendLifeClipEvent(ClipEvent::Load);
}

void ScriptThread::sendLifeClipEvent(ClipEvent event) {
    const uint32_t mask = clipEventMask(event);
    LegacyPlacementSink* legacy = isScriptMovie() ? nullptr : services_->legacyPlacements;
    if (legacy != nullptr && legacy->legacyClipEvent(*this, mask)) return;
    (void)runClipActions(mask, 0, false, nullptr);
}

bool ScriptThread::runClipActions(uint32_t eventMask, uint8_t keyCode, bool secondary, ActionList* queue) {
    return clipActions_.run(*this, services_->registry, eventMask, keyCode, secondary, queue);
}

void ScriptThread::moved(const PlacementRecord& record) {
    // Only a move that names a character can swap one legacy button for another.
    if (movie_->isScriptVersion3() || !record.has(PlaceFlag::HasCharacter)) {
        noteVideoChange(Placement::movePlacedObject(*rootObject_, record));
        return;
    }
    SObject* node = ChildList::atDepth(*rootObject_, record.depth);
    const CharacterRecord* before = node != nullptr ? node->character() : nullptr;
    node = Placement::movePlacedObject(*rootObject_, record);
    noteVideoChange(node);
    // A legacy button swapped for another one is hit by the new one's records; a field swapped for
    // another one takes the new one's definition.
    if (node != nullptr && node->character() != before) {
        buildMovieButtonHitState(*node);
        if (!has(kFieldEnginesDeferred)) giveLegacyFieldEngine(*node);
    }
}

ScriptThread* ScriptThread::makeSpriteTimeline(SObject& node) {
    const CharacterRecord* character = node.character();
    if (character == nullptr || character->kind != CharacterKind::Sprite || character->span.data == nullptr) {
        return nullptr;
    }
    auto* timeline = new (&services_->host.gc()) ScriptThread(*services_, *movie_, node, *character);
    node.setTimeline(timeline);
    return timeline;
}

SObject* ScriptThread::placeForScript(SObject& parent, const PlacementRecord& record) {
    SObject* node = Placement::placeObject(&parent, record, services_->host);
    if (node == nullptr) return nullptr;
    applyCharacterScalingGrid(*node);
    if (ScriptThread* sprite = makeSpriteTimeline(*node)) static_cast<void>(sprite->seekFrame(0, false));
    giveLegacyFieldEngine(*node);
    return node;
}

void ScriptThread::giveLegacyFieldEngine(SObject& node) {
    if (services_->legacyFields == nullptr || node.kind() != static_cast<int32_t>(CharacterKind::EditText)) return;
    // The field's own movie decides, not the timeline's: a legacy library's field placed by a script
    // movie has no TextField object to hold its engine.
    const CharacterRecord* character = node.character();
    if (character == nullptr || character->movie == nullptr || character->movie->isScriptVersion3()) return;
    services_->legacyFields->editTextPlaced(node);
}

void ScriptThread::giveListedFieldEngines() {
    if (destroyed_ || rootObject_.get() == nullptr) return;
    for (SObject* child = rootObject_->firstChild(); child != nullptr; child = child->nextSibling())
        giveLegacyFieldEngine(*child);
}

int ScriptThread::runToFrame(int32_t frame) {
    if (destroyed_) return kTornDown;
    if (currentFrame_ >= frame) return kHandled;
    int result = kHandled;
    while (result == kHandled && currentFrame_ < frame) result = dispatchTag();
    if (result == kWaiting && has(kGotoPending)) pendingFrame_ = frame;
    return result;
}

void ScriptThread::rewind() {
    reader_.setPosition(firstTagPosition_);
    currentFrame_ = -1;
    currentLabel_ = {};
    clear(kAtEndFlag);
}

int ScriptThread::seekFrame(int32_t frame, bool isGoto) {
    if (stickyResult_ != 0) return stickyResult_;
    if (destroyed_) return kNoMovie;
    if (!movie_->movieHeaderParsed() || (playsWhenComplete_ && !movie_->allBytesPresent())) return kWaiting;
    if (has(kFrozen)) return kHandled;
    if (reader_.block() == nullptr) {
        // The movie's bytes became readable: start at the first tag (of the movie, or of the sprite).
        firstTagPosition_ = isMovieTimeline() ? movie_->firstTagPosition() : spriteTagsStart_;
        frameCount_ = isMovieTimeline() ? movie_->frameCount() : spriteFrameCount_;
        reader_.attachShared(movie_->dataBlock(), firstTagPosition_, tagsEnd());
    }
    if (rootObject_.get() == nullptr && (!isMovieTimeline() || !placeRootObject())) return kRootPlacementFailed;

    const int result = isGoto ? gotoFrameTags(frame) : runToFrame(frame);
    // The frames passed on the way decode no pictures: the videos show the frame reached.
    showVideoFrames();
    return result;
}

int ScriptThread::gotoFrameTags(int32_t frame) {
    // A goto ends the stream sound; the next block plays it again from the frame it reaches.
    stopStreamSound();
    // The frames passed place fields the rebuild may throw away at once: engines come at the end.
    set(kFieldEnginesDeferred);
    int result = kHandled;
    if (frame < currentFrame_) {
        // Backwards: replay from the start into an empty child list, then merge the old children.
        rewind();
        services_->rebuild.begin(*rootObject_, kOwnStagePass);
        set(kSeeking);
        set(kResyncStream);
        static_cast<void>(runToFrame(frame - 1));
        clear(kSeeking);
        result = runToFrame(frame);
        services_->rebuild.end(kOwnStagePass);
    } else {
        set(kSeeking);
        set(kResyncStream);
        static_cast<void>(runToFrame(frame - 1));
        clear(kSeeking);
        result = runToFrame(frame);
    }
    clear(kFieldEnginesDeferred);
    giveListedFieldEngines();
    return result;
}

void ScriptThread::advanceFrame(int32_t frames, bool step) {
    // A level's or the root movie's load event goes the frame after the one that placed its root clip:
    // the clip's first frame actions have run by then, and may have given it an onLoad handler.
    if (has(kOwnsRootObject)) sendLoaderLoadEvent();
    if (has(kSkipNextAdvance)) {
        clear(kSkipNextAdvance);
        return;
    }
    if (has(kFrozen)) return;
    if (!has(kPlaying) && !step) return;
    if (!step && waitingForStream()) return;
    int result;
    if (step) {
        const int32_t from = currentFrame_;
        currentFrame_ = from + 1;
        result = seekFrame(from, true);
    } else {
        // The movie's own timeline goes no further than its complete frames; a sprite is whole.
        const int32_t target = currentFrame_ + frames;
        result = seekFrame(isMovieTimeline() ? std::min(target, movie_->lastCompleteFrame()) : target, false);
    }
    if (result == kWaiting) return;
    if (result < 0) {
        clear(kPlaying);
        return;
    }
    if (result == kAtEnd) {
        if (has(kLoop) && currentFrame_ != 0) {
            static_cast<void>(seekFrame(0, true));
        } else {
            clear(kPlaying);
            stopStreamSound();
        }
    }
}

void ScriptThread::gotoFrame(int32_t frame) {
    clear(kPlaying | kPlayRequested);
    static_cast<void>(seekFrame(std::max(frame, 0), true));
}

void ScriptThread::play(bool restartAtEnd) {
    set(kResyncStream);
    if (!has(kLoop) && restartAtEnd && currentFrame_ >= frameCount_ - 1) gotoFrame(0);
    set(kPlaying);
    set(kPlayRequested);
}

void ScriptThread::stop() {
    clear(kPlaying | kPlayRequested);
    stopStreamSound();
}

template <typename Visit>
bool ScriptThread::scanLabels(Visit visit) {
    if (movie_->dataBlock() == nullptr) return false;
    LmvReader scan;
    const int32_t end = tagsEnd();
    scan.attachShared(movie_->dataBlock(), isMovieTimeline() ? movie_->firstTagPosition() : spriteTagsStart_, end);
    int32_t frame = 0;
    for (;;) {
        const int code = scan.readTagHeader(end);
        if (code == LmvReader::kTagDamaged) {
            movie_->requestShutdown(scan.tagStart(), "damaged tag header");
            return false;
        }
        if (code < 0 || code == static_cast<int>(TagCode::End)) return false;
        const int32_t tagEnd = scan.end();
        if (code == static_cast<int>(TagCode::ShowFrame)) {
            ++frame;
        } else if (code == static_cast<int>(TagCode::FrameLabel)) {
            const char* text = scan.readString();
            if (text != nullptr && visit(frame, std::string_view(text))) return true;
        }
        scan.setPosition(tagEnd);
        scan.setEnd(end);
    }
}

int32_t ScriptThread::findFrameLabel(std::string_view name, int32_t fromFrame, bool caseSensitive) {
    int32_t found = -1;
    scanLabels([&](int32_t frame, std::string_view label) {
        if (frame < fromFrame || !sameLabel(label, name, caseSensitive)) return false;
        found = frame;
        return true;
    });
    return found;
}

std::string_view ScriptThread::frameLabelAt(int32_t frame) {
    std::string_view found;
    scanLabels([&](int32_t labelFrame, std::string_view label) {
        if (labelFrame > frame) return true;
        if (labelFrame != frame) return false;
        found = label;
        return true;
    });
    return found;
}

std::vector<SceneLabelData::Label> ScriptThread::frameLabelTags() {
    std::vector<SceneLabelData::Label> labels;
    scanLabels([&](int32_t frame, std::string_view label) {
        labels.push_back({static_cast<uint32_t>(frame), std::string(label)});
        return false;
    });
    return labels;
}

int32_t ScriptThread::measureTagList(const uint8_t* bytes, int32_t length) {
    const int32_t limit = length < 0 ? kOpenTagListEnd : length;
    LmvReader reader;
    reader.attach(bytes, 0, limit);
    for (;;) {
        const int code = reader.readTagHeader(limit);
        if (code == LmvReader::kTagDamaged) return 0;
        // Reading past the bytes counts as the End.
        if (code == LmvReader::kTagIncomplete) return reader.position();
        if (code == static_cast<int>(TagCode::End)) return reader.position();
        reader.setPosition(reader.end());
        reader.setEnd(limit);
    }
}

ScriptThread* timelineRootedAt(const SObject& node) {
    auto* timeline = dynamic_cast<ScriptThread*>(node.timeline());
    return timeline != nullptr && timeline->rootObject() == &node ? timeline : nullptr;
}

}  // namespace lumio
