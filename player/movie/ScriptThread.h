#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "display/buttons/ButtonTransition.h"
#include "display/list/NodeTimeline.h"
#include "platform/gc/GCMember.h"
#include "player/movie/ClipActions.h"
#include "player/movie/CodeBlocks.h"
#include "player/movie/LmvReader.h"
#include "player/movie/SceneLabelData.h"
#include "player/movie/sound/StreamSound.h"
#include "player/movie/sound/TimelineSoundTransform.h"

namespace lumio {

class CorePlayer;
class ActionList;
class FieldEngineSink;
class LegacyPlacementSink;
class FrameRebuild;
class ImportLibraries;
class MovieVideoDecoding;
class NodeHost;
class ScriptPlayer;
class SObject;
struct PlacementRecord;
class SymbolClassLookup;
class TimelineEndSink;
class TimelineRegistry;
class TimelineScriptHost;

// What a timeline uses of its player: the tree's host, the timeline registries, the stage's frame
// rebuild, the stage root its root clip is placed under, the class lookup of place tags, and the VM's
// side of script movies (null in a player without one: code tags then wait and nothing is queued).
struct CharacterRecord;

// Told of the EnableTelemetry tags the timelines read, with the movie that holds the tag and its
// 32-byte password digest (null when the tag carries none).
class TelemetryTagSink {
public:
    virtual void telemetryTagRead(const ScriptPlayer& movie, const uint8_t* digest) = 0;

protected:
    ~TelemetryTagSink() = default;
};

// Told of the EnableDebugger2 tags the timelines read, with the movie that holds the tag and the
// debugging password it carries (the text up to its NUL or the tag's end).
class DebuggerTagSink {
public:
    virtual void debuggerTagRead(const ScriptPlayer& movie, std::string_view password) = 0;

protected:
    ~DebuggerTagSink() = default;
};

// Told of the ScriptLimits tags the timelines read, whichever movie holds them: the deepest script
// recursion the tag allows and its script time-out in seconds. A tag too short for both is read over.
class ScriptLimitsSink {
public:
    virtual void scriptLimitsRead(uint16_t recursionLimit, uint16_t timeoutSeconds) = 0;

protected:
    ~ScriptLimitsSink() = default;
};

struct TimelineServices {
    NodeHost& host;
    TimelineRegistry& registry;
    FrameRebuild& rebuild;
    SObject* stageRoot = nullptr;
    SymbolClassLookup* classes = nullptr;
    TimelineScriptHost* scripts = nullptr;
    // The mixer of the timelines' event and stream sounds (null: the movie plays silent).
    SoundMixer* sounds = nullptr;
    // What decodes the pictures of embedded video (null: video characters show nothing).
    MovieVideoDecoding* videos = nullptr;
    // The player's import libraries (null: import tags are read over).
    ImportLibraries* imports = nullptr;
    // Where EnableTelemetry tags go (null: they are read over).
    TelemetryTagSink* telemetryTags = nullptr;
    // Where EnableDebugger2 tags go (null: they are read over).
    DebuggerTagSink* debuggerTags = nullptr;
    // Where ScriptLimits tags go (null: they are read over).
    ScriptLimitsSink* scriptLimits = nullptr;
    // Told as each timeline ends (null: nobody made objects for the clips).
    TimelineEndSink* timelineEnds = nullptr;
    // Told as a legacy movie places an edit-text node (null: legacy fields get no text engine).
    FieldEngineSink* legacyFields = nullptr;
    // Told as a legacy movie places a clip (null: its clips get no classes).
    LegacyPlacementSink* legacyPlacements = nullptr;
    // The counter behind the "root" names of script movies' root clips (root1, root2, ...).
    uint32_t rootNameCounter = 0;
    // The player whose instance counter names the objects a script movie's timeline places without a
    // name (null: they stay unnamed).
    CorePlayer* player = nullptr;
};

// The playhead of a movie's root clip: walks the movie's tags frame by frame, hands definition tags to
// the dictionary and runs each frame's control tags. Frames count from 0; -1 before the first
// ShowFrame. A seek backwards replays the frames from the start, with the stage's frame rebuild
// keeping the objects that persist. A timeline starts the event sounds of its frames and plays its
// stream sound, whose feeder the mixer calls for one frame of blocks at a time.
class ScriptThread : public NodeTimeline, private StreamFeedSource {
public:
    // Dispatch and seek results.
    static constexpr int kHandled = 0;
    static constexpr int kWaiting = 1;
    static constexpr int kAtEnd = 2;
    static constexpr int kCorruptHeader = -1;
    static constexpr int kRootPlacementFailed = -2;
    static constexpr int kNoMovie = -3;
    static constexpr int kTornDown = -5;

