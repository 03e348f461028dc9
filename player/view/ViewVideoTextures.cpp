// The view's video textures: the GPU textures video decoders draw their frames into, made by the
// display context or, failing that, by the view's client.
#include "platform/system/CriticalSectionLock.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewDisplayContext.h"

namespace lumio {

std::unique_ptr<VideoSurface> View::createVideoTexture(int32_t width, int32_t height, uint32_t textureFlags,
                                                       bool noFallback) {
    // With hardware planes disabled, a caller that takes no fallback gets nothing from the display either.
    if (!(noFallback && hardwareVideoPlanesDisabled())) {
        platform::CriticalSectionLock guard(lock_);
        if (displayContext_) {
            if (std::unique_ptr<VideoSurface> texture = displayContext_->createVideoTexture(width, height, textureFlags))
                return texture;
        }
    }
    if (noFallback) return nullptr;
    return client_->createVideoTexture(width, height, textureFlags);
}

}  // namespace lumio
