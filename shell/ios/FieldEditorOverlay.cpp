#include "shell/ios/FieldEditorOverlay.h"

#include <utility>

#include "player/core/CorePlayer.h"
#include "api/text/EditorTextDrawing.h"
#include "platform/host/HostTextEditor.h"

namespace ios {

namespace {

// The editor's look at a scale of device pixels to the view's pixels, which are its points.
lumio::StageTextLook lookOf(const host::HostTextEditor::Style& style, double scale) {
    lumio::StageTextLook look;
    look.fontFamily = style.fontName;
    look.fontSize = style.pointSize / scale;
    look.color = style.argb;
    look.bold = style.bold;
    look.italic = style.italic;
    using Alignment = host::HostTextEditor::Alignment;
    look.align = style.alignment == Alignment::kRight ? 1 : style.alignment == Alignment::kCenter ? 2 : 0;
    return look;
}

}  // namespace

FieldEditorOverlay::~FieldEditorOverlay() { hide(); }

void FieldEditorOverlay::show(const host::HostTextEditor& editor, double x, double y, double width, double height,
                              std::function<bool()> stillShown) {
    if (editor_ == nullptr) player_.addStageOverlay(this);
    editor_ = &editor;
    stillShown_ = std::move(stillShown);
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    player_.noteStageOverlayChanged();
}

void FieldEditorOverlay::hide() {
    if (editor_ == nullptr) return;
    editor_ = nullptr;
    stillShown_ = nullptr;
    player_.removeStageOverlay(this);
    player_.noteStageOverlayChanged();
}

void FieldEditorOverlay::changed() {
    if (editor_ != nullptr) player_.noteStageOverlayChanged();
}

bool FieldEditorOverlay::overlayShown(double& x, double& y, double& width, double& height) const {
    if (editor_ == nullptr || (stillShown_ && !stillShown_())) return false;
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    return true;
}

host::HostTextLines FieldEditorOverlay::layOut(const host::HostTextEditor& editor) {
    // Laid out once, in the frame's points (the view's pixels here, a screen scale of 1): the drawing
    // scales these lines to its place, so that the caret moves over what is drawn.
    return lumio::editorTextLines(editor, editor.frame().width, 1, lookOf(editor.style(), 1), player_.contentVersion());
}

void FieldEditorOverlay::drawOverlay(uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t left,
                                     int32_t top, int32_t placeWidth, int32_t placeHeight, double scale) const {
    if (editor_ == nullptr || !(scale > 0) || (stillShown_ && !stillShown_())) return;
    (void)lumio::drawEditorTextOverlay(*editor_, pixels, width, height, stride, left, top, placeWidth, placeHeight,
                                       scale, lookOf(editor_->style(), scale), player_.contentVersion());
}

}  // namespace ios
