#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/legacy/LegacyRuntime.h"

namespace lumio {

class ClipLoadObserver;
class LegacyDataLoads;
class LegacyRuntimeHolder;
class PlayerMovieContent;
class ScriptPointerHost;
class SendOnlyStreams;

// The legacy runtime of a player that plays movies: it answers from the player's movie content (the
// root and level movies, the queues of legacy actions), from the display tree's geometry and from the
// pointer of the stage's view. It asks the
// player for its content at each question, so it serves whatever content the player shows.
class PlayerLegacyRuntime final : public LegacyRuntime {
public:
    explicit PlayerLegacyRuntime(CorePlayer& player);
    ~PlayerLegacyRuntime() override;
    // The player's runtime maker (CorePlayer::legacyRuntimeMaker) for this kind of runtime.
    [[nodiscard]] static std::unique_ptr<LegacyRuntimeHolder> makeState(CorePlayer& player);

    // The stage root the content's levels sit under.
    [[nodiscard]] SObject* displayListRoot() override;
    [[nodiscard]] SRECT clipBoundsInParent(SObject& node) override;
    // Where the stage's view last saw the mouse (the stage origin without a view).
    [[nodiscard]] SPOINT mouseStagePoint() override;
    // The stage's view matrix (twips of the stage to the view's pixels) for a node on its display list.
    [[nodiscard]] bool deviceMatrixOf(SObject& node, MATRIX* out) override;
    // Through the node's 3D chain and perspective, as the display natives carry points.
    [[nodiscard]] bool projectStagePoint(SObject& cachedNode, SPOINT& point) override;
    // A Transform's concatenated matrix ends in the view's pixels, as the display natives give it.
    [[nodiscard]] MATRIX clipConcatenatedMatrix(SObject& node) override;
    [[nodiscard]] SRECT clipPixelBounds(SObject& node) override;
    [[nodiscard]] TimelineRegistry* actionRegistry() override;
    [[nodiscard]] ScriptPlayer* rootMovie() override;
    // The context the player's VM decides for the root movie.
    [[nodiscard]] SecurityContext* rootMovieContext() override;
    // The player's VM tells its debugger of the objects made and gone.
    void objectCreated(ScriptObject& object) override;
    void objectGone(ScriptObject& object) override;
    void clipObjectGone(ScriptObject& object) override;
    void nativeInstanceCreated(ScriptObject& object) override;
    void variableChanged(ScriptObject& object, ScriptAtom name, ScriptAtom value, uint16_t flags) override;
    void variableDeleted(ScriptObject& object, ScriptAtom name) override;
    // The LMV version of the movie whose tags the timeline plays.
    [[nodiscard]] int32_t clipMovieVersion(ScriptThread& clip) override;
    [[nodiscard]] std::vector<ScriptPlayer*> loadedMovies() override;
    // A level's movie, or the movie loaded into a clip: the bytes its stream received and the length its
    // header declares (-1 before the header).
    bool movieLoadProgress(const std::string& target, double* loaded, double* total) override;
    // A send whose answer nobody reads (no window, nothing loaded back) goes out on a stream of its own,
    // and an answer loaded into a data object comes in through the player's data loads, when the
    // sender's URL rules allow it, against the sender's URL (a refused load fails for its object);
    // a movie or image for a clip path replaces that clip (the clip's loader hears its events, or
    // "IllegalRequest" when the load is refused); other
    // requests as the base runtime takes them.
    void queueLegacyRequest(std::unique_ptr<LegacyPendingRequest> request) override;
    // Sound loads of the URL (resolved against the requester's, under the URL rules of sounds) into
    // the content's internal sound timelines; the Sound hears "onID3" and "onLoad".
    bool startSoundLoad(ScriptObject& sound, const std::string& url, int32_t flags, int32_t timelineId,
                        SecurityContext* context) override;
    [[nodiscard]] ScriptThread* loadedSoundTimeline(int32_t timelineId) override;
    void deleteLoadedSoundTimeline(int32_t timelineId) override;
    // Clip drags by the mouse, through the stage view's pointer (nothing without a view).
    void startClipDrag(SObject& node, bool lockCenter, const std::optional<ClipDragLimits>& limits) override;
    void stopClipDrag() override;
    // A text field node's selection, read and set through its field's engine.
    bool textFieldSelection(SObject& field, int32_t* caret, int32_t* otherEnd) override;
    void setTextFieldSelection(SObject& field, int32_t begin, int32_t end) override;
    // A text field node's engine (its field object's, at its device scale), the process's device fonts
    // for stand-alone measures and the installed font families.
    [[nodiscard]] classic::RichEdit* textFieldEngine(SObject& node) override;
    [[nodiscard]] classic::DeviceFontProvider* deviceFontProvider() override;
    [[nodiscard]] classic::TextRenderSettings* textFieldRenderSettings(SObject& node) override;
    [[nodiscard]] std::vector<std::string> deviceFontFamilies() override;
    [[nodiscard]] bool deviceFontsHidden(const SecurityContext* context) override;
    // The variable binding of legacy fields (their engines' own): the fields' texts and scrolls, a
    // field's variable path in dot syntax and the field bound at a path.
    [[nodiscard]] LegacyTextFieldBinding* textFieldBinding(SObject& field, bool make) override;
    [[nodiscard]] bool boundFieldHasOwner(VariableBoundField& field) override;
    bool setBoundFieldText(VariableBoundField& field, const char* text) override;
    [[nodiscard]] char* boundFieldText(ScriptThread& clip, ScriptAtom name) override;
    [[nodiscard]] int32_t boundFieldScroll(VariableBoundField& field, bool maximum) override;
    void setBoundFieldScroll(VariableBoundField& field, int32_t line) override;
    [[nodiscard]] char* textFieldVariablePath(SObject& field) override;
    [[nodiscard]] SObject* textFieldBoundTo(const char* variablePath) override;
    // BitmapData's draw supersamples as the main stage's display list does.
    [[nodiscard]] int32_t bitmapDrawFactor() const override;
    [[nodiscard]] std::optional<SharedObjectSite> sharedObjectSite(SecurityContext& context, bool withRoot) override;
    [[nodiscard]] std::optional<SharedObjectSite> sharedObjectSiteOfUrl(const std::string& url, bool localWithNetwork) override;

