#pragma once

// Screen video streams for the decoder's tests: made by ffmpeg's encoders, or by a small writer in
// python3 (for block sizes, palettes, priming, row ranges and key images), each with ffmpeg's decode
// of the same FLV as the reference, BGR 24-bit frames top row first.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "render/gpu/BitmapSurface.h"
#include "tests/media/MediaFixtures.h"

namespace lumio::media::testing {

struct ScreenVideoStream {
    std::vector<std::vector<uint8_t>> packets;
    // ffmpeg's decode of the stream.
    std::vector<uint8_t> reference;
    // What the writer drew (its own streams only): the picture a decode must give.
    std::vector<uint8_t> drawn;
    int32_t width = 0;
    int32_t height = 0;

    [[nodiscard]] size_t frameBytes() const { return size_t(width) * height * 3; }
};

// The stream's packets, and ffmpeg's decode when it decodes the stream.
inline void readStream(const ScratchFolder& folder, ScreenVideoStream& stream) {
    stream.packets = flvVideoTagBodies(folder.bytes("s.flv"));
    if (folder.run("ffmpeg -v quiet -y -i s.flv -f rawvideo -pix_fmt bgr24 s.bgr"))
        stream.reference = folder.bytes("s.bgr");
}

// The name of ffmpeg's encoder of the screen video codec id (3 or 6), found among its encoders by
// the description ("... Screen Video", "... Screen Video Version 2"); "" when ffmpeg has none.
inline std::string screenVideoEncoder(int32_t codec) {
    static const std::array<std::string, 2> names = [] {
        std::array<std::string, 2> found;
        FILE* list = popen("ffmpeg -hide_banner -encoders 2>/dev/null", "r");
        if (list == nullptr) return found;
        char line[512];
        while (std::fgets(line, sizeof line, list) != nullptr) {
            // " V..... name   description"
            std::istringstream in(line);
            std::string capabilities;
            std::string name;
            std::string description;
            in >> capabilities >> name;
            std::getline(in, description);
            if (capabilities.empty() || capabilities[0] != 'V' ||
                description.find("Screen Video") == std::string::npos) {
                continue;
            }
            found[description.find("Version 2") != std::string::npos ? 1 : 0] = name;
        }
        (void)pclose(list);
        return found;
    }();
    return codec == 3 ? names[0] : codec == 6 ? names[1] : "";
}

// Frames of ffmpeg's test source encoded as the screen video codec id (3 or 6) with the encoder's
// options.
inline ScreenVideoStream ffmpegScreenVideo(const ScratchFolder& folder, int32_t codec, int32_t width, int32_t height,
                                           int32_t frames, const std::string& options = "") {
    ScreenVideoStream stream;
    stream.width = width;
    stream.height = height;
    const std::string encoder = screenVideoEncoder(codec);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (encoder.empty() || !folder.run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=10 -frames:v " +
                                       std::to_string(frames) + " -c:v " + encoder + " " + options + " s.flv")) {
        return stream;
    }
    readStream(folder, stream);
    return stream;
}

// The writer: a picture (a gradient, palette colours where depth 2 asks, a small box that moves so
// that only some blocks change), coded as the options say, into s.flv, and what it drew into s.drawn.
// Options: codec (3 or 6), bw and bh (block sides), frames; for version 2 depth (0 BGR, 2 palette
// coded), prime (changed blocks primed with the block's key data), rows (changed blocks sent as the
// range of rows that differ from the key data; rows=2: a range of no rows, then the whole block's
// data), palette (a palette of its own in the first frame),
// keyimage (inter frames send no changed block, then every block as a key image).
inline constexpr char kScreenVideoWriter[] = R"PY(
import sys, zlib, struct
o = {k: int(v) for k, v in (a.split('=') for a in sys.argv[1:])}
W, H, BW, BH, N = o['width'], o['height'], o['bw'], o['bh'], o['frames']
codec, depth = o.get('codec', 6), o.get('depth', 0)
prime, ranged, custom, keyimage = o.get('prime', 0), o.get('rows', 0), o.get('palette', 0), o.get('keyimage', 0)
DEFAULT = [0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF, 0x330000, 0x660000, 0x990000, 0xCC0000]
if custom:
    palette = [((i * 37) & 255, (i * 91) & 255, (i * 53) & 255) for i in range(128)]
else:
    palette = [((c >> 16) & 255, (c >> 8) & 255, c & 255) for c in DEFAULT]
index = {}
for i, c in enumerate(palette):
    index.setdefault(c, i)

