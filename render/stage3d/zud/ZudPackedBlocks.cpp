#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "render/bitmap/BandWork.h"
#include "render/stage3d/zud/ZudJxrImage.h"
#include "render/stage3d/zud/ZudLzma.h"
#include "render/stage3d/zud/ZudReader.h"

// Packed block sets: the endpoint colours of a level's blocks as JPEG XR images, the other block bits
// as LZMA streams of one element a block. The pieces are checked and decoded first (side by side on
// background workers and the caller, each image in a decode process of its own), then applied to the
// blocks in file order, so the result never depends on how many workers there were.

namespace lumio {

namespace {

// One piece of a packed block set as the file holds it.
struct ZudPackedPiece {
    ZudPiece piece = ZudPiece::DxtColourIndices;
    const uint8_t* bytes = nullptr;
    uint64_t length = 0;
    std::vector<uint8_t> elements;  // a stream's elements
    ZudJxrImage image;              // an image's samples
    bool decoded = false;           // the piece was decoded
    bool failed = false;            // the piece's decode failed
};

bool isZudPieceImage(const ZudPackedPiece& p) { return zudPieceImageFormat(p.piece) != ZudJxrFormat::None; }

// The decode of a piece that is an image.
ZudImageRequest zudPieceImageRequest(const ZudPackedPiece& p, const ZudBlockGrid& grid) {
    return {p.bytes, p.length, zudPieceImageFormat(p.piece), grid.wide, zudPieceImageHeight(p.piece, grid)};
}

// The decode of a piece that is a stream: exactly its elements for the grid's blocks.
ZudStreamRequest zudPieceStreamRequest(const ZudPackedPiece& p, const ZudBlockGrid& grid) {
    return {p.bytes, p.length, static_cast<uint64_t>(zudPieceStreamBytes(p.piece, grid))};
}

// At most four workers decode one set's pieces beside the caller.
constexpr int32_t kZudPieceWorkers = 4;

// The pieces of one set to decode, images first (they take longest). The workers and the caller each
// take the next piece not yet taken until none is left; each piece is decoded into its own record, so
// which thread took it changes nothing. One failed piece refuses the set, so no further piece is taken
// once any has failed.
struct ZudPieceJob {
    std::vector<ZudPackedPiece*> pieces;
    const ZudBlockGrid* grid = nullptr;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
};

bool decodeZudPiece(ZudPackedPiece& p, const ZudBlockGrid& grid) {
    p.decoded = isZudPieceImage(p) ? decodeZudJxrImage(zudPieceImageRequest(p, grid), p.image)
                                   : decodeZudLzmaStream(p.bytes, p.length, p.elements.data(), p.elements.size());
    p.failed = !p.decoded;
    return p.decoded;
}

void decodeZudPieces(void* context, int32_t /*first*/, int32_t /*end*/) {
    auto* job = static_cast<ZudPieceJob*>(context);
    while (!job->failed) {
        const size_t i = job->next++;
        if (i >= job->pieces.size()) return;
        if (!decodeZudPiece(*job->pieces[i], *job->grid)) job->failed = true;
    }
}

// Writes a stream's element i into block i.
void applyZudStream(const ZudPackedPiece& p, const ZudBlockGrid& grid, uint8_t* blocks) {
    const int32_t colour = grid.colourOffset();
    const uint8_t* in = p.elements.data();
    for (int64_t i = 0; i < grid.count(); ++i) {
        uint8_t* b = blocks + i * grid.blockBytes;
        switch (p.piece) {
            case ZudPiece::DxtAlphaIndices:
            case ZudPiece::EacIndices: std::memcpy(b + 2, in + i * 6, 6); break;
            case ZudPiece::DxtColourIndices:
            case ZudPiece::EtcIndices:
            case ZudPiece::EtcIndicesAfterColours: std::memcpy(b + colour + 4, in + i * 4, 4); break;
            case ZudPiece::PvrtcModulation: std::memcpy(b, in + i * 4, 4); break;
            case ZudPiece::PvrtcFlags:
                b[4] |= in[i] & 1;
                b[5] |= static_cast<uint8_t>((in[i] >> 1 & 1) << 7);
                b[7] |= static_cast<uint8_t>((in[i] >> 2 & 1) << 7);
                break;
            case ZudPiece::EtcControl: b[colour + 3] |= in[i]; break;
            case ZudPiece::EtcModes: b[colour + 7] = static_cast<uint8_t>(in[i / 4] >> (2 * (i % 4)) & 3); break;
            case ZudPiece::EacControl: b[1] |= in[i]; break;
            default: break;
        }
    }
}

}  // namespace

bool ZudReader::readPackedBlockSet(ZudBlockSet set, bool skip, const ZudLevelGeometry& geometry,
                                   const BlockTarget& target, bool& absent) {
    const int32_t code = formatCode();
    const std::span<const ZudPiece> layout = zudPackedPieces(set, code);
    // Every piece is a length and its bytes; passed-over sets are skipped by their lengths alone.
    std::vector<ZudPackedPiece> pieces(layout.size());
    absent = true;
    for (size_t i = 0; i < layout.size(); ++i) {
        const uint64_t length = readLength();
        if (!skip && length > inputLeft()) return false;
        pieces[i].piece = layout[i];
        pieces[i].bytes = length > 0 && !skip ? data_ + pos_ : nullptr;
        pieces[i].length = length;
        absent = absent && length == 0;
        pos_ += length;
    }
    if (skip || absent) return true;
    const ZudBlockGrid grid = zudBlockGrid(set, hasAlpha_, geometry);
    if (static_cast<uint64_t>(grid.bytes()) > target.room) return false;
    // The pieces to decode: the images, then the streams, each stream checked for its header and given
    // exactly its decoded size. A piece decoded in an earlier parse is not decoded again; one that
    // failed refuses the set.
    ZudPieceJob job;
    job.grid = &grid;
    for (ZudPackedPiece& p : pieces) {
        if (p.length == 0 || !isZudPieceImage(p)) continue;
        const ZudImageRequest request = zudPieceImageRequest(p, grid);
        if (images_.failed(request)) return false;
        if (const ZudJxrImage* decoded = images_.decoded(request)) {
            p.image = *decoded;
        } else {
            job.pieces.push_back(&p);
        }
    }
    for (ZudPackedPiece& p : pieces) {
        if (p.length == 0 || isZudPieceImage(p)) continue;
        if (p.length < 5) return false;
        const ZudStreamRequest request = zudPieceStreamRequest(p, grid);
        if (streams_.failed(request)) return false;
        if (const std::vector<uint8_t>* decoded = streams_.decoded(request)) {
            p.elements = *decoded;
        } else {
            p.elements.resize(static_cast<size_t>(request.decodedBytes));
            job.pieces.push_back(&p);
        }
    }
    // The caller decodes too, so one piece fewer than there are needs a worker.
    const auto pieceCount = static_cast<int32_t>(job.pieces.size());
    BandWorkers workers(owner_.workers, BackgroundJobKind::kTextureBlockDecode3,
                        std::min(pieceCount - 1, kZudPieceWorkers));
    for (int32_t w = 0; w < workers.count(); ++w) workers.start(w, &decodeZudPieces, &job, 0, 0);
    decodeZudPieces(&job, 0, 0);
    workers.finish();
    // Pieces not taken once another failed are neither.
    for (const ZudPackedPiece* p : job.pieces) {
        if (isZudPieceImage(*p)) {
            if (p->failed) images_.noteFailure(zudPieceImageRequest(*p, grid));
            if (p->decoded) images_.noteDecoded(zudPieceImageRequest(*p, grid), p->image);
        } else {
            if (p->failed) streams_.noteFailure(zudPieceStreamRequest(*p, grid));
            if (p->decoded) streams_.noteDecoded(zudPieceStreamRequest(*p, grid), p->elements);
        }
    }
    if (job.failed) return false;
    // Applied in file order into the blocks, index words marked to follow the colours held back.
    uint8_t* blocks = target.blocks;
    for (const ZudPackedPiece& p : pieces) {
        if (p.length == 0 || p.piece == ZudPiece::EtcIndicesAfterColours) continue;
        if (!isZudPieceImage(p)) {
            applyZudStream(p, grid, blocks);
        } else {
            scatterZudEndpoints(p.piece, code, p.image.view(), zudPieceImageHeight(p.piece, grid), grid, blocks);
        }
    }
    for (const ZudPackedPiece& p : pieces) {
        if (p.length > 0 && p.piece == ZudPiece::EtcIndicesAfterColours) applyZudStream(p, grid, blocks);
    }
    return true;
}

}  // namespace lumio
