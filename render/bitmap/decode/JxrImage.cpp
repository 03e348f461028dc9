#include "render/bitmap/decode/JxrImage.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/FatalDecodeRequests.h"
#include "render/bitmap/decode/JxrContainer.h"

namespace lumio {

namespace {

// The messages between JxrImage and the JPEG XR decode process, each tagged so that a stray message is
// refused. A request carries the input's memory file, and a decode request also the pixel memory.
constexpr uint32_t kJxrHeaderTag = 0x4a584801;
constexpr uint32_t kJxrDecodeTag = 0x4a584802;
constexpr uint32_t kJxrAnswerTag = 0x4a584803;
constexpr uint32_t kJxrSamplesTag = 0x4a584804;
// Opens the image and, when its macroblock rows fit the pixel memory, decodes it there too: one
// exchange for a whole decode.
constexpr uint32_t kJxrOpenAndDecodeTag = 0x4a584805;

}  // namespace

// The decode process's answer to every request, tagged so that a stray message is refused.
struct JxrAnswerMessage {
    uint32_t tag = kJxrAnswerTag;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t alpha = 0;
    uint8_t separateAlpha = 0;
    // A samples request's: the pixel format's last identifier byte (-1 outside the family) and the
    // bytes of a pixel; a samples or open-and-decode request's: whether the image decoded.
    int16_t pixelFormat = -1;
    uint8_t bytesPerPixel = 0;
    uint8_t decoded = 0;
    // The process has leaked past its allowance and exits after this answer.
    uint8_t retiring = 0;
    // jxrlib did not open the image (or its pixel format is not one we convert): the request fails, and
    // the process serves on unless it also says it is retiring.
    uint8_t refused = 0;
};

namespace {

struct JxrRequestMessage {
    uint32_t tag = 0;
    uint32_t inputLength = 0;
    int32_t rowWords = 0;  // the pixel rows of a decode request, in words (samples: in pixels)
    int32_t rows = 0;
    uint64_t pixelMemoryBytes = 0;  // the size of the pixel memory, at least rowWords x rows words
    // 1: the input's bytes follow the message on the channel (the only descriptor is then the pixel
    // memory's); 0: the input comes as the first descriptor, a sealed memory file.
    uint32_t inputInline = 0;
};

// The largest input a samples request sends inline. A memory file for each request (made, written,
// sealed, mapped by the child and torn down) cost more than the decode of a small image: a fifth of
// the parent's time in zud_reader_fuzz, whose images are a few kilobytes each. The child receives an
// inline input into memory of its own, which no one else reads.
constexpr uint32_t kJxrInlineInputBytes = 64 << 10;

// Limits on the process's answers: the header is quick; a decode gets a second per million pixels on
// top of a margin for a loaded machine.
constexpr int32_t kJxrHeaderTimeLimitMs = 5000;
constexpr int32_t kJxrDecodeMarginMs = 10000;
// The pixel memory a decode request may ask for: a side of at most 2^15 rounded to whole macroblocks.
constexpr int32_t kJxrLargestSide = 1 << 15;
// A process serves on after an image jxrlib refused or stopped decoding with an error: those are the
// library's own error returns, after which everything it made for the image is released with the codec
// (it keeps nothing from one image to the next, and the pixel memory is cleared before every decode).
// What those error paths leak stays in the process, which retires once its heap has grown this much
// over its start. A crash, a hang or a malformed answer still ends the process. The request count is
// a backstop: each new process is a fork of the player and costs it copy-on-write faults, so it is far off.
constexpr size_t kJxrLeakAllowanceBytes = size_t{32} << 20;
constexpr int32_t kJxrRequestsPerProcess = 1024;

size_t jxrPixelBytes(int32_t rowWords, int32_t rows) {
    return static_cast<size_t>(rowWords) * static_cast<size_t>(rows) * 4;
}

// Pixel memory kept from one decode to the next for images that fit it, one for each process of the
// pool, so that a decode pays for no fresh pages; larger images get memory of their own. A process's
// memory is used only inside an exchange on that process, which holds it alone.
constexpr size_t kJxrKeptPixelBytes = size_t{4} << 20;
// The processes decoding side by side: as many as the workers that decode one texture's images.
constexpr int32_t kJxrDecodeProcesses = 4;

struct JxrKeptPixelMemory {
    DecodeSharedMemory memory;
    const uint8_t* view = nullptr;
};

JxrKeptPixelMemory& jxrKeptPixelMemory(int32_t slot) {
    static JxrKeptPixelMemory* const kept = new JxrKeptPixelMemory[kJxrDecodeProcesses];
    return kept[slot];
}

// The pixel memory for neededBytes, inside an exchange on the process at slot: its kept memory when
// the bytes fit it, else ownMemory given room of its own. Null when no room could be had; view is the
// parent's view of it.
DecodeSharedMemory* jxrPixelMemoryFor(int32_t slot, size_t neededBytes, DecodeSharedMemory& ownMemory,
                                      const uint8_t*& view) {
    JxrKeptPixelMemory& kept = jxrKeptPixelMemory(slot);
    const bool fitsKept = neededBytes <= kJxrKeptPixelBytes;
    if (fitsKept && kept.view == nullptr) kept.view = kept.memory.holdRoomForChild(kJxrKeptPixelBytes);
    view = fitsKept ? kept.view : ownMemory.holdRoomForChild(neededBytes);
    if (view == nullptr) return nullptr;
    return fitsKept ? &kept.memory : &ownMemory;
}

// The bytes the process's heap holds, for its leak allowance.
size_t jxrProcessHeapBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// Whether the process's heap has grown past its leak allowance since its first request.
bool jxrProcessLeakedPastAllowance() {
    static const size_t atStart = jxrProcessHeapBytes();
    return jxrProcessHeapBytes() > atStart + kJxrLeakAllowanceBytes;
}

// The decode process's side of one request: open the image from the input memory and answer its
// header; for a decode request, decode it into the pixel memory first. An image jxrlib does not open,
// or whose pixels we do not convert, is answered as refused and the process serves on; a malformed
// request is a failure, after which the process is not used again.
DecodeRequestOutcome serveJxrRequest(DecodeChildSide& parent) {
    (void)jxrProcessLeakedPastAllowance();
    JxrRequestMessage request;
    int descriptors[2] = {-1, -1};
    size_t count = 0;
    const bool received = parent.receiveWithDescriptors(&request, sizeof request, descriptors, count);
    const bool inputInline = received && request.inputInline == 1;
    const int pixelDescriptor = descriptors[inputInline ? 0 : 1];
    const bool wantsSamples = request.tag == kJxrSamplesTag;
    const bool decodesAhead = request.tag == kJxrOpenAndDecodeTag;
    const bool wantsPixels = request.tag == kJxrDecodeTag || wantsSamples || decodesAhead;
    // An open-and-decode request leaves the rows to the image's header.
    const bool shapeValid = decodesAhead  ? true
                            : wantsPixels ? request.rowWords > 0 && request.rows > 0 &&
                                              request.rowWords <= kJxrLargestSide && request.rows <= kJxrLargestSide
                                        : request.tag == kJxrHeaderTag;
    // The views own whatever descriptors came, and close them on every path.
    const DecodeSharedView input(descriptors[inputInline ? 1 : 0], inputInline ? 0 : request.inputLength, false);
    const bool memoryFits = shapeValid && wantsPixels &&
                            request.pixelMemoryBytes >= (decodesAhead ? 1 : jxrPixelBytes(request.rowWords, request.rows)) &&
                            request.pixelMemoryBytes <= jxrPixelBytes(kJxrLargestSide + 16, kJxrLargestSide + 16);
    // The room a process's decodes share is mapped once in the child and kept; other room (for a large
    // image) is mapped for its request alone.
    static DecodeKeptView* const keptRoom = new DecodeKeptView;
    const bool keptSized = memoryFits && request.pixelMemoryBytes == kJxrKeptPixelBytes;
    const DecodeSharedView ownRoom(keptSized ? -1 : pixelDescriptor,
                                   memoryFits ? static_cast<size_t>(request.pixelMemoryBytes) : 0, true);
    uint8_t* const output = keptSized ? keptRoom->map(pixelDescriptor, kJxrKeptPixelBytes) : ownRoom.data();
    if (!received) return count == 0 ? DecodeRequestOutcome::ParentClosed : DecodeRequestOutcome::Failed;
    // An inline input's request carries the pixel memory alone; the first descriptor is then that
    // memory's, owned by the room, and a second one (the input view's) is refused.
    const size_t expectedCount = (wantsPixels ? 2u : 1u) - (inputInline ? 1u : 0u);
    if (!shapeValid || count != expectedCount || (wantsPixels && output == nullptr) || request.inputInline > 1) {
        return DecodeRequestOutcome::Failed;
    }
    std::vector<uint8_t> inlineInput;
    if (inputInline) {
        if (request.inputLength == 0 || request.inputLength > kJxrInlineInputBytes) return DecodeRequestOutcome::Failed;
        inlineInput.resize(request.inputLength);
        if (!parent.receive(inlineInput.data(), inlineInput.size())) return DecodeRequestOutcome::Failed;
    }
    const uint8_t* const inputBytes = inputInline ? inlineInput.data() : input.data();
    if (inputBytes == nullptr) return DecodeRequestOutcome::Failed;
    JxrCodec codec(inputBytes, static_cast<int32_t>(request.inputLength));
    JxrImageInfo info;
    JxrAnswerMessage answer;
    if (!codec.open(info)) {
        answer.refused = 1;
    } else if (wantsSamples) {
        // Samples of at most 4 bytes a pixel, in rows of rowWords pixels; an image larger than the
        // room, or one that fails inside, is answered as not decoded. Only the image's own rows are
        // cleared (the parent reads no others): the room is sized for the largest image a caller takes,
        // up to 64 MB, and clearing all of it cost more than most decodes.
        answer.pixelFormat = static_cast<int16_t>(codec.pixelFormatCode());
        const int32_t pixelBytes = codec.bytesPerPixel();
        answer.bytesPerPixel = static_cast<uint8_t>(pixelBytes);
        const bool fits = pixelBytes > 0 && pixelBytes <= 4 && info.width <= request.rowWords && info.height <= request.rows;
        const size_t rowBytes = static_cast<size_t>(request.rowWords) * static_cast<size_t>(std::max(pixelBytes, 0));
        if (fits) std::memset(output, 0, rowBytes * static_cast<size_t>(info.height));
        answer.decoded = fits && codec.decodeSamples(output, rowBytes);
    } else if (decodesAhead) {
        // Rows of whole macroblocks, as a decode request would give; an image they do not fit is
        // answered as not decoded, and the parent asks again with room of its own.
        const int32_t rowWords = jxrAllocatedSide(info.width);
        const int32_t rows = jxrAllocatedSide(info.height);
        if (jxrPixelBytes(rowWords, rows) <= request.pixelMemoryBytes) {
            std::memset(output, 0, jxrPixelBytes(rowWords, rows));
            answer.decoded = codec.decodeInto(reinterpret_cast<uint32_t*>(output), static_cast<size_t>(rowWords));
        }
    } else if (wantsPixels) {
        if (request.rowWords < info.width || request.rows < info.height) return DecodeRequestOutcome::Failed;
        // The pixel memory is kept from image to image: cleared first, so that what a damaged image
        // leaves undecoded (and the macroblock padding) is transparent black, never an earlier image.
        std::memset(output, 0, jxrPixelBytes(request.rowWords, request.rows));
        if (!codec.decodeInto(reinterpret_cast<uint32_t*>(output), static_cast<size_t>(request.rowWords))) {
            return DecodeRequestOutcome::Failed;
        }
    }
    if (answer.refused == 0) {
        answer.width = info.width;
        answer.height = info.height;
        answer.alpha = info.alpha ? 1 : 0;
        answer.separateAlpha = info.separateAlpha ? 1 : 0;
    }
    codec.release();
    answer.retiring = jxrProcessLeakedPastAllowance() ? 1 : 0;
    if (!parent.send(&answer, sizeof answer)) return DecodeRequestOutcome::Failed;
    return answer.retiring == 1 ? DecodeRequestOutcome::ServedLast : DecodeRequestOutcome::Served;
}

// Sends one request to the decode process (followed by its input's bytes when they go inline) and takes
// its answer, checked for its tag; a process that says it exits after this answer is retired.
bool jxrRequestAndAnswer(DecodeChild& child, const JxrRequestMessage& request, std::span<const int> descriptors,
                         int32_t timeLimitMs, JxrAnswerMessage& answer, std::span<const uint8_t> inlineInput = {}) {
    if (!child.sendWithDescriptors(&request, sizeof request, descriptors) ||
        (!inlineInput.empty() && !child.send(inlineInput.data(), inlineInput.size())) ||
        !child.receive(&answer, sizeof answer, timeLimitMs) || answer.tag != kJxrAnswerTag || answer.retiring > 1 ||
        answer.refused > 1) {
        return false;
    }
    if (answer.retiring == 1) child.retireAfterThisRequest();
    return true;
}

// What a request asks of its input, for the requests that ended their process: its tag and its room.
uint64_t jxrRequestKind(const JxrRequestMessage& request) {
    return uint64_t{request.tag & 0xffu} << 48 | uint64_t{static_cast<uint32_t>(request.rowWords) & 0xffffffu} << 24 |
           (static_cast<uint32_t>(request.rows) & 0xffffffu);
}

// Runs one request about input on the decode processes, unless the same request ended a process before
// (see FatalDecodeRequests); a request that ends its process now is remembered. False when it was
// refused so, or as DecodeProcessPool::run.
bool runJxrRequest(const JxrRequestMessage& request, std::span<const uint8_t> input,
                   const DecodeProcessPool::Exchange& exchange) {
    static FatalDecodeRequests* const fatal = new FatalDecodeRequests;
    const uint64_t kind = jxrRequestKind(request);
    if (fatal->ended(kind, input)) return false;
    bool endedItsProcess = false;
    const bool exchanged = jxrDecodeProcesses().run([&](DecodeChild& child, int32_t slot) {
        const bool answered = exchange(child, slot);
        endedItsProcess = !answered && child.endedUnanswered();
        return answered;
    });
    if (endedItsProcess) fatal->noteEnded(kind, input);
    return exchanged;
}

// One request about input to the decode process and its answer.
bool jxrExchange(const JxrRequestMessage& request, std::span<const uint8_t> input, std::span<const int> descriptors,
                 int32_t timeLimitMs, JxrAnswerMessage& answer) {
    return runJxrRequest(request, input, [&](DecodeChild& child, int32_t /*slot*/) {
        return jxrRequestAndAnswer(child, request, descriptors, timeLimitMs, answer);
    });
}

}  // namespace

bool decodeJxrSamples(const uint8_t* data, int32_t length, int32_t roomWidth, int32_t roomHeight, JxrSamples& out) {
    out = {};
    if (data == nullptr || length < 4 || roomWidth <= 0 || roomHeight <= 0 || roomWidth > kJxrLargestSide ||
        roomHeight > kJxrLargestSide || !jxrContainerIsSound(data, static_cast<size_t>(length))) {
        return false;
    }
    const bool inputInline = static_cast<uint32_t>(length) <= kJxrInlineInputBytes;
    DecodeSharedMemory input;
    if (!inputInline && !input.holdCopyOf(data, static_cast<size_t>(length))) return false;
    const std::span<const uint8_t> bytes(data, static_cast<size_t>(length));
    const std::span<const uint8_t> inlineInput = inputInline ? bytes : std::span<const uint8_t>();
    JxrRequestMessage request;
    request.tag = kJxrSamplesTag;
    request.inputLength = static_cast<uint32_t>(length);
    request.inputInline = inputInline ? 1 : 0;
    request.rowWords = roomWidth;
    request.rows = roomHeight;
    const int32_t timeLimitMs = kJxrDecodeMarginMs + static_cast<int32_t>(int64_t{roomWidth} * roomHeight / 1000);
    DecodeSharedMemory ownMemory;
    bool copied = false;
    // The copy out of the pixel memory happens inside the exchange, while no other decode can use the
    // process's kept memory.
    const bool exchanged = runJxrRequest(request, bytes, [&](DecodeChild& child, int32_t slot) {
        const uint8_t* decoded = nullptr;
        const DecodeSharedMemory* memory =
            jxrPixelMemoryFor(slot, jxrPixelBytes(roomWidth, roomHeight), ownMemory, decoded);
        if (memory == nullptr) return false;
        request.pixelMemoryBytes = memory->size();
        const int descriptors[2] = {input.descriptor(), memory->descriptor()};
        const std::span<const int> sent = inputInline ? std::span<const int>(descriptors).last(1) : descriptors;
        JxrAnswerMessage answer;
        if (!jxrRequestAndAnswer(child, request, sent, timeLimitMs, answer, inlineInput)) return false;
        // Nothing the process says is trusted beyond what is checked here.
        if (answer.decoded != 1 || answer.width <= 0 || answer.height <= 0 || answer.width > roomWidth ||
            answer.height > roomHeight || answer.bytesPerPixel == 0 || answer.bytesPerPixel > 4) {
            return true;
        }
        out.width = answer.width;
        out.height = answer.height;
        out.pixelFormat = answer.pixelFormat;
        out.bytesPerPixel = answer.bytesPerPixel;
        const size_t rowBytes = static_cast<size_t>(roomWidth) * answer.bytesPerPixel;
        const size_t widthBytes = static_cast<size_t>(out.width) * answer.bytesPerPixel;
        out.bytes.resize(widthBytes * static_cast<size_t>(out.height));
        for (int32_t y = 0; y < out.height; ++y) {
            std::memcpy(out.bytes.data() + widthBytes * static_cast<size_t>(y),
                        decoded + rowBytes * static_cast<size_t>(y), widthBytes);
        }
        copied = true;
        return true;
    });
    return exchanged && copied;
}

DecodeProcessPool& jxrDecodeProcesses() {
    // Never destroyed, so no decode on another thread outlives it at exit; its children end with the
    // process (their channels close, and the kernel kills them).
    static DecodeProcessPool* const pool =
        new DecodeProcessPool(serveJxrRequest, kJxrRequestsPerProcess, kJxrDecodeProcesses);
    return *pool;
}

JxrImage::JxrImage(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* client)
    : data_(data), length_(length), store_(store), client_(client) {}

bool JxrImage::readHeader(bool& hasSeparateAlpha) {
    hasSeparateAlpha = false;
    if (headerRead_) {
        hasSeparateAlpha = info_.separateAlpha;
        return true;
    }
    if (!heldForProcess()) return false;
    JxrRequestMessage request;
    request.tag = kJxrHeaderTag;
    request.inputLength = static_cast<uint32_t>(length_);
    const int descriptors[1] = {input_.descriptor()};
    JxrAnswerMessage header;
    if (!jxrExchange(request, input(), descriptors, kJxrHeaderTimeLimitMs, header) || header.refused != 0 ||
        !acceptHeader(header)) {
        return false;
    }
    hasSeparateAlpha = info_.separateAlpha;
    return true;
}

bool JxrImage::heldForProcess() {
    return data_ != nullptr && length_ >= 4 && jxrContainerIsSound(input().data(), input().size()) &&
           input_.holdCopyOf(input().data(), input().size());
}

bool JxrImage::acceptHeader(const JxrAnswerMessage& header) {
    // Nothing the process says is trusted beyond what is checked here.
    if (header.width <= 0 || header.height <= 0 || header.width > kJxrLargestSide || header.height > kJxrLargestSide ||
        header.alpha > 1 || header.separateAlpha > 1 || (header.separateAlpha == 1 && header.alpha == 0)) {
        return false;
    }
    if (client_ != nullptr && !client_->acceptsImageSize(header.width, header.height)) return false;
    info_.width = header.width;
    info_.height = header.height;
    info_.alpha = header.alpha == 1;
    info_.separateAlpha = header.separateAlpha == 1;
    headerRead_ = true;
    return true;
}

bool JxrImage::prepareStore() {
    // The macroblock-aligned allocation, the image size as the logical size.
    return store_->buffer() != nullptr ||
           store_->initializeWithLogicalSize(SBitmapFormat::Argb32, info_.width, info_.height,
                                             jxrAllocatedSide(info_.width), jxrAllocatedSide(info_.height), nullptr,
                                             false, false);
}

void JxrImage::copyIntoStore(const uint8_t* decoded) {
    const size_t rowBytes = static_cast<size_t>(jxrAllocatedSide(info_.width)) * 4;
    store_->flags.transparent = info_.alpha;
    store_->lockBits(true);
    uint8_t* pixels = store_->lockedBits();
    const size_t copyBytes = std::min(rowBytes, static_cast<size_t>(std::max(store_->rowBytes(), 0)));
    for (int32_t y = 0; pixels != nullptr && y < info_.height && y < store_->height(); ++y) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(y) * store_->rowBytes(), decoded + rowBytes * static_cast<size_t>(y),
                    copyBytes);
    }
    store_->unlockBits();
}

