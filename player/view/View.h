#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/HeldRef.h"
#include "platform/system/PlatformCriticalSection.h"
#include "player/core/StageViewService.h"
#include "render/window/WindowView.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

class CorePlayer;
class DisplayList;
class FocusHost;
class ImeCompositionView;
class KeyInputHost;
class SObject;
class StageFocus;
class ViewKeys;
struct ImeClause;
struct LumioKey;
class PointerStage;
class ViewPointerInput;
struct GestureRecord;
struct TouchRecord;
class ViewClient;
class ViewDisplayContext;
class ViewStage;
class ViewStage3DPort;
class SBitmapCore;
class SoftwarePlane;
class VideoSurface;
class SoftwareStageVideoPlane;

// Render modes of a view: the application descriptor's four, and the two of embedded windows.
enum class RenderMode : uint32_t { Auto = 0, Cpu = 1, Gpu = 2, Direct = 3, Windowless = 4, Transparent = 5 };

// The link between one stage window of a player and the platform surface that shows it. It holds what
// belongs to the picture rather than to the movie: the render mode and the display context made in it,
// full-screen state and mouse lock, the cursor kind, the stage-video planes and the Stage3D slot, the
// text-input state and the soft-keyboard owner. It is the window's platform view (WindowView); its
// client (ViewClient) is the shell's surface, a null client until the shell installs one.
//
// The view lives as long as its stage window and is made and used on the player's thread. Its references
// to script objects sit in one range kept alive by a root of the player's heap.
class View final : public WindowView, public StageViewService {
public:
    // The display rectangle's empty value on every edge.
    static constexpr int32_t kNoEdge = SRECT::kEmpty;
    // The flag of createSurface that lets the client make the surface while there is no display context.
    static constexpr int32_t kClientSurfaceFlag = 0x100;
    // Cursor kinds run from 0 to 4; a new view shows the arrow.
    static constexpr int32_t kInitialCursorKind = 1;

    // Made for the stage window of player shown through stage; takes the player's render mode.
    View(CorePlayer& player, DisplayList& displayList, ViewStage& stage);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // ---- Neighbours ---------------------------------------------------------------------------------
    [[nodiscard]] CorePlayer& player() const { return player_; }
    [[nodiscard]] DisplayList& displayList() const { return displayList_; }
    [[nodiscard]] ViewStage& stage() const { return stage_; }
    [[nodiscard]] ViewClient& client() const { return *client_; }
    // Installs the shell's client (null: the null client again) and forgets the cached orientations.
    void setViewClient(std::unique_ptr<ViewClient> client);
    [[nodiscard]] ViewDisplayContext* displayContext() const { return displayContext_.get(); }

