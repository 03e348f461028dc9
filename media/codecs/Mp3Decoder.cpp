/*
 * Drives libmad over input that arrives in pieces. feed points the library at the bytes, decode
 * takes one frame from them, and when the input runs short keepTail saves the unread end and
 * detaches the library from the block. The next feed joins that tail to its bytes, or finishInput
 * pads it at the end of the sound. While a tail waits, carryLen_ equals carryUsed_; once the
 * library reads from the carry, carryLen_ is zero.
 */
#include "media/codecs/Mp3Decoder.h"

#include <algorithm>
#include <cstring>

namespace lumio::media {

Mp3Decoder::Mp3Decoder() { reset(); }

Mp3Decoder::~Mp3Decoder() {
    if (initialised_) finish();
}

void Mp3Decoder::reset() {
    // Frees what the library allocated before the init calls overwrite its pointers.
    if (initialised_) finish();
    mad_stream_init(&stream_);
    mad_frame_init(&frame_);
    mad_synth_init(&synth_);
    hasInput_ = false;
    pcmPos_ = pcmLen_ = carryLen_ = 0;
    carryBuf_.reset();
    carryCap_ = carryUsed_ = 0;
    guardSupplied_ = false;
    initialised_ = true;
}

void Mp3Decoder::finish() {
    if (!initialised_) return;
    mad_synth_finish(&synth_);
    mad_frame_finish(&frame_);
    mad_stream_finish(&stream_);
    carryBuf_.reset();
    carryCap_ = carryUsed_ = carryLen_ = 0;
    initialised_ = false;
}

int32_t Mp3Decoder::feed(int32_t length, const uint8_t* bytes) {
    if (length <= 0) {
        // An empty feed also discards a waiting tail.
        carryLen_ = 0;
        return 0;
    }
    if (carryLen_ == 0) {
        // Read in place.
        mad_stream_buffer(&stream_, bytes, static_cast<unsigned long>(length));
        carryUsed_ = 0;
    } else {
        // Complete the cut-off frame in the carry and go on reading there.
        const int32_t needed = carryLen_ + length;
        // The carry may be replaced here because keepTail left the library pointing at no buffer.
        if (carryCap_ < needed) {
            auto grown = std::make_unique<uint8_t[]>(static_cast<size_t>(needed));
            std::memcpy(grown.get(), carryBuf_.get(), static_cast<size_t>(carryUsed_));
            carryBuf_ = std::move(grown);
            carryCap_ = needed;
        }
        std::memcpy(carryBuf_.get() + carryUsed_, bytes, static_cast<size_t>(length));
        carryUsed_ += length;
        mad_stream_buffer(&stream_, carryBuf_.get(), static_cast<unsigned long>(carryUsed_));
    }
    guardSupplied_ = false;
    hasInput_ = true;
    carryLen_ = 0;
    return length;
}

bool Mp3Decoder::finishInput() {
    // After the padded frame, keepTail puts the leftover guard bytes in the carry as a tail. The
    // flag stops them from being padded again and again.
    if (guardSupplied_ || carryLen_ <= 0) return false;
    // The library decodes a frame only when MAD_BUFFER_GUARD more bytes follow it: zeros stand in
    // for the frame that never comes.
    const int32_t needed = carryLen_ + MAD_BUFFER_GUARD;
    if (carryCap_ < needed) {
        auto grown = std::make_unique<uint8_t[]>(static_cast<size_t>(needed));
        std::memcpy(grown.get(), carryBuf_.get(), static_cast<size_t>(carryLen_));
        carryBuf_ = std::move(grown);
        carryCap_ = needed;
    }
    std::memset(carryBuf_.get() + carryLen_, 0, MAD_BUFFER_GUARD);
    carryUsed_ = needed;
    mad_stream_buffer(&stream_, carryBuf_.get(), static_cast<unsigned long>(carryUsed_));
    guardSupplied_ = true;
    hasInput_ = true;
    carryLen_ = 0;
    return true;
}

void Mp3Decoder::keepTail() {
    // next_frame marks where reading would resume, so whole frames already decoded are not kept.
    const uint8_t* start = stream_.next_frame != nullptr ? stream_.next_frame : stream_.this_frame;
    carryLen_ = start != nullptr ? static_cast<int32_t>(stream_.bufend - start) : 0;
    if (carryLen_ > 0) {
        if (carryCap_ < carryLen_) {
            // The tail may lie in the carry itself: copy it out before the old buffer goes.
            auto grown = std::make_unique<uint8_t[]>(static_cast<size_t>(carryLen_));
            std::memcpy(grown.get(), start, static_cast<size_t>(carryLen_));
            carryBuf_ = std::move(grown);
            carryCap_ = carryLen_;
        } else {
            // Source and target can overlap when the library was reading from the carry, hence
            // memmove.
            std::memmove(carryBuf_.get(), start, static_cast<size_t>(carryLen_));
        }
        carryUsed_ = carryLen_;
    }
    // Must follow the copy, since it clears the pointers that locate the tail. The caller's block
    // is no longer referenced afterwards.
    mad_stream_buffer(&stream_, nullptr, 0);
    hasInput_ = false;
}

int16_t Mp3Decoder::toPcm16(mad_fixed_t sample) {
    constexpr int64_t kLimit = (int64_t{1} << 28) - 1;
    // 4096 is half of the 8192 that the shift divides by. A sample of 0.5 (1 << 27) gives 16384,
    // and 1.0 is clamped to 32767. The sum is taken in 64 bits so that extreme samples cannot
    // overflow it.
    const int64_t rounded = std::clamp<int64_t>(int64_t{sample} + 4096, -kLimit, kLimit);
    return static_cast<int16_t>(rounded >> 13);
}

Mp3Status Mp3Decoder::decode(int16_t* output, int32_t capacity, int32_t& produced, int32_t& rate, int32_t& channels) {
    produced = 0;
    if (!initialised_) return Mp3Status::fatal;
    if (!hasInput_) return Mp3Status::needsInput;

    // The next frame header.
    if (mad_header_decode(&frame_.header, &stream_) == -1) {
        if (stream_.error == MAD_ERROR_BUFLEN) {
            keepTail();
            return Mp3Status::needsInput;
        }
        if (stream_.error == MAD_ERROR_BUFPTR) {
            hasInput_ = false;
            return Mp3Status::needsInput;
        }
        // A bad header field where a sync word seemed to stand is junk like any other: the library
        // goes on one byte later, so the search continues instead of giving the stream up.
        if (MAD_RECOVERABLE(stream_.error)) return Mp3Status::lostSync;
        return Mp3Status::fatal;
    }
    rate = static_cast<int32_t>(frame_.header.samplerate);
    channels = frame_.header.mode == MAD_MODE_SINGLE_CHANNEL ? 1 : 2;

    // The audio data; a recoverable error (CRC, bit reservoir) still synthesizes what the frame holds.
    if (mad_frame_decode(&frame_, &stream_) == -1 && !MAD_RECOVERABLE(stream_.error)) {
        // produced stays 0, so the silence written here does not count as output.
        std::memset(output, 0, static_cast<size_t>(capacity));
        // Move past the frame, or the next call would meet it again.
        if (stream_.this_frame != nullptr && stream_.this_frame < stream_.bufend) stream_.next_frame = stream_.this_frame + 1;
        return Mp3Status::frameDone;
    }
    mad_synth_frame(&synth_, &frame_);
    pcmLen_ = synth_.pcm.length;
    pcmPos_ = 0;
    if (pcmLen_ == 0) return Mp3Status::noSamples;

    const int32_t outChannels = synth_.pcm.channels >= 2 ? 2 : 1;
    const int32_t frameBytes = 2 * outChannels;
    // A capacity of 4608 bytes holds 4608 / 4 = 1152 stereo frames, the largest a frame yields.
    const int32_t frames = std::min(pcmLen_, capacity / frameBytes);
    for (int32_t i = 0; i < frames; ++i) {
        output[i * outChannels] = toPcm16(synth_.pcm.samples[0][i]);
        if (outChannels == 2) output[i * 2 + 1] = toPcm16(synth_.pcm.samples[1][i]);
    }
    produced = frames * frameBytes;
    pcmPos_ = frames;
    if (pcmPos_ >= pcmLen_) pcmPos_ = pcmLen_ = 0;
    return Mp3Status::frameDone;
}

void Mp3Decoder::rebase(const uint8_t* oldData, int32_t oldLength, const uint8_t* newData) {
    // Input held in the carry does not move with the sound's block, so its pointers stay.
    if (!usesBuffer(oldData, oldLength)) return;
    // One distance serves all the pointers, as the bytes keep their places within the block. Null
    // pointers stay null.
    const ptrdiff_t distance = newData - oldData;
    auto moved = [&](const unsigned char* pointer) { return pointer != nullptr ? pointer + distance : nullptr; };
    stream_.buffer = moved(stream_.buffer);
    stream_.bufend = moved(stream_.bufend);
    stream_.this_frame = moved(stream_.this_frame);
    stream_.next_frame = moved(stream_.next_frame);
    stream_.ptr.byte = moved(stream_.ptr.byte);
    stream_.anc_ptr.byte = moved(stream_.anc_ptr.byte);
}

bool Mp3Decoder::usesBuffer(const uint8_t* data, int32_t length) const {
    if (stream_.buffer == nullptr || data == nullptr) return false;
    // bufend is one past the last byte, so it may equal the end of the block.
    return stream_.buffer >= data && stream_.bufend <= data + length;
}

}  // namespace lumio::media
