#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "player/core/NativeTextInput.h"
#include "player/core/PlayerClient.h"
#include "player/core/StageOverlay.h"
#include "api/text/EditorTextDrawing.h"
#include "platform/host/HostTextEditor.h"
#include "text/classic/InputRestriction.h"

namespace vexcore {
class EventDispatcherObject;
}

namespace lumio {

namespace text {
struct DeviceTextSurface;
}

class CorePlayer;
class NativeBitmapData;


// The text control behind a StageText on this host, which has no platform text view to put over the
// stage: it keeps the text, the selection and the limits a platform control would, takes the host's
// typing while it is edited (refusing what the restriction or the maximum length forbid), tells its
// StageText of each change, key and Return, and draws its text with the device fonts, into bitmaps
// and, while it is placed on a stage, over the stage's frames.
class StageTextHost final : public NativeTextInput,
                            public StageOverlay,
                            public PlayerClient,
                            private ::host::HostTextEditorDelegate {
public:
    // Content behaviours that changed with the content's version.
    struct Rules {
        bool strictMaxChars = true;     // every change past the maximum is refused, not only lengthening ones
        bool singleLineSelectAll = true;  // a single-line field selects all when asked for its whole text
    };

    StageTextHost(CorePlayer* player, vexcore::EventDispatcherObject& owner, bool multiline, Rules rules);
    ~StageTextHost() override;
    StageTextHost(const StageTextHost&) = delete;
    StageTextHost& operator=(const StageTextHost&) = delete;

    [[nodiscard]] const std::u16string& text() const { return editor_.text(); }
    // A single-line control shows a blank for each tab.
    void setText(std::u16string_view text);
    [[nodiscard]] bool editable() const { return editable_; }
    // A control that is no longer editable stops being edited.
    void setEditable(bool editable);
    [[nodiscard]] bool secure() const { return editor_.secure(); }
    void setSecure(bool secure);
    // maxChars 0 sets no limit; a missing restriction lets every character through, an empty one none.
    void setLimits(uint32_t maxChars, std::optional<std::u16string_view> restrict);

    // A single-line control reports no selection (-1).
    [[nodiscard]] int32_t selectionAnchor() const;
    [[nodiscard]] int32_t selectionActive() const;
    // Indexes past the text (negative ones included) stand for its end. A single-line control only
    // selects its whole text, and only under the content rule.
    void setSelection(int32_t anchor, int32_t active);

    [[nodiscard]] bool editing() const { return editor_.editing(); }
    void beginEditing();
    void endEditing();

    // Draws the text into a bitmap of the viewport's size times scale; false when nothing could be drawn.
    bool draw(NativeBitmapData& bitmap, double scale, const StageTextLook& look) const;
    // Where the control shows over the stage (a viewport in stage pixels) and in which look; a control
    // not shown draws nothing over the stage.
    void place(bool shown, double x, double y, double width, double height, StageTextLook look);

    bool overlayShown(double& x, double& y, double& width, double& height) const override;
    void drawOverlay(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t left, int32_t top,
                     int32_t placeWidth, int32_t placeHeight, double scale) const override;
    // A press on the control focuses it for editing, as the script's assignFocus does.
    bool overlayPressed() override;

    // Destroys the control, or, while input it runs is telling its StageText of something (a listener
    // may dispose the StageText), once that input has returned; nothing more is told after this.
    static void destroy(std::unique_ptr<StageTextHost> host);

    bool typeText(std::u16string_view typed) override;
    bool selectText(size_t anchor, size_t active) override;
    bool deliverKey(int32_t code, bool special, bool down, bool typedAsText) override;

    // The StageText that owns the control may be finalised after its player: from then on the
    // control reaches no player.
    void playerGone() override { player_ = nullptr; }

private:
    bool editorShouldChange(::host::HostTextEditor& editor, size_t location, size_t length,
                            std::u16string_view replacement) override;
    void editorDidChange(::host::HostTextEditor& editor) override;
    void editorShouldReturn(::host::HostTextEditor& editor) override;

    // Draws the text over a surface that covers part of the field, the field being width by height
    // pixels at scale; false without device fonts.
    bool drawText(text::DeviceTextSurface& surface, double width, double height, double scale,
                  const StageTextLook& look) const;
    // The stage shows a changed text or look with the next frame.
    void noteShownChange() const;
    // Runs input inside the player while the control is edited; false when it is not.
    template <typename Input>
    bool runEdited(Input&& input);
    // "keyDown" (cancelable) or "keyUp" on the StageText; answers whether a listener prevented it.
    bool dispatchKey(bool down, uint32_t charCode, uint32_t keyCode);
    // Return of a single-line control: Enter down and up, and unless either was prevented the keyboard
    // goes at the user's hand and editing ends.
    void pressReturn();

    CorePlayer* player_;
    vexcore::EventDispatcherObject& owner_;
    Rules rules_;
    ::host::HostTextEditor editor_;
    bool editable_ = true;
    uint32_t maxChars_ = 0;
    std::optional<classic::InputRestriction> restriction_;
    bool returnPending_ = false;
    bool runningInput_ = false;
    bool destroyed_ = false;  // destroyed while running input: deleted when it returns
    bool shown_ = false;
    double shownX_ = 0, shownY_ = 0, shownWidth_ = 0, shownHeight_ = 0;
    StageTextLook shownLook_;
};

}  // namespace lumio
