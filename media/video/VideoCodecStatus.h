#pragma once

#include <cstdint>

namespace lumio {

// The status codes the software video codecs answer with; 0 is success. The numbers are part of the
// contract with the codec wrappers, which compare them (a size change is re-created, not reported).
enum class VideoCodecStatus : int32_t {
    kOk = 0,
    kOutOfRoom = 2,         // the bit writer's buffer is full
    kDataEnded = 4,         // the picture's data ended before the picture did
    kHeaderRejected = 5,    // VP6: the probed frame header was refused
    kConversionFailed = 6,  // VP6: the picture could not be converted into the image
    kImageFormatRefused = 6,  // encoder: an image format other than 24-bit or 32-bit pixels
    kDecodeFailed = 7,      // VP6: the frame did not decode, or the picture is smaller than asked
    kInvalidData = 12,      // no start code, a bad version or size, an impossible code, no tables
    kAlphaSizeMismatch = 12,  // VP6: the alpha instance's picture has another size
    kValueNotCoded = 13,    // a value outside a code table was to be written
    kUnknownOption = 16,    // an option id the codec does not know
    kBadParameterRecord = 16,  // encoder: a parameter record of another size
    kSizeChanged = 30,      // the picture's size differs from the decoder's
    kBadQuantiser = 44,     // a quantiser outside 1..31 or a macroblock type above 4
    kBadQuantiserChange = 47,  // encoder: a quantiser change outside -2..2
    kVectorOutOfRange = 48, // a motion vector difference that no code can carry
    kNoDecoder = 49,        // the instance has no decoder
    kUnsupportedImage = 50, // an image format the conversion cannot write
};

}  // namespace lumio