bool JxrImage::openAndDecode() {
    if (!heldForProcess()) return false;
    JxrRequestMessage request;
    request.tag = kJxrOpenAndDecodeTag;
    request.inputLength = static_cast<uint32_t>(length_);
    const int32_t timeLimitMs = kJxrDecodeMarginMs + static_cast<int32_t>(kJxrKeptPixelBytes / 4 / 1000);
    bool decodedHere = false;
    bool refused = false;
    const bool exchanged = runJxrRequest(request, input(), [&](DecodeChild& child, int32_t slot) {
        const uint8_t* decoded = nullptr;
        DecodeSharedMemory unused;
        const DecodeSharedMemory* memory = jxrPixelMemoryFor(slot, kJxrKeptPixelBytes, unused, decoded);
        if (memory == nullptr) return false;
        request.pixelMemoryBytes = memory->size();
        const int descriptors[2] = {input_.descriptor(), memory->descriptor()};
        JxrAnswerMessage answer;
        if (!jxrRequestAndAnswer(child, request, descriptors, timeLimitMs, answer) || answer.decoded > 1) return false;
        refused = answer.refused == 1;
        if (refused) return true;
        if (!acceptHeader(answer)) return false;
        // An image larger than the kept memory is decoded by a request of its own below; the store is
        // allocated only once the client has accepted the size.
        if (answer.decoded == 0) return true;
        if (!prepareStore()) return false;
        copyIntoStore(decoded);
        decodedHere = true;
        return true;
    });
    return exchanged && !refused && (decodedHere || decode());
}