    // The kind and id of the root clip the timeline makes when it has no node to drive.
    static constexpr int32_t kTimelineRootKind = 98;
    static constexpr uint16_t kTimelineRootId = 0xFFFE;

    enum Flag : uint16_t {
        kLoop = 0x0001,
        kPlaying = 0x0002,
        kPlayRequested = 0x0004,
        kFieldEnginesDeferred = 0x0008,  // a goto runs: its fields get their engines once it is done
        kAtEndFlag = 0x0010,
        kSkipNextAdvance = 0x0020,
        kSeeking = 0x0040,
        kResyncStream = 0x0080,
        kStreamBehind = 0x0100,
        kFrozen = 0x0200,
        kLoadAtPlacement = 0x0400,  // the placement queued the clip's load actions (its loader sends none)
        kOwnsRootObject = 0x0800,
        kSorting = 0x1000,
        kGotoPending = 0x2000,
        kVideoToShow = 0x4000,  // a video was placed or moved, or a picture recorded, since the last show
    };

    // The timeline of movie's root clip, placed at level under the stage root; registered with the
    // player's frame-processing list.
    ScriptThread(TimelineServices& services, ScriptPlayer& movie, int32_t level);
    // The timeline of movie's root clip when that clip is a node placed already (a movie loaded into a
    // clip drives the node that took the clip's place); registered like the level's, it plays once
    // every byte of the movie arrived.
    ScriptThread(TimelineServices& services, ScriptPlayer& movie, SObject& root);
    // The timeline of a placed sprite: it drives node through the tags of the sprite's definition.
    ScriptThread(TimelineServices& services, ScriptPlayer& movie, SObject& node, const CharacterRecord& sprite);
    ~ScriptThread() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] int32_t lmvVersion() const override;
    [[nodiscard]] bool isScriptMovie() const override;
    void detachRoot(SObject& root) override;
    // Of a removed clip's queued work, its onLoad and onUnload handler calls and the actions of its load
    // and unload records stay valid.
    [[nodiscard]] std::optional<bool> actionCodeStillValid(const uint8_t* code, int32_t eventIndex) const override;

    // Sets the timeline back to before its first frame, playing and looping.
    void reset();
    // Ends the timeline once: it is purged from the player's registries.
    void teardown();
    // teardown, and the root clip leaves the stage when it sits there.
    void teardownAndLeaveStage();
    // Whether the timeline ended (torn down, or its root clip's node was).
    [[nodiscard]] bool isTornDown() const { return destroyed_; }

    // One tag; see the result constants.
    int dispatchTag();
    // The player's per-frame advance.
    void advanceFrame(int32_t frames, bool step);
    int runToFrame(int32_t frame);
    int seekFrame(int32_t frame, bool isGoto);
    void gotoFrame(int32_t frame);
    void play(bool restartAtEnd);
    void stop();
    // Turns looping at the last frame on or off.
    void setLooping(bool loop) { loop ? set(kLoop) : clear(kLoop); }

    // The first frame at or after fromFrame labelled name, or -1.
    [[nodiscard]] int32_t findFrameLabel(std::string_view name, int32_t fromFrame, bool caseSensitive);
    // The first label of frame, or an empty view.
    [[nodiscard]] std::string_view frameLabelAt(int32_t frame);
    // Places a node under parent as this timeline places its own (a sprite gets its timeline), but
    // queues nothing: the caller constructs its script object. Null when placement refuses.
    SObject* placeForScript(SObject& parent, const PlacementRecord& record);
    // A pointer transition of button, a button node under this timeline's clip: in a legacy movie
    // the button's actions for it join the frame's action queue; then its sound for it starts.
    void runButtonTransition(SObject& button, ButtonTransition transition);
    // This timeline's clip acts as a button of a script movie: it goes to the frame labelled for the
    // transition, when it has one.
    void gotoButtonFrame(ButtonTransition transition);
    // The clip actions the placements of this timeline's clip attached to it (legacy movies).
    [[nodiscard]] const ClipActions& clipActions() const { return clipActions_; }
    // Queues the actions of the clip's records that answer the event mask (see ClipActions::run);
    // true when a record answered.
    bool runClipActions(uint32_t eventMask, uint8_t keyCode, bool secondary, ActionList* queue);
    // A duplicate of a clip answers the clip events its source's placements gave it.
    void copyClipActions(const ScriptThread& source) { clipActions_ = source.clipActions_; }
    // The timeline of a movie loaded in place of a legacy clip takes the clip's clip actions (over copies
    // of their bytes: the clip's movie may go first), placed as of the version of the clip's movie: see
    // queuePlacementEvents.
    void takeReplacedClipActions(const ClipActions& actions, int32_t version);
    // The load event of a movie timeline's loader: the clip's load actions and, from version 6, its onLoad
    // handler. A movie loaded in a clip's place sends it once its whole movie is in and admitted; a level's
    // and the root movie's timelines at the frame after the one that placed their root clip. Once a load,
    // only to a placed clip, and not when the placement already queued the load actions.
    void sendLoaderLoadEvent();
    // Every FrameLabel tag of the timeline with its frame, in tag order.
    [[nodiscard]] std::vector<SceneLabelData::Label> frameLabelTags();
    // The byte length of a tag list up to and with its End tag's header; 0 for a corrupt header.
    [[nodiscard]] static int32_t measureTagList(const uint8_t* bytes, int32_t length);