    // Loads the movie or image at url (relative to the requester's movie) into clip, for the
    // requester, when it may replace what the clip shows and its URL rules allow the load; observer
    // (which may be null) hears the load or its refusal. Answers the node that shows the load in the
    // clip's place, or null.
    SObject* loadIntoClip(SObject* clip, const std::string& url, const SecurityContext* requester,
                          std::unique_ptr<ClipLoadObserver> observer);

private:
    [[nodiscard]] PlayerMovieContent* movieContent() const;
    // The node of the clip a slash or dot target path names, seen from the context's root, or of the
    // node a failed load into a clip left under that name; null for none.
    [[nodiscard]] SObject* clipNamed(const std::string& path, const SecurityContext* context);
    // The URL the requester's relative URLs resolve against: its context's, else the root movie's.
    [[nodiscard]] std::string baseUrlOf(const SecurityContext* requester);
    // Whether content of the requester's context may replace what the clip shows: it may script the
    // clip's movie.
    [[nodiscard]] bool mayReplaceClip(SObject& clip, const SecurityContext* requester);
    // Whether the requester may read the resolved URL: the administrator's LocalFileReadDisable, then the
    // URL rules for a request of the type (needsUserAction: the request must come from a user's input).
    [[nodiscard]] bool mayLoad(const std::string& url, const SecurityContext* requester, int32_t requestType,
                               bool needsUserAction);
    // The base runtime's queueing; a movie-clip loader's load into a level that the player's queue took
    // reports to the loader.
    void queueWithLevelWatch(std::unique_ptr<LegacyPendingRequest> pending);
    // A movie load into the clip the request's target path names, when its URL rules allow it.
    void loadIntoClip(std::unique_ptr<LegacyPendingRequest> pending);
    // The window-less sends still running, released with the runtime.
    std::unique_ptr<SendOnlyStreams> sends_;
    // The answers being loaded into data objects, released with the runtime.
    std::unique_ptr<LegacyDataLoads> dataLoads_;
    [[nodiscard]] ScriptPointerHost* pointerHost() const;
};

}  // namespace lumio
