// The menu benchmark's peer: a bare C++ program on the headless host's OpenGL ES 3 context that reads
// the menu pack (two 2048 x 2048 sheets of straight ARGB words, most significant byte first), swaps
// each sheet's pixels to BGRA order, premultiplied as the game's textures hold them, and uploads both
// sheets as textures, finishing the GL work. Prints the milliseconds of the best of five rounds.
// Usage: game_menu_upload MENU_BIN
#include "bench/GlesLoopTarget.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kSheetEdge = 2048;
constexpr std::size_t kSheetBytes = std::size_t{kSheetEdge} * kSheetEdge * 4;

// One sheet's ARGB words as premultiplied BGRA bytes.
void toPremultipliedBgra(const uint8_t* argb, uint8_t* bgra) {
    for (std::size_t at = 0; at < kSheetBytes; at += 4) {
        const unsigned alpha = argb[at];
        bgra[at] = static_cast<uint8_t>((argb[at + 3] * alpha + 127) / 255);
        bgra[at + 1] = static_cast<uint8_t>((argb[at + 2] * alpha + 127) / 255);
        bgra[at + 2] = static_cast<uint8_t>((argb[at + 1] * alpha + 127) / 255);
        bgra[at + 3] = static_cast<uint8_t>(alpha);
    }
}

double oneRound(const char* path, GLuint textures[2]) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> pack((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (pack.size() < 2 * kSheetBytes) {
        std::fprintf(stderr, "%s holds %zu bytes, not %zu\n", path, pack.size(), 2 * kSheetBytes);
        return -1;
    }
    std::vector<uint8_t> sheet(kSheetBytes);
    for (int k = 0; k < 2; ++k) {
        toPremultipliedBgra(pack.data() + k * kSheetBytes, sheet.data());
        glBindTexture(GL_TEXTURE_2D, textures[k]);
        // OpenGL ES takes BGRA through the EXT_texture_format_BGRA8888 format, as the player uploads.
        glTexImage2D(GL_TEXTURE_2D, 0, 0x80E1, kSheetEdge, kSheetEdge, 0, 0x80E1, GL_UNSIGNED_BYTE, sheet.data());
    }
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_menu_upload MENU_BIN\n");
        return 2;
    }
    bench::GlesLoopContext gles = bench::openGlesLoopContext();
    if (gles.context == nullptr) return 1;
    double best = -1;
    for (int round = 0; round < 5; ++round) {
        GLuint textures[2];
        glGenTextures(2, textures);
        const double elapsed = oneRound(argv[1], textures);
        glDeleteTextures(2, textures);
        if (elapsed < 0) return 1;
        if (glGetError() != GL_NO_ERROR) {
            std::fprintf(stderr, "the upload failed\n");
            return 1;
        }
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    std::printf("%.2f\n", best);
    return 0;
}