    // ---- Render mode and display ----------------------------------------------------------------------
    [[nodiscard]] uint32_t renderMode() const { return renderMode_; }
    void setRenderMode(uint32_t mode) { renderMode_ = mode; }
    [[nodiscard]] bool isFullScreen() const override;
    [[nodiscard]] bool isFullScreenInteractive() const override;
    void getViewRect(SRECT& out) const;
    // With a display context the context makes the surface; without one the client does when flags has
    // kClientSurfaceFlag, otherwise there is none.
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t flags) override;
    // Sets both refresh flags of a display context that needs a refresh and returns it; otherwise null.
    ViewDisplayContext* requestFullRefresh();
    // Drops the display context: it is made again, in the current mode, by the next rendering pass.
    void releaseDisplayContext();
    [[nodiscard]] bool displayEnabled() const { return displayEnabled_; }
    void setDisplayEnabled(bool enabled) { displayEnabled_ = enabled; }
    [[nodiscard]] bool hardwareAllowed() const { return hardwareAllowed_; }
    [[nodiscard]] const SRECT& displayRect() const { return displayRect_; }
    void setDisplayRect(const SRECT& rect) { displayRect_ = rect; }

    // ---- Display and rendering pass (ViewDisplay.cpp, ViewRendering.cpp) --------------------------------
    // Makes sure a usable display context exists; true when the client says drawing can go ahead.
    bool updateDisplay(bool forDrawing);
    // Makes the display when there is none, before a pass collects its dirty rectangles: they are then
    // those of the stage laid out in it.
    void ensureDisplay();
    // A display context for the drawable rectangle: GPU first when the mode and host allow it, CPU last.
    [[nodiscard]] std::unique_ptr<ViewDisplayContext> createDisplayContext(const SRECT& drawable);
    void attachDisplayContext(std::unique_ptr<ViewDisplayContext> context);
    // One rendering pass: the render event, the dirty rectangles drawn, the frame presented.
    void render();
    // For a client that draws itself: the dirty rectangles go to the client.
    void flushDirtyToHost();
    void drawDirtyRects(const SRECT* rects, int32_t count);
    // Draws a rectangle (device pixels; null: the whole surface), presenting when asked.
    bool drawRect(const SRECT* rect, bool present);
    void present();
    // Places each StageVideo's plane at its viewport, offers them to the display in depth order and
    // keeps those the display refused (or has no slot for) to draw in software.
    void layoutStageVideoPlanes();
    // Takes the planes at indexes from `from` on away from the display and the view's lists.
    void detachVideoPlanes(int32_t from);
    // Draws the planes kept for software inside a rectangle (device pixels) just drawn, each under the
    // stage and the planes above it.
    void drawSoftwareVideoPlanes(const SRECT& area);
    // The overlays over the stage (ViewStageOverlays.cpp): a change of one, or of where the stage
    // puts it, invalidates the stage under its old and new places; each drawn rectangle gets the
    // overlays drawn over it.
    void placeStageOverlays();
    void drawStageOverlays(const SRECT& area);
    // Offers a press at a point (device pixels) to the topmost overlay there; true when it took it.
    bool pressStageOverlay(int32_t x, int32_t y);
    // Has the client enter or leave full screen, with the state-change flag set for the call.
    void setDisplayState(int32_t state, int32_t option) override;
    [[nodiscard]] bool displayStateChanging() const override { return displayStateChanging_; }
    // The name of a render mode for telemetry ("" above 5).
    [[nodiscard]] static const char* renderModeName(uint32_t mode);

    // ---- Mouse lock and cursor -------------------------------------------------------------------------
    // The lock is granted only in full screen, when the player's hook allows it and no modal pause holds
    // the player; a change tells the player.
    void setMouseLock(bool wanted);
    // Tests the same conditions again: a lock that no longer holds is released.
    [[nodiscard]] bool isMouseLocked();
    // The shell's news of a full-screen change, entered like every platform call.
    void onFullScreen(bool fullScreen, bool interactive);
    // Around a rotation of the host: before it (true when scripts prevented it; the host then does not
    // rotate) and after it. Both are entered like every platform call and need the stage's scripts.
    bool dispatchOrientationChanging(const char* before, const char* after);
    void dispatchOrientationChange(const char* before, const char* after);
    [[nodiscard]] int32_t cursorKind() const { return cursorKind_; }
    void setCursorKind(int32_t kind) { cursorKind_ = kind; }

    // ---- Stage3D and text input -------------------------------------------------------------------------
    [[nodiscard]] vexcore::ScriptObject* stage3D(int32_t index) const;
    void setStage3D(int32_t index, vexcore::ScriptObject* stage3D);
    // The frame step of the Stage3D slot (ViewStage3DPort): its request is served, its context follows
    // the display.
    void stage3DFrameStep();
    // The GPU device went away: the Stage3D slot's context reports itself lost at its next present.
    void loseStage3DContextAtNextPresent();
    [[nodiscard]] vexcore::ScriptObject* softKeyboardOwner() const { return collected_.softKeyboardOwner; }
    void setSoftKeyboardOwner(vexcore::ScriptObject* owner);
    [[nodiscard]] bool imeDisabled() const { return imeDisabled_; }
    void setImeDisabled(bool disabled) { imeDisabled_ = disabled; }
    [[nodiscard]] int32_t fullScreenAspect() const { return fullScreenAspect_; }
    void setFullScreenAspect(int32_t rule) { fullScreenAspect_ = rule; }

    // ---- Stage-video planes -----------------------------------------------------------------------------
    // How many planes the stage's StageVideos get: the display's hardware planes while they are allowed
    // and it has any; otherwise one software plane when hardware planes are disabled or for content
    // above version 25, none for older content.
    [[nodiscard]] int32_t stageVideoPlaneCountAvailable() const;
    // The runtime setting "DisableHWVideoPlanes": planes are software ones, drawn with their markers.
    [[nodiscard]] bool hardwareVideoPlanesDisabled() const;
    // A new plane for a video, made under the view's lock: a software plane, whose pictures a display
    // that takes the plane at the layout shows on a plane of its own (no display here makes planes
    // that decoders write into).
    [[nodiscard]] std::unique_ptr<SoftwarePlane> acquireVideoPlane();
    // A texture of width x height for a video decoder's frames: the display context's (asked under
    // the view's lock, unless hardware planes are disabled and noFallback is set); failing that none
    // with noFallback, else the client's. Nothing calls it until the net stream exists.
    [[nodiscard]] std::unique_ptr<VideoSurface> createVideoTexture(int32_t width, int32_t height, uint32_t textureFlags,
                                                                   bool noFallback);
    // Gives the stage video at index of the stage's list its plane, made on first use and kept by
    // the view for as long as it lives; an index outside the available count gives none.
    void attachStageVideo(int32_t index, vexcore::ScriptObject* stageVideo);
    // How many StageVideos were given planes.
    [[nodiscard]] int32_t stageVideoCount() const { return static_cast<int32_t>(attachedStageVideos_.size()); }
    // Detaches and forgets every stage video of the stage: each answers without its plane from then on,
    // and the display shows none of their planes.
    void clearStageVideos();
    // The planes drawn in software into the frame, in depth order: the laid-out planes the display did
    // not take.
    [[nodiscard]] std::span<SoftwareStageVideoPlane* const> softwareVideoPlanes() const { return softwareVideoPlanes_; }
    void invalidateStageVideo(bool redrawAll);
    [[nodiscard]] bool stageVideoDirty() const { return stageVideoDirty_; }
    // The device rectangle (pixels, rounded half to even) of a stage-pixel rectangle under the window's
    // stage matrix; all-zero when the rectangle is empty or disabled, empty when an edge is the empty
    // value.
    [[nodiscard]] SRECT stageVideoDeviceRect(const double rect[4], bool enabled) const;

    // ---- The window's platform view (WindowView) ------------------------------------------------------
    [[nodiscard]] SRECT viewRect() const override;
    void invalidate(bool full) override;
    // The planes the stage leaves out of its background: the Stage3D plane while it shows frames,
    // then the laid-out video planes, each while it has a picture and a place.
    [[nodiscard]] int32_t stageVideoPlaneCount() const override;
    [[nodiscard]] StageVideoPlane stageVideoPlane(int32_t index) const override;

    // ---- Keys, focus and IME (ViewKeyEntries.cpp) ---------------------------------------------------------
    // Connects the key entries to the script side of the stage; until then they take no key.
    void attachKeyInput(FocusHost& focusHost, KeyInputHost& keyHost);
    // The stage's keyboard and tab focus (null until key input is attached).
    [[nodiscard]] StageFocus* stageFocus() const;
    bool handleKeyDown(const LumioKey& key, bool& prevented);
    bool handleKeyUp(const LumioKey& key);
    bool handleKeyPress(LumioKey& key, bool force, int32_t& handled);
    bool handleFocusKey(const LumioKey& key, int32_t& handled);
    // Where the event model reports a starting composition and the IME client its listeners chose.
    [[nodiscard]] ImeCompositionView& imeCompositionView();
    // The script IME client that "imeStartComposition" listeners left on the event.
    void setIMEClient(vexcore::ScriptObject* client);
    [[nodiscard]] vexcore::ScriptObject* imeClient() const { return collected_.imeClient; }
    // The composition's clauses and text, made on first use and freed by the commit.
    std::vector<ImeClause>& imeClauses();
    std::u16string& imeText();
    // A text field's click outside the composed range (value 1) or a focus change.
    void imeFocusChanged(int32_t value);
    void commitComposition(int32_t value);

    // ---- Host forwarders (ViewHostForwarders.cpp): each answers what the client answers -----------------
    [[nodiscard]] bool imeEnabled();
    int32_t setImeEnabled(bool enabled);
    [[nodiscard]] std::string imeConversionMode();
    int32_t setImeConversionMode(const std::string& mode);
    int32_t setImeCompositionString(const std::u16string& text);
    int32_t imeDoConversion();
    void imeSetSelection(int32_t start, int32_t length);
    bool imeFocusNotify(int32_t value);
    int32_t imeReset();
    // Told before a text field takes the focus (legacyMode: content below version 6).
    int32_t textFocusLegacyMode(bool legacyMode);
    void onFocusEditText(SObject& field);
    void onEditTextBoundsChanged(SObject& field, const SRECT& bounds);
    void editTextNeedsBounds(SObject& field);
    void onEditTextSelectionChanged(SObject& field);
    [[nodiscard]] bool hasSoftKeyboard() const;
    bool requestSoftKeyboard(bool show);
    void hideSoftKeyboard();
    void setSoftKeyboardType(int32_t type);
    [[nodiscard]] std::string stageOrientation() override;
    void setStageOrientation(const std::string& name) override;
    void setAspectRatio(const std::string& name) override;
    [[nodiscard]] std::string deviceOrientation() override;
    [[nodiscard]] bool autoOrients() override;
    void setAutoOrients(bool on) override;
    // Asks the client once; later calls answer the kept vector.
    [[nodiscard]] vexcore::ScriptObject* supportedOrientations();
    void adjustStageSize(int32_t& width, int32_t& height);
    [[nodiscard]] int32_t hostQuery();
    // ---- Pointer, touch and gesture input (ViewPointerEntries.cpp) ---------------------------------------
    // Points are device pixels of the view. Each entry answers whether the input was handled.
    bool handleMouseMove(int32_t x, int32_t y, bool force, bool locked);
    bool handleMouseDown(int32_t x, int32_t y, int32_t clickCount);
    bool handleMouseUp(int32_t x, int32_t y, int32_t clickCount);
    bool handleDoubleClick(int32_t x, int32_t y, int32_t clickCount);
    bool handleTouch(TouchRecord& record);
    bool handleGesture(const GestureRecord& record);
    // The frame loop's per-frame pass: button tracking and roll processing at the resting pointer.
    bool recheckPointer();
    // The frame loop's per-frame step of the text field a held press drags a selection in: it scrolls
    // while the pointer is outside it.
    void autoScrollPressedTextField();
    // Keeps the buttons, the text-field cursor and the stored pointer state in line with a pointer
    // point; true when something changed that needs handling.
    bool trackButtonPoint(int32_t x, int32_t y, bool pressed, int32_t clickCount);
    // The cursor kind the host should show (0 hidden, 1 arrow, 2 hand, 3 pan, 4 i-beam); stored as the
    // view's cursor kind.
    int32_t computeCursor();
    // Whether the host shows a cursor: never while the mouse is locked, and this platform has none.
    [[nodiscard]] bool cursorShown();
    // The stage the pointer input works on (hit tests, script objects, events); without one the
    // entries refuse every input. The stage outlives the view or is replaced first.
    void setPointerStage(PointerStage* stage);
    // Content reset: the pointer state lets go of every node (press, click, roll, drag, touch points).
    void resetPointerState();
    // The pointer side of the view; null while there is no pointer stage.
    [[nodiscard]] ViewPointerInput* pointerInput() const { return pointerInput_.get(); }

    // ---- The view's own virtual pair ---------------------------------------------------------------------
    [[nodiscard]] bool viewFlag() const { return viewFlag_; }
    void setViewFlag(bool flag) { viewFlag_ = flag; }

