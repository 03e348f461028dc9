// The texture create natives of lumio.display3D::Context3D: sizes, formats and profiles are checked
// in a fixed order, then the texture's bytes are booked before the back end makes it.
#include <bit>
#include <string>

#include "api_glue.h"
#include "api/display3D/Context3DEnumerations.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display/Stage3DObject.h"
#include "api/display3D/Texture3DObject.h"
#include "api/display3D/TextureCube3DObject.h"
#include "api/display3D/TextureRectangle3DObject.h"
#include "api/display3D/TextureVideo3DObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::ResourceKind;
using lumio::Stage3DErrorTarget;

// Tested before the device's own maximum, so a cube of 2048 raises CubemapTextureTooBig whatever
// the device can hold.
constexpr int32_t kCubeTextureLargestSize = 1024;

// The arguments after checkMippedTexture has passed them: both sides are powers of two from 1 up
// to the device's maximum, and streamingLevels is below the number of mip levels.
struct Stage3DTextureRequest {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    // Not the script's raw argument: it is already false when the texture streams or its format is
    // not renderable.
    bool optimizeForRenderToTexture;
    uint32_t streamingLevels;
};

uint32_t textureFormatArgument(Context3DObject& context, String* format) {
    return static_cast<uint32_t>(lumio::native::checkEnumValue(context.scriptToplevel(),
                                                               lumio::context3dnames::kTextureFormats,
                                                               "textureFormat", format));
}

// The checks a 2D or cube texture shares after its format: sizes, block size, profile, streaming.
Stage3DTextureRequest checkMippedTexture(Context3DObject& context, int32_t width, int32_t height, uint32_t format,
                                  bool optimizeForRenderToTexture, int32_t streamingLevels, bool cube) {
    // The order of the checks decides which error a script sees when several arguments are wrong:
    // 300 by 0 raises TextureSizeZero, not TextureSizeNotPower. A raise does not return, so each
    // check may rely on those above it.
    lumio::ToplevelStage3DErrors errors(context.scriptToplevel());
    const lumio::Context3DCore& core = context.context3DCore();
    // Must come before the casts to unsigned, where -1 would turn into 4294967295.
    if (width < 1 || height < 1)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureSizeZero);
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    // Each side is tested alone, so 512 by 4 passes and 300 by 256 does not.
    if (!std::has_single_bit(w) || !std::has_single_bit(h)) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureSizeNotPower);
    }
    // Testing the width is enough, because the cube native passes its one size as both width and
    // height.
    if (cube && width > kCubeTextureLargestSize)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CubemapTextureTooBig);
    const int32_t largest = core.maxTextureSize();
    if (width > largest || height > largest) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureTooBigMax,
                     {std::to_string(largest)});
    }
    const lumio::TextureFormatInfo& info = lumio::textureFormatInfo(format);
    // Applies only with readModeCheck on. With a block size of 4, for example, 2 by 8 is refused
    // and 4 by 8 passes.
    if (core.behaviour().readModeCheck && (w < info.blockSize || h < info.blockSize)) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CompressedTextureSizeToo);
    }
    if (core.profile() < info.minProfile)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::SelectedTextureFormatNot);
    // Caught before the cast below, which would make -1 a huge count and raise
    // StreamingLevelsTooLarge instead.
    if (streamingLevels < 0) errors.raise(Stage3DErrorTarget::ErrorClass::Error, ErrorId::InvalidParameter);
    // For powers of two, the bit width of w | h is the mip level count of the larger side. With
    // 256 by 64 the value is 320, whose bit width is 9, so 0 to 8 streaming levels pass and 9 is
    // refused.
    if (static_cast<uint32_t>(streamingLevels) >= static_cast<uint32_t>(std::bit_width(w | h))) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::StreamingLevelsTooLarge);
    }
    // The render target wish is dropped without an error when the texture streams or the format
    // cannot be rendered to.
    const bool renderTarget = optimizeForRenderToTexture && streamingLevels == 0 && info.renderable;
    return {w, h, format, renderTarget, static_cast<uint32_t>(streamingLevels)};
}