bool JxrImage::decode() {
    if (store_ == nullptr) return false;
    if (!headerRead_) return openAndDecode();
    if (!prepareStore()) return false;
    const int32_t allocWidth = jxrAllocatedSide(info_.width);
    const int32_t allocHeight = jxrAllocatedSide(info_.height);
    const size_t neededBytes = jxrPixelBytes(allocWidth, allocHeight);
    JxrRequestMessage request;
    request.tag = kJxrDecodeTag;
    request.inputLength = static_cast<uint32_t>(length_);
    request.rowWords = allocWidth;
    request.rows = allocHeight;
    const int32_t timeLimitMs =
        kJxrDecodeMarginMs + static_cast<int32_t>(std::min<int64_t>(int64_t{allocWidth} * allocHeight / 1000, 1 << 30));
    DecodeSharedMemory ownMemory;
    // The copy into the store happens inside the exchange, while no other decode can use the process's
    // kept memory.
    return runJxrRequest(request, input(), [&](DecodeChild& child, int32_t slot) {
        const uint8_t* decoded = nullptr;
        const DecodeSharedMemory* memory = jxrPixelMemoryFor(slot, neededBytes, ownMemory, decoded);
        if (memory == nullptr) return false;
        request.pixelMemoryBytes = memory->size();
        const int descriptors[2] = {input_.descriptor(), memory->descriptor()};
        // The process's answer that it decoded, for the image whose header was read, is what counts.
        JxrAnswerMessage done;
        if (!jxrRequestAndAnswer(child, request, descriptors, timeLimitMs, done)) return false;
        // The header opened before: a refusal now is the process's own, and fails it.
        if (done.refused != 0 || done.width != info_.width || done.height != info_.height) return false;
        copyIntoStore(decoded);
        return true;
    });
}

}  // namespace lumio
