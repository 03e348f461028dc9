/*
 * Links a player's stage to the view that shows it and the layer that holds its pixels.
 * Orientation and full-screen requests are passed to the stage view, while finished frames go to
 * the layer. Frames arrive as CPU pixels through showFrame or as a GL framebuffer through
 * showFramebuffer, and both pass through placeFrame, which settles where they land and when the
 * black bars are painted. The size reported to the player and the place a frame is written both
 * come from shownPixels, so they agree. Without a stage view the orientation setters do nothing
 * and the whole layer counts as shown.
 */
#include "shell/ios/CTStageViewClient.h"

#include "player/core/CorePlayer.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTResponder.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/CTStandaloneViewController.h"
#include "shell/ios/LayerSurfaceDescription.h"
#include "shell/ios/StageOrientationNames.h"
#include "shell/ios/StageTextEditing.h"

#include "base/geom/SaturatingConversion.h"
#include "player/view/CpuViewDisplayContext.h"
#include "player/view/GLViewDisplayContext.h"
#include "player/view/View.h"
#include "render/gpu/gl/GLSurfaceConfig.h"
#include "platform/host/EglContext.h"
#include "platform/host/LayerStorage.h"

namespace ios {

CTStageViewClient::CTStageViewClient(lumio::DisplayList& window, host::LayerStorage& layer,
                                     LayerContext layerContext, lumio::CorePlayer& player,
                                     CTStageView* stageView)
    : window_(window), layer_(layer), layerContext_(std::move(layerContext)), player_(player), stageView_(stageView) {
    const CTAppDescriptor& descriptor = CTAppDescriptor::activeDescriptor();
    // Portrait is tested first and wins if the descriptor wants both. Since this goes through
    // setAspectRatio, creating a client can also set the stage view's orientation.
    setAspectRatio(descriptor.wantsPortrait() ? "portrait" : descriptor.wantsLandscape() ? "landscape" : "any");
    setAutoOrients(descriptor.autoOrients());
}

bool CTStageViewClient::isFullScreen() const { return stageView_ != nullptr && stageView_->isFullScreen(); }

void CTStageViewClient::setDisplayState(int32_t state, int32_t option) {
    (void)option;
    const bool fullScreen = state == kDisplayStateFullScreen || state == kDisplayStateFullScreenInteractive;
    fullScreenInteractive_ = state == kDisplayStateFullScreenInteractive;
    // The view is told only of a real change, so going between the two full-screen states alters
    // nothing but the interactive flag set above.
    if (stageView_ != nullptr && fullScreen != isFullScreen()) stageView_->setFullScreen(fullScreen);
}

std::string CTStageViewClient::stageOrientation() {
    return stageNameOfInterfaceOrientation(stageView_ != nullptr ? stageView_->orientation() : 0);
}

void CTStageViewClient::setStageOrientation(const std::string& name) {
    if (stageView_ != nullptr) stageView_->setOrientation(interfaceOrientationOfStageName(name));
}

void CTStageViewClient::setAspectRatio(const std::string& name) {
    constexpr int32_t kAspectKeepsPendingApiVersion = 20;
    if (stageView_ == nullptr) return;
    // Above API version 20 a pending orientation is replaced only when it contradicts the new
    // aspect. With "landscape" and 4 pending, version 21 leaves 4 in place, while version 20 sets
    // 3.
    const bool keepsPending = player_.apiVersion > kAspectKeepsPendingApiVersion;
    // Read before the aspect ratio is set, so the choice rests on what was pending when the call
    // came.
    const int64_t pending = stageView_->pendingOrientation();
    if (name == "portrait") {
        stageView_->setAspectRatio(kAspectRatioPortrait);
        if (!keepsPending || pending == 3 || pending == 4) stageView_->setOrientation(1);
    } else if (name == "landscape") {
        stageView_->setAspectRatio(kAspectRatioLandscape);
        if (!keepsPending || pending == 1 || pending == 2) stageView_->setOrientation(3);
    } else {
        // Any other name, not just "any", lands here and leaves the orientation alone.
        stageView_->setAspectRatio(kAspectRatioAny);
    }
}

std::string CTStageViewClient::deviceOrientation() {
    return stageNameOfDeviceOrientation(CTStandaloneViewController::deviceOrientation());
}

bool CTStageViewClient::autoOrients() { return stageView_ != nullptr && stageView_->autoOrients(); }

void CTStageViewClient::setAutoOrients(bool on) {
    if (stageView_ != nullptr) stageView_->setAutoOrients(on);
}

CTStageViewClient::~CTStageViewClient() = default;

// The rectangle of the layer, in pixels, that the stage covers. For a 320 by 480 point view on a
// 640 by 960 layer, a letterboxed frame at y 150 with height 180 gives rows 300 to 660. SRECT
// takes its values as xmin, xmax, ymin, ymax.
lumio::SRECT CTStageViewClient::shownPixels() const {
    const lumio::SRECT whole{0, layer_.width(), 0, layer_.height()};
    if (stageView_ == nullptr || !stageView_->fullScreenFrame()) return whole;
    const ViewRect& frame = *stageView_->fullScreenFrame();
    const ViewSize bounds = stageView_->frame();
    // Guards the divisions below against a view that has no size yet.
    if (bounds.width <= 0 || bounds.height <= 0) return whole;
    // The view's points over the layer's pixels.
    const double across = layer_.width() / bounds.width;
    const double down = layer_.height() / bounds.height;
    const int32_t left = lumio::saturatingRound(frame.x * across);
    const int32_t top = lumio::saturatingRound(frame.y * down);
    // Position and size are rounded apart, so the pixel size does not vary with the position: left
    // 0.4 and width 100.4 give 0 to 100, where rounding the right edge itself would give 101.
    return lumio::SRECT{left, left + lumio::saturatingRound(frame.width * across), top,
                        top + lumio::saturatingRound(frame.height * down)};
}

void CTStageViewClient::getViewRect(lumio::SRECT& out) const {
    const lumio::SRECT shown = shownPixels();
    // Only the size is passed on, with the origin at zero; placeFrame adds the offset when the
    // frame is written.
    out = lumio::SRECT{0, shown.xmax - shown.xmin, 0, shown.ymax - shown.ymin};
}

void CTStageViewClient::getDrawableRect(lumio::SRECT& out) const { getViewRect(out); }

std::unique_ptr<lumio::ViewDisplayContext> CTStageViewClient::createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                                  int32_t& width, int32_t& height) {
    // The context is opened at the first GPU request and kept for later ones. If opening yields
    // none, the CPU context below is used instead, and the next GPU request tries again.
    if (useGpu && layerContext_.context == nullptr && layerContext_.open) layerContext_.context = layerContext_.open();
    if (useGpu && layerContext_.context != nullptr) {
        // "gpu" draws the stage through the GL render interface; other GPU modes rasterise into the
        // direct kind's stage texture.
        const auto kind = renderMode == static_cast<uint32_t>(lumio::RenderMode::Gpu) ? lumio::GLViewDisplayContext::Kind::Gpu
                                                                                      : lumio::GLViewDisplayContext::Kind::Direct;
        return lumio::GLViewDisplayContext::create(kind, player_, window_, *this, width, height);
    }
    // The callback captures this, so the display context must not deliver frames once the client
    // is gone.
    return lumio::CpuViewDisplayContext::create(player_, width, height,
                                                [this](int32_t w, int32_t h, std::span<const uint8_t> rgba) {
                                                    // A frame is dropped when there is a GL context that
                                                    // cannot be made current; with no context
                                                    // makeCurrent reports true and the frame is written.
                                                    if (makeCurrent()) showFrame(w, h, rgba);
                                                });
}