def draw(k):
    img = []
    for y in range(H):
        row = []
        for x in range(W):
            if depth == 2 and (x + y) % 3:
                r, g, b = palette[(x // 4 + y // 4) % len(palette)]
            else:
                r, g, b = x * 255 // max(1, W - 1), y * 255 // max(1, H - 1), (x // 4 ^ y // 4) * 16 & 255
            row.append([b, g, r])
        img.append(row)
    bx, by = (k * 7) % max(1, W - 8), (k * 5) % max(1, H - 6)
    for y in range(by, min(H, by + 6)):
        for x in range(bx, min(W, bx + 8)):
            img[y][x] = [(200 - k * 20) & 255, 40, (k * 30) & 255]
    return img

def shown(px):
    # What a decode shows: palette colours exact, others at 5 bits a component.
    b, g, r = px
    if depth != 2 or (r, g, b) in index:
        return px
    return [b & 0xF8, g & 0xF8, r & 0xF8]

def code(px):
    b, g, r = px
    if (r, g, b) in index:
        return bytes([index[(r, g, b)]])
    c = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3
    return bytes([0x80 | c >> 8, c & 255])

columns, rows = (W + BW - 1) // BW, (H + BH - 1) // BH
def block_rows(img, br, bc):
    # The block's pixel rows, bottom first.
    top = H - br * BH - min(BH, H - br * BH)
    height = min(BH, H - br * BH)
    x0, x1 = bc * BW, min(W, bc * BW + BW)
    return [img[top + height - 1 - j][x0:x1] for j in range(height)]

def raw(rws):
    return b''.join(bytes(p) for row in rws for p in row)
def coded(rws):
    return b''.join(code(p) for row in rws for p in row)

flv = bytearray(b'FLV\x01\x01\x00\x00\x00\x09\x00\x00\x00\x00')
drawn = bytearray()
prev = None
# A block's data as its last key decode left them: what priming and row ranges refer to.
base_coded, base_raw, base_rows = {}, {}, {}
for k in range(N):
    img = [[shown(p) for p in row] for row in draw(k)]
    drawn += b''.join(bytes(p) for row in img for p in row)
    key = k == 0
    body = bytearray([(1 if key else 2) << 4 | codec])
    body += struct.pack('>HH', (BW // 16 - 1) << 12 | W, (BH // 16 - 1) << 12 | H)
    if codec == 6:
        body.append((1 if custom and key else 0) | (2 if keyimage and not key else 0))
        if custom and key:
            z = zlib.compress(bytes(c for rgb in palette for c in rgb))
            body += struct.pack('>H', len(z)) + z
    def blockset(full, unchanged=False):
        out = bytearray()
        for br in range(rows):
            for bc in range(columns):
                now = block_rows(img, br, bc)
                was = block_rows(prev, br, bc) if prev is not None else None
                if unchanged or (not full and was == now):
                    out += b'\x00\x00'
                    continue
                if codec != 6:
                    z = zlib.compress(raw(now))
                    out += struct.pack('>H', len(z)) + z
                    continue
                flags = depth << 3
                first, count = 0, len(now)
                base = base_rows[(br, bc)] if not full else None
                if not full and ranged:
                    changed = [j for j in range(len(now)) if now[j] != base[j]] or [0]
                    first, count = (0, 0) if ranged == 2 else (changed[0], changed[-1] - changed[0] + 1)
                    flags |= 4
                part = now[first:first + count] if count else now
                data = coded(part) if depth == 2 else raw(part)
                if not full and prime:
                    flags |= 1
                    dictionary = base_coded[(br, bc)] if depth == 2 else base_raw[(br, bc)]
                    c = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=dictionary)
                    z = c.compress(data) + c.flush()
                else:
                    z = zlib.compress(data)
                head = bytes([flags]) + (bytes([first, count]) if flags & 4 else b'')
                out += struct.pack('>H', len(head) + len(z)) + head + z
                if not flags & 7:
                    base_coded[(br, bc)], base_raw[(br, bc)], base_rows[(br, bc)] = data, raw(now), now
        return out
    # With key images the changed blocks say nothing changed: the key image alone has the picture.
    if codec == 6 and keyimage and not key:
        body += blockset(False, True) + blockset(True)
    else:
        body += blockset(key)
    flv += bytes([9]) + struct.pack('>I', len(body))[1:] + struct.pack('>I', k * 100)[1:] + b'\x00\x00\x00\x00'
    flv += body + struct.pack('>I', len(body) + 11)
    prev = img
open('s.flv', 'wb').write(flv)
open('s.drawn', 'wb').write(drawn)
)PY";

// A stream of the writer's with the options ("width=100 height=70 bw=32 bh=16 frames=4 codec=6 ...").
inline ScreenVideoStream writtenScreenVideo(const ScratchFolder& folder, int32_t width, int32_t height,
                                            const std::string& options) {
    ScreenVideoStream stream;
    stream.width = width;
    stream.height = height;
    {
        std::ofstream script(folder.path() / "writer.py");
        script << kScreenVideoWriter;
    }
    if (!folder.run("python3 writer.py width=" + std::to_string(width) + " height=" + std::to_string(height) + " " +
                    options)) {
        return stream;
    }
    stream.drawn = folder.bytes("s.drawn");
    readStream(folder, stream);
    return stream;
}

// "" when the picture (pixel(x, y) as 0x00RRGGBB) equals frame n of the BGR frames, else the first
// pixel that differs.
inline std::string pictureMismatch(const ScreenVideoStream& stream, const std::vector<uint8_t>& frames, size_t n,
                                   const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    if (frames.size() < (n + 1) * stream.frameBytes()) return "no reference frame " + std::to_string(n);
    const uint8_t* frame = frames.data() + n * stream.frameBytes();
    for (int32_t y = 0; y < stream.height; ++y) {
        for (int32_t x = 0; x < stream.width; ++x) {
            const uint8_t* bgr = frame + (size_t(y) * stream.width + x) * 3;
            const uint32_t expected = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
            const uint32_t actual = pixel(x, y) & 0xFFFFFF;
            if (actual != expected) {
                std::ostringstream out;
                out << "frame " << n << " at " << x << "," << y << ": " << std::hex << actual << " for " << expected;
                return out.str();
            }
        }
    }
    return "";
}

// Pixel (x, y) of a 32-bit surface as 0xAARRGGBB.
inline uint32_t surfacePixel(BitmapSurface& surface, int32_t x, int32_t y) {
    if (!surface.lock()) return 0;
    const uint8_t* pixel = surface.lockedBits() + int64_t(y) * surface.rowBytes() + x * 4;
    const uint32_t value = uint32_t(pixel[3]) << 24 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
    surface.unlock();
    return value;
}

}  // namespace lumio::media::testing
