#include "shell/ios/CTWorkerViewClient.h"

#include "platform/host/EglContext.h"
#include "player/view/CpuViewDisplayContext.h"
#include "player/view/GLViewDisplayContext.h"
#include "player/view/View.h"
#include "render/gpu/BitmapSurface.h"
#include "shell/ios/CTPlayerConfiguration.h"
#include "shell/ios/CTWorkerWindow.h"
#include "shell/ios/LayerSurfaceDescription.h"

namespace ios {

CTWorkerViewClient::CTWorkerViewClient(lumio::View& view, const CTWorkerWindow& window,
                                       const host::EglContext* shareWith)
    : view_(view), window_(window), shareWith_(shareWith) {}

CTWorkerViewClient::~CTWorkerViewClient() = default;

void CTWorkerViewClient::getViewRect(lumio::SRECT& out) const { out = window_.viewRect(); }

std::unique_ptr<lumio::ViewDisplayContext> CTWorkerViewClient::createDisplayContext(bool useGpu,
                                                                                    uint32_t /*renderMode*/,
                                                                                    int32_t& width,
                                                                                    int32_t& height) {
    if (useGpu) return createGpuDisplay(width, height);
    // A CPU display keeps its pictures: nothing shows them.
    return lumio::CpuViewDisplayContext::create(view_.player(), width, height,
                                                [](int32_t, int32_t, std::span<const uint8_t>) {});
}

std::unique_ptr<lumio::ViewDisplayContext> CTWorkerViewClient::createGpuDisplay(int32_t& width, int32_t& height) {
    // With a GPU engine the worker draws no OpenGL ES display of its own.
    const int32_t engine = CTPlayerConfiguration::renderingEngineType();
    if (engine == 3 || engine == 4) return nullptr;
    if (context_ == nullptr && shareWith_ != nullptr) {
        const int versions[] = {shareWith_->majorVersion()};
        context_ = host::EglContext::create(shareWith_->display(), versions, shareWith_);
    }
    if (context_ == nullptr) return nullptr;
    std::unique_ptr<lumio::GLViewDisplayContext> display = lumio::GLViewDisplayContext::create(
        lumio::GLViewDisplayContext::Kind::Direct, view_.player(), view_.displayList(), *this, width, height);
    // Only a display with a surface is usable.
    if (display == nullptr || !display->surfaceValid()) return nullptr;
    return display;
}

std::unique_ptr<lumio::BitmapSurface> CTWorkerViewClient::createSurface(int32_t width, int32_t height,
                                                                        uint32_t format, int32_t /*flags*/) {
    return lumio::MemoryBitmapSurface::create(width, height, format);
}

bool CTWorkerViewClient::makeCurrent() { return context_ != nullptr && context_->makeCurrent(); }

bool CTWorkerViewClient::describeSurface(lumio::SurfaceDescription& description) {
    const lumio::SRECT rect = window_.viewRect();
    describeLayerSurface(description, rect.xmax - rect.xmin, rect.ymax - rect.ymin);
    return true;
}

void CTWorkerViewClient::showFrame(int32_t /*width*/, int32_t /*height*/, std::span<const uint8_t> /*rgba*/) {}

}  // namespace ios