bool CTStageViewClient::makeCurrent() { return layerContext_.context == nullptr || layerContext_.context->makeCurrent(); }

bool CTStageViewClient::describeSurface(lumio::SurfaceDescription& description) {
    lumio::SRECT view;
    getViewRect(view);
    // The view rectangle starts at zero, so its maxima are the width and height.
    describeLayerSurface(description, view.xmax, view.ymax);
    return true;
}

namespace {

// An upload worker's EGL context: current on the worker's thread while it uploads.
class EglUploadWorkerContext final : public lumio::UploadWorkerContext {
public:
    explicit EglUploadWorkerContext(std::unique_ptr<host::EglContext> context) : context_(std::move(context)) {}
    [[nodiscard]] bool makeCurrent() override { return context_->makeCurrent(); }
    void releaseCurrent() override { host::EglContext::releaseCurrent(context_->display()); }

private:
    // Owned here and not null: createWorkerContext returns early rather than wrap a null context.
    std::unique_ptr<host::EglContext> context_;
};

}  // namespace

std::unique_ptr<lumio::UploadWorkerContext> CTStageViewClient::createWorkerContext() {
    const host::EglContext* layerContext = layerContext_.context;
    // Unlike createDisplayContext this does not open a context, so there is no worker until a GPU
    // display context has been asked for.
    if (layerContext == nullptr) return nullptr;
    const int versions[] = {layerContext->majorVersion()};
    std::unique_ptr<host::EglContext> context = host::EglContext::create(layerContext->display(), versions, layerContext);
    if (context == nullptr) return nullptr;
    return std::make_unique<EglUploadWorkerContext>(std::move(context));
}