    [[nodiscard]] int32_t currentFrame() const { return currentFrame_; }
    [[nodiscard]] int32_t frameCount() const { return frameCount_; }
    [[nodiscard]] uint16_t flags() const { return flags_; }
    [[nodiscard]] bool has(Flag flag) const { return (flags_ & flag) != 0; }
    // A legacy Array sort runs with this timeline as its caller.
    void markSorting(bool sorting) { sorting ? set(kSorting) : clear(kSorting); }
    [[nodiscard]] SObject* rootObject() const { return rootObject_; }
    [[nodiscard]] std::string_view currentLabel() const { return currentLabel_; }
    // The scenes and labels the movie's scene tag listed; none without one.
    [[nodiscard]] const std::optional<SceneLabelData>& sceneData() const { return sceneData_; }
    [[nodiscard]] ScriptPlayer& movie() const { return *movie_; }
    // Whether this is the timeline of its movie's root clip (not of a sprite).
    [[nodiscard]] bool isMovieTimeline() const { return spriteTagsEnd_ == kMovieTags; }
    // The level a movie's root timeline was placed at (0 for a sprite's).
    [[nodiscard]] int32_t level() const { return level_; }
    [[nodiscard]] const StreamSound& streamSound() const { return streamSound_; }
    // The transform script gives the timeline's sounds; it goes with the timeline.
    [[nodiscard]] TimelineSoundTransform& soundTransform() { return soundTransform_; }
    // The mixer the timeline's sounds play on (null: the movie plays silent).
    [[nodiscard]] SoundMixer* soundMixer() const { return services_->sounds; }
    // Stops the stream sound (stop, goto, reset, teardown, the timeline's end and script).
    void stopStreamSound();

private:
    // teardown; the sink of timeline ends is told when tellEnd is set.
    void end(bool tellEnd);
    void set(Flag flag) { flags_ |= flag; }
    void clear(uint16_t mask) { flags_ &= static_cast<uint16_t>(~mask); }
    // Places the root clip under the stage root; false when placement refuses.
    bool placeRootObject();
    void showFrame();
    // The scene tag: its scenes and labels; a damaged one stops the movie, keeping what was read.
    void readSceneData();
    // Queues the legacy action block from the reader's position to the tag's end on one of the
    // player's action queues; this player runs none, so the frame's end drops them.
    void queueLegacyActions(std::size_t list);
    // Hands the frame's pending code tags to the VM; a damaged SymbolClass tag stops the movie.
    void decodeCodeBlocks();
    // The script work of the frame just shown: the root clip's construction or its frame script.
    void queueFrameScriptWork();
    // A node this timeline placed (by the record, when a place tag placed it): in a script movie it is
    // constructed in the frame's construction phase; a sprite gets its own timeline, at its first frame.
    void placed(SObject* node, const PlacementRecord* record);
    // This legacy clip's timeline takes the clip actions of its placement (record may be null), read as
    // of the version, and queues their placement events.
    void takePlacementActions(const PlacementRecord* record, int32_t version);
    // The clip's initialize actions, then its load actions at once when its timeline has tags already or
    // the placing movie's version is below 6 (else its loader sends the load later).
    void queuePlacementEvents(int32_t version);
    // Whether the timeline has tags to read: a sprite's span, or the bytes of the movie that arrived.
    [[nodiscard]] bool hasTagData() const;
    // A clip event of the clip's life (its loader's load, its unload) through the legacy layer, which
    // adds the clip's script handler from version 6; its clip actions alone without that layer.
    void sendLifeClipEvent(ClipEvent event);
    // Whether the node shows a video character whose pictures this timeline decodes.
    [[nodiscard]] bool showsVideo(const SObject& node) const;
    // Marks the videos for showing when node (a placed or moved node, or null) shows one.
    void noteVideoChange(const SObject* node);
    // After a seek with videos marked, each video child shows the frame of its ratio.
    void showVideoFrames();
    // A goto's tags: the frames before the target replayed while seeking, then the target frame.
    int gotoFrameTags(int32_t frame);
    // A move of a placed node; a legacy button that gets another character rebuilds its hit state.
    void moved(const PlacementRecord& record);
    // A placed sprite node gets its own timeline, before its first frame; null for other nodes.
    ScriptThread* makeSpriteTimeline(SObject& node);
    // A legacy movie's edit-text node gets its text engine from the player.
    void giveLegacyFieldEngine(SObject& node);
    // After a goto, the fields of the list it left that lack an engine of their character get one.
    void giveListedFieldEngines();
    // The end of the tags this timeline reads: the loaded movie data, or the end of the sprite's tags.
    [[nodiscard]] int32_t tagsEnd() const;
    void runControlTag(uint16_t code);
    // PlaceBitmap: a bitmap character placed at a depth.
    void placeBitmap();
    // EnableTelemetry: the reserved field, then the digest when exactly 32 bytes follow, none when
    // nothing follows; a tag of another length is ignored.
    void enableTelemetryTag();
    // EnableDebugger2: the reserved field, then the password text.
    void enableDebuggerTag();
    // DebugID: the movie's 16-byte debug identifier, which its debug-information file must match; a
    // shorter tag is ignored.
    void readDebugId();
    // ScriptLimits: the recursion limit and the time-out in seconds, both 16-bit; a shorter tag is
    // ignored (read literally it would set both to 0, refusing every script call).
    void readScriptLimits();
    void rewind();
    // ---- Sounds (ScriptThreadSound.cpp) -----------------------------------------------------------
    // StartSound and StartSound2, the reader at the tag body.
    void startSound(uint16_t code, LmvReader& reader);
    // A SoundStreamBlock met by the control step: starts the stream while none plays.
    void startStreamBlock();
    // While its stream plays, the timeline waits until the stream has been heard up to its frame.
    [[nodiscard]] bool waitingForStream() const;
    [[nodiscard]] DataBlock* streamData() const override;
    [[nodiscard]] int32_t streamDataLength() const override;
    [[nodiscard]] int32_t lastCompleteFrame() const override;
    [[nodiscard]] bool allDataPresent() const override;
    [[nodiscard]] double frameIntervalMs() const override;
    [[nodiscard]] double bufferSeconds() const override;
    void handleSoundTag(uint16_t code, LmvReader& reader) override;
    void requestShutdown() override;
    // Scans the tags from the first for labels: calls visit(frame, label) until it answers true.
    template <typename Visit>
    bool scanLabels(Visit visit);

