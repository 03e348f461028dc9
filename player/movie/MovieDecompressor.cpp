#include "player/movie/MovieDecompressor.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace lumio {

namespace {

// Both libraries count lengths in their own types; one step never hands them more than this.
constexpr int64_t kMaxStepBytes = int64_t{1} << 30;
// The largest dictionary a compressed movie may use (what the strongest encoder settings write, with room).
constexpr uint32_t kMaxLzmaDictionaryBytes = uint32_t{256} << 20;

class ZlibDecompressor final : public MovieDecompressor {
public:
    explicit ZlibDecompressor(int64_t outputSize) : MovieDecompressor(Method::Zlib, outputSize) {
        std::memset(&stream_, 0, sizeof stream_);
        ready_ = inflateInit2(&stream_, 15) == Z_OK;
    }
    ~ZlibDecompressor() override {
        if (ready_) inflateEnd(&stream_);
    }

    Step step(const uint8_t* input, int64_t inLength, uint8_t* output, int64_t room) override {
        Step result;
        // Data after the end of the stream is dropped.
        if (finished_) {
            result.ok = true;
            result.consumed = inLength;
            return result;
        }
        // Input left over by the previous step means it had no room: the data exceeds the declared length.
        if (!ready_ || leftoverInput_) return result;
        while (inLength > 0) {
            const int64_t take = std::min(inLength, kMaxStepBytes);
            const int64_t space = std::min(room, kMaxStepBytes);
            stream_.next_in = const_cast<Bytef*>(input);
            stream_.avail_in = static_cast<uInt>(take);
            stream_.next_out = output;
            stream_.avail_out = static_cast<uInt>(space);
            const int status = inflate(&stream_, Z_NO_FLUSH);
            const int64_t used = take - stream_.avail_in;
            const int64_t written = space - stream_.avail_out;
            input += used;
            inLength -= used;
            output += written;
            room -= written;
            result.consumed += used;
            result.produced += written;
            producedTotal_ += written;
            if (status == Z_STREAM_END) {
                finished_ = true;
                // A stream that ends before the declared length is damaged.
                result.ok = producedTotal_ == outputSize_;
                return result;
            }
            if (status == Z_BUF_ERROR && room == 0) {
                leftoverInput_ = true;
                break;
            }
            if (status != Z_OK) return result;
            if (used == 0 && written == 0) break;
        }
        if (inLength > 0) leftoverInput_ = true;
        result.ok = true;
        return result;
    }

private:
    z_stream stream_;
    bool ready_ = false;
    bool leftoverInput_ = false;
};

class LzmaDecompressor final : public MovieDecompressor {
public:
    explicit LzmaDecompressor(int64_t outputSize) : MovieDecompressor(Method::Lzma, outputSize) {}
    ~LzmaDecompressor() override {
        if (started_) lzma_end(&stream_);
    }

    Step step(const uint8_t* input, int64_t inLength, uint8_t* output, int64_t room) override {
        Step result;
        // The 9-byte header may arrive over several chunks.
        while (headerCollected_ < kLzmaHeaderSize && inLength > 0) {
            header_[headerCollected_++] = *input++;
            --inLength;
            ++result.consumed;
        }
        if (headerCollected_ < kLzmaHeaderSize) {
            result.ok = true;
            return result;
        }
        if (!started_ && !start()) return result;
        if (finished_) {
            result.ok = true;
            result.consumed += inLength;
            return result;
        }
        // The compressed length bounds the input; input past it is not part of the stream.
        if (compressedConsumed_ >= compressedLength_) return result;
        inLength = std::min(inLength, compressedLength_ - compressedConsumed_);
        while (inLength > 0) {
            const int64_t take = std::min(inLength, kMaxStepBytes);
            // With the last compressed byte in hand the decoder is told to finish, so it ends the stream
            // without waiting for input that will not come.
            const bool last = compressedConsumed_ + take == compressedLength_;
            stream_.next_in = input;
            stream_.avail_in = static_cast<size_t>(take);
            // With the output full, the decoder still has to read the end mark: it decodes into scratch
            // room, and anything written there is data beyond the declared length.
            uint8_t scratch[32];
            const bool full = room == 0;
            stream_.next_out = full ? scratch : output;
            stream_.avail_out = full ? sizeof scratch : static_cast<size_t>(room);
            const lzma_ret status = lzma_code(&stream_, last ? LZMA_FINISH : LZMA_RUN);
            if (full && stream_.avail_out != sizeof scratch) return result;
            const int64_t used = take - static_cast<int64_t>(stream_.avail_in);
            const int64_t written = full ? 0 : room - static_cast<int64_t>(stream_.avail_out);
            input += used;
            inLength -= used;
            output += written;
            room -= written;
            compressedConsumed_ += used;
            result.consumed += used;
            result.produced += written;
            producedTotal_ += written;
            if (status == LZMA_STREAM_END) {
                finished_ = true;
                result.ok = producedTotal_ == outputSize_;
                return result;
            }
            // A stream written without an end mark ends with its last byte, every declared byte out (the
            // decoder may answer that with an error, as it cannot tell the stream is complete).
            if (last && inLength == 0 && producedTotal_ == outputSize_) {
                finished_ = true;
                result.ok = true;
                return result;
            }
            if (status != LZMA_OK) return result;
            // No progress: the output has no room for what the stream still holds.
            if (used == 0 && written == 0) return result;
        }
        result.ok = true;
        return result;
    }

private:
    bool start() {
        compressedLength_ = int64_t{header_[0]} | int64_t{header_[1]} << 8 | int64_t{header_[2]} << 16 |
                            int64_t{header_[3]} << 24;
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_properties_decode(&filters[0], nullptr, header_ + 4, 5) != LZMA_OK) return false;
        // The decoder allocates the whole dictionary the header asks for. Back references never reach
        // before the output's start, so a dictionary larger than the output is cut to it; a header can
        // then ask for gigabytes only with an output that large, which is refused past the cap.
        auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
        options->dict_size = static_cast<uint32_t>(std::min<int64_t>(
            options->dict_size, std::max<int64_t>(LZMA_DICT_SIZE_MIN, outputSize_)));
        if (options->dict_size > kMaxLzmaDictionaryBytes) {
            free(filters[0].options);
            return false;
        }
        const lzma_ret status = lzma_raw_decoder(&stream_, filters);
        free(filters[0].options);
        started_ = status == LZMA_OK;
        return started_;
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
    uint8_t header_[kLzmaHeaderSize] = {};
    int headerCollected_ = 0;
    int64_t compressedLength_ = 0;
    int64_t compressedConsumed_ = 0;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<MovieDecompressor> MovieDecompressor::create(Method method, int64_t outputSize) {
    if (method == Method::Zlib) return std::make_unique<ZlibDecompressor>(outputSize);
    return std::make_unique<LzmaDecompressor>(outputSize);
}

}  // namespace lumio