// Books the bytes under the kind (and the compressed counter the format belongs to); 3691 past the limit.
void bookTextureBytes(Context3DObject& context, ResourceKind kind, uint32_t format, uint64_t bytes) {
    lumio::Context3DCore& core = context.context3DCore();
    // A refused reservation leaves the compressed counters untouched, so there is nothing to undo
    // before the raise.
    if (!core.reserveResource(kind, bytes)) {
        lumio::ToplevelStage3DErrors(context.scriptToplevel())
            .raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::ResourceLimitResourceType);
    }
    // A negative sub-kind means that no compressed counter applies to this kind and format.
    const int32_t subKind = lumio::Context3DCore::compressedSubKind(kind, format);
    if (subKind >= 0) core.bookCompressed(static_cast<uint32_t>(subKind), bytes);
}

// Reverses bookTextureBytes, so kind, format and bytes must be the same values that were booked,
// or the counters drift.
void unbookTextureBytes(Context3DObject& context, ResourceKind kind, uint32_t format, uint64_t bytes) {
    lumio::Context3DCore& core = context.context3DCore();
    core.releaseResourceBooking(kind, bytes);
    const int32_t subKind = lumio::Context3DCore::compressedSubKind(kind, format);
    if (subKind >= 0) core.unbookCompressed(static_cast<uint32_t>(subKind), bytes);
}

// The script object over the back end's texture, which takes over the booking; 3684 when the back
// end could not make a texture the device can hold.
template <typename Object, typename Resource>
Atom wrapStage3DTexture(Context3DObject& context, lumio::ApiClass type, Resource* resource, ResourceKind kind,
                        uint32_t format, uint64_t bytes) {
    // With no resource to carry the booking, it has to be given back by hand.
    if (resource == nullptr) {
        unbookTextureBytes(context, kind, format, bytes);
    } else {
        // From here the resource carries the booking, which is why the release below is not paired
        // with unbookTextureBytes.
        resource->setBooking(bytes);
        if (resource->fitsDevice()) {
            Object* texture = Object::create(context.scriptToplevel(), type, resource);
            // Without its context the texture could not be listed, and its asynchronous uploads
            // would never be reported.
            texture->setOwningContext(&context);
            return texture->toAtom();
        }
        // No script object has been made for this texture, so the reference from the back end is
        // given up here.
        resource->releaseReference();
    }
    lumio::ToplevelStage3DErrors(context.scriptToplevel())
        .raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::TextureCreationFailedInternal);
}

}  // namespace

Atom Context3D_createTexture(MethodEnv* /*env*/, Context3DObject* self, int32_t width, int32_t height, String* format,
                             bool optimizeForRenderToTexture, int32_t streamingLevels) {
    self->checkNotDisposed(self->scriptToplevel());
    const uint32_t code = textureFormatArgument(*self, format);
    const Stage3DTextureRequest request =
        checkMippedTexture(*self, width, height, code, optimizeForRenderToTexture, streamingLevels, false);
    const uint64_t bytes = lumio::Context3DCore::textureBytes(request.width, request.height, code, false);
    // Booking comes before creation, so a call past the limit raises without the back end making
    // anything.
    bookTextureBytes(*self, ResourceKind::Texture, code, bytes);
    // Takes the render target flag from the request, not from the parameter, so that the checks'
    // decision holds.
    lumio::TextureResource* resource = self->context3DCore().createTextureBackend(
        request.width, request.height, code, request.optimizeForRenderToTexture, request.streamingLevels);
    return wrapStage3DTexture<Texture3DObject>(*self, lumio::ApiClass::Texture, resource, ResourceKind::Texture, code,
                                               bytes);
}