    TimelineServices* services_;
    ScriptPlayer* movie_;
    LmvReader reader_;
    CodeTagQueue codeTags_;
    ClipActions clipActions_;
    bool destroyed_ = false;
    uint16_t flags_ = 0;
    pelgc::GCMember<SObject> rootObject_;
    // The movie's code, with the classes its symbols are bound to (see TimelineScriptHost::codeHolder).
    pelgc::GCMember<pelgc::GCObject> movieCode_;
    int16_t stickyResult_ = 0;
    int32_t currentFrame_ = -1;
    int32_t pendingFrame_ = 0;
    int32_t firstTagPosition_ = 0;
    int32_t dataLength_ = 0;
    int32_t frameCount_ = 0;
    int32_t level_ = 0;
    // A timeline of a loaded movie that waits for all its bytes before its first frame.
    bool playsWhenComplete_ = false;
    std::string_view currentLabel_;
    std::optional<SceneLabelData> sceneData_;
    StreamSound streamSound_;
    TimelineSoundTransform soundTransform_;
    // A sprite's timeline reads its definition's tags; a movie's root timeline has none of its own.
    static constexpr int32_t kMovieTags = -1;
    int32_t spriteTagsStart_ = 0;
    int32_t spriteTagsEnd_ = kMovieTags;
    int32_t spriteFrameCount_ = 0;
};

// The timeline whose root the node is, or null for a node another timeline drives (a button's, or the
// node a failed load into a clip left) or none.
[[nodiscard]] ScriptThread* timelineRootedAt(const SObject& node);

}  // namespace lumio
