#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/geom/SRECT.h"
#include "player/view/ViewDisplayContext.h"

namespace vexcore {
class ScriptObject;
}

namespace lumio {

namespace classic {
class FieldTextInput;
}

class BitmapSurface;
class SObject;
class View;

// The platform side of a view: the surface that shows the stage, as the shell gives it. The view asks
// it for the drawable size and full-screen state, has it make display contexts and surfaces, and tells
// it about drawing and display-state changes. The defaults are the null client's answers: zero, false,
// nothing done.
class ViewClient {
public:
    // Display states of setDisplayState.
    static constexpr int32_t kDisplayStateNormal = 0;
    static constexpr int32_t kDisplayStateFullScreen = 1;
    static constexpr int32_t kDisplayStateFullScreenInteractive = 2;

    virtual ~ViewClient() = default;

    // ---- Geometry and state ---------------------------------------------------------------------------
    [[nodiscard]] virtual bool isFullScreen() const { return false; }
    [[nodiscard]] virtual bool isFullScreenInteractive() const { return false; }
    // The view's rectangle in device pixels: the space of the pointer coordinates.
    virtual void getViewRect(SRECT& out) const { out = SRECT{0, 0, 0, 0}; }
    // The rectangle the stage is drawn into, in device pixels.
    virtual void getDrawableRect(SRECT& out) const { out = SRECT{0, 0, 0, 0}; }
    // Asks the platform to enter or leave full screen.
    virtual void setDisplayState(int32_t state, int32_t option) { (void)state, (void)option; }

    // ---- Display ----------------------------------------------------------------------------------------
    // A display context for the view: a GPU one when useGpu, else a CPU one, in the render mode given;
    // width and height are the size asked for, and hold the size made on return. Null when refused.
    [[nodiscard]] virtual std::unique_ptr<ViewDisplayContext> createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                                   int32_t& width, int32_t& height) {
        (void)useGpu, (void)renderMode, (void)width, (void)height;
        return nullptr;
    }
    // A surface the client makes itself (asked only with flag 0x100 while there is no display context).
    [[nodiscard]] virtual std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                                       int32_t flags);
    // A video texture the client makes itself, when the display context makes none; null by default.
    [[nodiscard]] virtual std::unique_ptr<VideoSurface> createVideoTexture(int32_t width, int32_t height,
                                                                          uint32_t textureFlags) {
        return (void)width, (void)height, (void)textureFlags, nullptr;
    }
    // Whether drawing may go ahead now, and the client's verdict once the display is ready.
    [[nodiscard]] virtual bool canDraw() { return false; }
    [[nodiscard]] virtual bool finishDraw() { return false; }
    // A client that draws the stage itself gets dirty rectangles and draws whole frames.
    [[nodiscard]] virtual bool drawsItself() const { return false; }
    virtual void drawHostFrame() {}
    virtual void invalidateRect(const SRECT& rect) { (void)rect; }
    // The bracket of a frame's drawing, and the fill of a view without a usable display (RGB).
    virtual void beginDraw() {}
    virtual void fillBackground(uint32_t rgb) { (void)rgb; }
    // The drawn frame is ready to be shown (after the display context presented it).
    virtual void framePresented(ViewDisplayContext& context) { (void)context; }

    // ---- Text input, soft keyboard and orientation (what the view forwards) -----------------------------
    [[nodiscard]] virtual bool imeEnabled() { return false; }
    virtual int32_t setImeEnabled(bool enabled) { return (void)enabled, 0; }
    [[nodiscard]] virtual std::string imeConversionMode() { return "UNKNOWN"; }
    virtual int32_t setImeConversionMode(const std::string& mode) { return (void)mode, 0; }
    virtual int32_t setImeCompositionString(const std::u16string& text) { return (void)text, 0; }
    virtual int32_t imeDoConversion() { return 0; }
    // Selects inside the current composition (a click inside the composed range of a text field).
    virtual void imeSetSelection(int32_t start, int32_t length) { (void)start, (void)length; }
    // An IME focus notification; true when the client handled it.
    virtual bool imeFocusNotify(int32_t value) { return (void)value, false; }
    // Whether the client takes an IME focus value itself (otherwise the view commits the composition).
    [[nodiscard]] virtual bool acceptsImeFocusValue(int32_t value) { return (void)value, false; }
    virtual void imeEndComposition() {}
    virtual int32_t imeReset() { return 0; }
    // Told before a text field takes the focus; legacyMode is set for content below version 6.
    virtual int32_t textFocusChanged(bool legacyMode) { return (void)legacyMode, 0; }
    // The focused text field's native editing: it took the focus, moved, needs bounds, changed selection.
    virtual void onFocusEditText(SObject& field) { (void)field; }
    virtual void onEditTextBoundsChanged(SObject& field, const SRECT& bounds) { (void)field, (void)bounds; }
    virtual void editTextNeedsBounds(SObject& field) { (void)field; }
    virtual void onEditTextSelectionChanged(SObject& field) { (void)field; }
    // The platform's text input while it edits a field, which a press on the field reaches; null
    // while none does.
    [[nodiscard]] virtual classic::FieldTextInput* fieldTextInput() { return nullptr; }
    // Whether the host has a soft keyboard for content to ask for.
    [[nodiscard]] virtual bool hasSoftKeyboard() const { return false; }
    // Shows the soft keyboard; answers whether it is shown.
    virtual bool requestSoftKeyboard(bool show) { return (void)show, false; }
    virtual void hideSoftKeyboard() {}
    virtual void setSoftKeyboardType(int32_t type) { (void)type; }
    [[nodiscard]] virtual std::string stageOrientation() { return "UNKNOWN"; }
    virtual void setStageOrientation(const std::string& name) { (void)name; }
    virtual void setAspectRatio(const std::string& name) { (void)name; }
    [[nodiscard]] virtual std::string deviceOrientation() { return "UNKNOWN"; }
    [[nodiscard]] virtual bool autoOrients() { return false; }
    virtual void setAutoOrients(bool on) { (void)on; }
    // The script vector of the supported orientation names; the view asks once and keeps it.
    [[nodiscard]] virtual vexcore::ScriptObject* supportedOrientations() { return nullptr; }
    // Adjusts the stage size the stage reports; unchanged by default.
    virtual void adjustStageSize(int32_t& width, int32_t& height) { (void)width, (void)height; }
    [[nodiscard]] virtual int32_t hostQuery() { return 0; }

    // ---- Names ------------------------------------------------------------------------------------------
    // The name of the device orientation or other platform value asked for; "UNKNOWN" when unknown.
    [[nodiscard]] virtual std::string nameOf(int32_t what) const {
        (void)what;
        return "UNKNOWN";
    }
};

// The client a view has before the shell installs one: every default answer, and the view it serves.
class NullViewClient final : public ViewClient {
public:
    explicit NullViewClient(View& view) : view_(view) {}
    [[nodiscard]] View& view() const { return view_; }

private:
    View& view_;
};

}  // namespace lumio