void CTStageViewClient::showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) {
    (void)placeFrame([&](const lumio::SRECT& shown) {
        layer_.write(shown.xmin, shown.ymin, width, height, rgba);
        return true;
    });
}

bool CTStageViewClient::showFramebuffer(GLuint framebuffer, int32_t width, int32_t height, bool topRowFirst) {
    // Tested before placeFrame, so a layer in memory reports false even while the view is hidden.
    if (layer_.inMemory()) return false;
    return placeFrame([&](const lumio::SRECT& shown) {
        return layer_.copyFramebuffer(framebuffer, shown.xmin, shown.ymin, width, height, topRowFirst);
    });
}

bool CTStageViewClient::placeFrame(const std::function<bool(const lumio::SRECT&)>& writeAt) {
    // A hidden stage view leaves the layer as it is (the launch image); showing it again has the stage
    // drawn in full.
    if (stageView_ != nullptr && stageView_->isHidden()) return true;
    lumio::SRECT shown = shownPixels();
    // Moved up above the soft keyboard, the view shows its frame that much higher; the rows it leaves
    // lie under the keyboard.
    const int32_t pan = textEditing_ != nullptr ? lumio::saturatingRound(textEditing_->panOffset()) : 0;
    // Both edges move by the same amount, so the height stays: rows 300 to 660 with a pan of 200
    // become 100 to 460. An unletterboxed stage gets a negative top, which the write has to cope
    // with.
    shown.ymin -= pan;
    shown.ymax -= pan;
    // On failure blackBars_ keeps its old value, so bars that are due are still painted after the
    // next frame that succeeds.
    if (!writeAt(shown)) return false;
    // A letterboxed stage has black bars beside it. Frames write only inside the shown rectangle, so
    // the bars are painted again only when that rectangle moves or the layer was cleared.
    if (stageView_ != nullptr && stageView_->fullScreenFrame()) {
        // Holds the rectangle after the pan, so moving the stage for the keyboard repaints the
        // bars too.
        const BlackBars bars{shown, layer_.clears()};
        if (bars != blackBars_) layer_.blackOutside(shown.xmin, shown.ymin, shown.xmax, shown.ymax);
        blackBars_ = bars;
    } else {
        // Forgotten here so that the next letterboxed frame paints its bars even if it has the
        // same rectangle as the last one.
        blackBars_.reset();
    }
    return true;
}

lumio::classic::FieldTextInput* CTStageViewClient::fieldTextInput() {
    // Text editing is optional: without it there is no input to hand out, and keyboard requests
    // report false.
    return textEditing_ != nullptr ? textEditing_->textInput() : nullptr;
}

bool CTStageViewClient::requestSoftKeyboard(bool show) {
    return textEditing_ != nullptr && textEditing_->showSoftKeyboard(show);
}

void CTStageViewClient::hideSoftKeyboard() {
    if (textEditing_ != nullptr) (void)textEditing_->showSoftKeyboard(false);
}

}  // namespace ios