Atom Context3D_createCubeTexture(MethodEnv* /*env*/, Context3DObject* self, int32_t size, String* format,
                                 bool optimizeForRenderToTexture, int32_t streamingLevels) {
    self->checkNotDisposed(self->scriptToplevel());
    const uint32_t code = textureFormatArgument(*self, format);
    const Stage3DTextureRequest request =
        checkMippedTexture(*self, size, size, code, optimizeForRenderToTexture, streamingLevels, true);
    // Six faces of equal size: if one takes 1000 bytes, 6000 are booked.
    const uint64_t bytes = 6 * lumio::Context3DCore::textureBytes(request.width, request.width, code, false);
    bookTextureBytes(*self, ResourceKind::CubeTexture, code, bytes);
    lumio::CubeTextureResource* resource = self->context3DCore().createCubeTextureBackend(
        request.width, code, request.optimizeForRenderToTexture, request.streamingLevels);
    return wrapStage3DTexture<TextureCube3DObject>(*self, lumio::ApiClass::CubeTexture, resource,
                                                   ResourceKind::CubeTexture, code, bytes);
}

// Has its own checks because a rectangle texture need not have power-of-two sides and takes no
// streaming levels: 300 by 200 passes here but fails in checkMippedTexture.
Atom Context3D_createRectangleTexture(MethodEnv* /*env*/, Context3DObject* self, int32_t width, int32_t height,
                                      String* format, bool optimizeForRenderToTexture) {
    Toplevel& toplevel = self->scriptToplevel();
    lumio::ToplevelStage3DErrors errors(toplevel);
    self->checkNotDisposed(toplevel);
    const uint32_t code = textureFormatArgument(*self, format);
    if (width <= 0 || height <= 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureSizeZero);
    const lumio::Context3DCore& core = self->context3DCore();
    if (core.profile() == lumio::context3d::kProfileBaselineConstrained) {
        const Stage3DObject* owner = self->stage3D();
        // A context without a Stage3D counts as version 33 and so gets the second error. Version
        // 29 gets the first, version 30 the second.
        const int32_t contentVersion = owner != nullptr ? owner->versions().contentVersion : 33;
        errors.raise(Stage3DErrorTarget::ErrorClass::Error,
                     contentVersion < 30 ? PlayerError::CallRequiresContext3DCreatedBaseline
                                         : PlayerError::CallRequiresContext3DCreatedBaselineProfile);
    }
    const lumio::TextureFormatInfo& info = lumio::textureFormatInfo(code);
    if (core.profile() < info.minProfile)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::SelectedTextureFormatNot);
    // A format that cannot be rendered to is refused outright here, whether or not the script
    // asked for a render target.
    if (!info.renderable)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::TextureFormatNotSupported);
    const int32_t largest = core.maxTextureSize();
    if (width > largest || height > largest) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::RectangleTextureTooBigMax,
                     {std::to_string(largest)});
    }
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    const uint64_t bytes = lumio::Context3DCore::textureBytes(w, h, code, true);
    bookTextureBytes(*self, ResourceKind::RectangleTexture, code, bytes);
    // The flag goes through unchanged, since the format is known to be renderable by now.
    lumio::RectangleTextureResource* resource =
        self->context3DCore().createRectangleTextureBackend(w, h, code, optimizeForRenderToTexture);
    return wrapStage3DTexture<TextureRectangle3DObject>(*self, lumio::ApiClass::RectangleTexture, resource,
                                                        ResourceKind::RectangleTexture, code, bytes);
}

// A video texture books one byte; its first rendering state is announced at the next frame step.
Atom Context3D_createVideoTexture(MethodEnv* /*env*/, Context3DObject* self) {
    self->checkNotDisposed(self->scriptToplevel());
    // The script names no format, so one fixed code serves both the booking and its undoing in
    // wrapStage3DTexture.
    constexpr uint32_t kVideoFormat = 1;
    bookTextureBytes(*self, ResourceKind::VideoTexture, kVideoFormat, 1);
    lumio::VideoTextureResource* resource = self->context3DCore().createVideoTextureBackend();
    const Atom texture = wrapStage3DTexture<TextureVideo3DObject>(*self, lumio::ApiClass::VideoTexture, resource,
                                                                  ResourceKind::VideoTexture, kVideoFormat, 1);
    // A failed creation has already raised, so the atom holds the new TextureVideo3DObject and the
    // unchecked cast fits. Its owning context is set by this point too.
    static_cast<TextureVideo3DObject*>(atomObject(texture))->announce();
    return texture;
}

}  // namespace vexcore
