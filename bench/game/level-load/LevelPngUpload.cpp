// The level-load benchmark's peer: a bare C++ program on the headless host's OpenGL ES 3 context that
// reads a level's collection (raw deflate), walks its records (a tag byte, a name of a length byte, a
// 32-bit little-endian length and the bytes; tag 3, a packed animation, carries a rate byte and a
// frame table first), decodes every PNG record with libpng into BGRA and uploads it as a texture,
// finishing the GL work. One round in a fresh process, as the game switches to a level once after
// its start: a level switch meets fresh memory for the pixels and the textures, where later rounds
// in one process would reuse what the earlier ones freed. Before the round the program decodes and
// uploads a small picture made here and finishes the GL work, as the game's menu has used the
// decoder, the zlib and the context before the switch. Prints the round's milliseconds and the
// pictures decoded.
// Usage: game_level_png_upload COLLECTION.bsc
#include "bench/GlesLoopTarget.h"

#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> inflateRaw(const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> out;
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return out;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    uint8_t chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

uint32_t word(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | uint32_t{at[3]} << 24; }

// Decodes one PNG file into BGRA and uploads it as a new texture; false when it does not decode.
bool uploadPicture(const uint8_t* file, std::size_t length, std::vector<GLuint>& textures) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file, length)) return false;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // OpenGL ES takes BGRA through the EXT_texture_format_BGRA8888 format, as the player uploads.
    glTexImage2D(GL_TEXTURE_2D, 0, 0x80E1, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 0x80E1, GL_UNSIGNED_BYTE, pixels.data());
    textures.push_back(texture);
    return true;
}

// A 16 x 16 picture encoded, decoded and uploaded, the GL work finished and the texture dropped: what
// the game has done with its menu's pictures before a level switch. False when that fails.
bool warmUp() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16;
    image.height = 16;
    image.format = PNG_FORMAT_BGRA;
    const std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image), 0x80);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return false;
    std::vector<uint8_t> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr)) return false;
    std::vector<GLuint> textures;
    if (!uploadPicture(file.data(), size, textures)) return false;
    glFinish();
    glDeleteTextures(1, textures.data());
    return glGetError() == GL_NO_ERROR;
}

// The pictures uploaded, or -1 when the collection or a picture is damaged.
int uploadPictures(const std::vector<uint8_t>& records, std::vector<GLuint>& textures) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};
    std::size_t at = 0;
    while (at + 2 <= records.size()) {
        const uint8_t tag = records[at];
        at += 2 + records[at + 1];
        if (tag == 3) {
            // The rate byte, then the frame table's length in bytes (four a frame) and the table.
            if (at + 3 > records.size()) return -1;
            const std::size_t frames = (records[at + 1] | records[at + 2] << 8) >> 2;
            at += 3 + 4 * frames;
        }
        if (at + 4 > records.size()) return -1;
        const std::size_t length = word(&records[at]);
        at += 4;
        if (at + length > records.size()) return -1;
        if (tag == 1 && length >= 4 && std::memcmp(&records[at], kSignature, 4) == 0 &&
            !uploadPicture(&records[at], length, textures)) {
            return -1;
        }
        at += length;
    }
    return static_cast<int>(textures.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_level_png_upload COLLECTION.bsc\n");
        return 2;
    }
    bench::GlesLoopContext gles = bench::openGlesLoopContext();
    if (gles.context == nullptr) return 1;
    if (!warmUp()) {
        std::fprintf(stderr, "the warm-up picture failed\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<uint8_t> packed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<GLuint> textures;
    const int pictures = uploadPictures(inflateRaw(packed), textures);
    glFinish();
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (pictures < 0 || glGetError() != GL_NO_ERROR) {
        std::fprintf(stderr, "%s: a damaged collection or a failed upload\n", argv[1]);
        return 1;
    }
    std::printf("%.3f %d\n", elapsed, pictures);
    return 0;
}
