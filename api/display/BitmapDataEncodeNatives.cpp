// lumio.display::BitmapData/encode: a rectangle of the bitmap as PNG, JPEG or JPEG XR, chosen by the
// class of the options object, written into a ByteArray at its position. The image is made in memory
// first and written only when the encoder succeeded, so a failed encode leaves the ByteArray as it was.
#include <cstring>
#include <vector>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/JpegEncoder.h"
#include "render/bitmap/JpegXrEncoder.h"
#include "render/bitmap/MemoryPngSink.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/PngWriter.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::SRECT;

// An option's slot by its public name.
Atom optionValue(MethodEnv* env, ScriptObject* options, const char* name) {
    Toplevel& toplevel = *env->toplevel();
    const Multiname slot = toplevel.publicName(env->core()->internConstantStringLatin1(name));
    return toplevel.getproperty(options->toAtom(), &slot, toplevel.toVTable(options->toAtom()));
}

uint32_t optionUint(MethodEnv* env, ScriptObject* options, const char* name) {
    return env->core()->toUInt32(optionValue(env, options, name));
}

bool isOptions(lumio::PlayerVmCore& core, ScriptObject* object, lumio::ApiClass apiClass) {
    ClassClosure* options = core.apiClasses().get(apiClass);
    return options != nullptr && object->traits()->isSubtypeOf(options->instanceTraits());
}

// The JPEG XR colour format code of a colour space name; 0 for none of the four.
int32_t colorFormatOf(String* colorSpace) {
    const StringUtf8Buffer text(colorSpace);
    const std::string_view name(text.data(), static_cast<std::size_t>(text.length()));
    if (name == "4:2:0") return 1;
    if (name == "4:2:2") return 2;
    if (name == "4:4:4" || name == "auto") return 3;
    return 0;
}

// Runs the encoder the options choose; false when it failed.
bool encodeWith(MethodEnv* env, ScriptObject* options, lumio::BitmapSurface& surface, const SRECT& clip,
                std::vector<uint8_t>& out) {
    Toplevel& toplevel = *env->toplevel();
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    if (isOptions(core, options, lumio::ApiClass::PNGEncoderOptions)) {
        lumio::MemoryPngSink sink;
        const bool fast = optionValue(env, options, "fastCompression") == kTrueAtom;
        if (!lumio::encodePng(surface, clip, sink, fast)) return false;
        out = std::move(sink.bytes());
        return true;
    }
    if (isOptions(core, options, lumio::ApiClass::JPEGEncoderOptions)) {
        const uint32_t quality = optionUint(env, options, "quality");
        if (quality > 100) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
        return lumio::encodeJpeg(surface, clip, static_cast<int32_t>(quality), out);
    }
    if (isOptions(core, options, lumio::ApiClass::JPEGXREncoderOptions)) {
        const uint32_t quantization = optionUint(env, options, "quantization");
        if (quantization > 100) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
        const Atom colorSpace = optionValue(env, options, "colorSpace");
        String* name = isStringAtom(colorSpace) ? atomString(colorSpace) : nullptr;
        lumio::native::checkNull(toplevel, name, "colorspace");
        const int32_t colorFormat = colorFormatOf(name);
        if (colorFormat == 0) toplevel.throwArgumentError(ErrorId::InvalidParameter);
        const uint32_t trimFlexBits = optionUint(env, options, "trimFlexBits");
        if (trimFlexBits > 255) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
        return lumio::encodeJpegXr(surface, clip, static_cast<int32_t>(quantization), colorFormat,
                                   static_cast<int32_t>(trimFlexBits), out);
    }
    toplevel.throwArgumentError(ErrorId::InvalidParameter);
}

}  // namespace

Atom BitmapData_encode(MethodEnv* env, BitmapDataObject* self, Atom rect, Atom compressor, Atom byteArray) {
    Toplevel& toplevel = *env->toplevel();
    lumio::NativeBitmapData& bitmap = self->checkValid(toplevel, true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rectangle");
    // null, undefined, false and 0 count as no compressor; other values that are no options object are
    // refused with the other classes below.
    const bool noCompressor = isNullAtom(compressor) || compressor == kUndefinedAtom || compressor == kFalseAtom ||
                              compressor == integerAtom(0);
    if (noCompressor) toplevel.throwTypeErrorNullParameter("compressor");
    const SRECT clip = lumio::clipToBitmap(area, bitmap.width(), bitmap.height());
    if (lumio::pixelCount(clip) == 0) toplevel.throwArgumentError(ErrorId::IndexOutOfBounds);
    ByteArrayObject* target = ByteArrayObject::fromAtom(byteArray);
    if (target == nullptr) target = ByteArrayClass::newByteArray(toplevel);
    if (target->array().isShareable()) toplevel.throwArgumentError(ErrorId::SharedByteArrayNotAccepted);
    if (!isObjectAtom(compressor)) toplevel.throwArgumentError(ErrorId::InvalidParameter);
    std::vector<uint8_t> image;
    if (!encodeWith(env, atomObject(compressor), *bitmap.surface(), clip, image)) {
        toplevel.throwError(lumio::playerError(lumio::PlayerError::RequestedOperationFailedComplete));
    }
    target->array().write(image.data(), static_cast<uint32_t>(image.size()));
    return target->toAtom();
}

}  // namespace vexcore