private:
    [[nodiscard]] bool mouseLockConditionsHold() const;
    // After a press was dispatched: the pressed object takes the keyboard focus.
    void pressMovesFocus(ViewPointerInput& input, const SPOINT& at, int32_t clickCount);
    // The focused edit-text field under the press that is held, or null.
    [[nodiscard]] SObject* pressedTextField(ViewPointerInput& input);
    // Binds the display context's window surface to the stage window when it is not bound yet.
    void bindWindowContext();
    // Takes the stage window's dirty rectangles, in device pixels; the count.
    int32_t collectDirtyRects(SRECT out[]);
    // The picture a laid-out plane shows, read from it once, and the place it shows at; null when the
    // plane has no picture or no place.
    [[nodiscard]] static SBitmapCore* shownVideoPicture(SoftwareStageVideoPlane& plane, SRECT& place);

    // The script objects the view refers to, in one range kept alive by collectedRoot_ through a
    // collection's mark, each with a count that keeps it through a reap (the script may hold none).
    struct Collected {
        pelgc::HeldRef<vexcore::ScriptObject> imeClient;
        pelgc::HeldRef<vexcore::ScriptObject> cachedVector;
        std::array<pelgc::HeldRef<vexcore::ScriptObject>, 1> stage3Ds;
        pelgc::HeldRef<vexcore::ScriptObject> softKeyboardOwner;
    };

    Collected collected_;
    pelgc::GCRoot collectedRoot_;
    bool imeDisabled_ = false;
    int32_t fullScreenAspect_ = 0;
    CorePlayer& player_;
    DisplayList& displayList_;
    ViewStage& stage_;
    platform::PlatformCriticalSection lock_;
    std::unique_ptr<ViewDisplayContext> displayContext_;
    std::unique_ptr<ViewClient> client_;
    // The key entries' state, focus and IME composition (ViewKeyEntries.cpp), made on first use.
    struct ViewKeysDeleter {
        void operator()(ViewKeys* keys) const;
    };
    ViewKeys& keys();
    std::unique_ptr<ViewKeys, ViewKeysDeleter> keys_;
    int32_t cursorKind_ = kInitialCursorKind;
    uint32_t renderMode_ = 0;
    bool displayStateChanging_ = false;
    int32_t assignedPlaneCount_ = 0;
    bool stageVideoDirty_ = false;
    bool updatingPlanes_ = false;
    std::vector<SoftwareStageVideoPlane*> softwareVideoPlanes_;
    // The planes of the last layout, by index.
    std::vector<SoftwareStageVideoPlane*> laidOutVideoPlanes_;
    // The planes given to the stage's StageVideos, by index.
    std::vector<std::unique_ptr<SoftwareStageVideoPlane>> stageVideoPlanes_;
    // The StageVideos given those planes, kept alive by their own root (remade as the list grows) and a
    // count each, so that the view can take their planes back before it destroys them.
    std::vector<pelgc::HeldRef<vexcore::ScriptObject>> attachedStageVideos_;
    std::unique_ptr<pelgc::GCRoot> attachedStageVideosRoot_;
    SRECT displayRect_;
    // Where the overlays were last placed (supersampled pixels), for the next invalidation.
    std::vector<SRECT> stageOverlayPlaces_;
    bool hardwareAllowed_ = true;
    bool mouseLocked_ = false;
    bool displayEnabled_ = true;
    bool viewFlag_ = true;
    bool modeRetry_ = false;

    // Pointer input (ViewPointerEntries.cpp).
    std::unique_ptr<ViewPointerInput> pointerInput_;
    // The Stage3D slot's contexts and plane.
    std::unique_ptr<ViewStage3DPort> stage3DPort_;
};

}  // namespace lumio
