#pragma once

#include <cstdint>
#include <functional>

#include "player/core/StageOverlay.h"
#include "platform/host/HostTextEditor.h"

namespace lumio {
class CorePlayer;
}

namespace ios {

// The host editor of a natively edited text field, shown over the stage where the field lies: the
// field stops drawing its text while the editor shows it, in the editor's font, size, colour and
// alignment, drawn with the device fonts over every frame (the windowed host's window and the
// headless pictures alike). It also lays the editor's lines out in its frame's points as it draws
// them, so that the editor moves its caret and scrolls over what shows.
class FieldEditorOverlay final : public lumio::StageOverlay, public host::HostTextLayout {
public:
    explicit FieldEditorOverlay(lumio::CorePlayer& player) : player_(player) {}
    ~FieldEditorOverlay() override;
    FieldEditorOverlay(const FieldEditorOverlay&) = delete;
    FieldEditorOverlay& operator=(const FieldEditorOverlay&) = delete;

    // Shows the editor over a rectangle of the stage (pixels) while stillShown answers true; the
    // editor must outlive the showing.
    void show(const host::HostTextEditor& editor, double x, double y, double width, double height,
              std::function<bool()> stillShown);
    void hide();
    // The editor's text or look changed: the overlay is drawn again.
    void changed();

    [[nodiscard]] bool overlayShown(double& x, double& y, double& width, double& height) const override;
    void drawOverlay(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t left, int32_t top,
                     int32_t placeWidth, int32_t placeHeight, double scale) const override;
    // A press on the editor goes on to the field under it: the field places its caret, and the
    // editor follows the field's selection.
    bool overlayPressed() override { return false; }

    [[nodiscard]] host::HostTextLines layOut(const host::HostTextEditor& editor) override;

private:
    lumio::CorePlayer& player_;
    const host::HostTextEditor* editor_ = nullptr;
    std::function<bool()> stillShown_;
    double x_ = 0;
    double y_ = 0;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace ios
