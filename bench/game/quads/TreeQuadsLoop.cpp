// The tree-animation benchmark's floor: the same packed records decoded and the same quads drawn by
// a bare C++ program on OpenGL ES 3 over the headless host's EGL context, into a 1920x1080 framebuffer
// with depth and stencil. It reads the collection assetgen wrote (raw DEFLATE), finds the animation,
// and each tick decodes the next frame of each of 100 players (or as many as asked) (key frames rebuild the part list,
// update frames change the values they carry, a left-out x or y of an image going back to its key
// frame's), composes the parts' matrices and alphas down their groups, and draws every image as a
// solid-colour square quad (16x16 unless SIDE is given), all of them from one vertex buffer refilled per
// tick, in one draw. ANIMATION may name several animations, comma-separated: the players take them in
// turn (a level's stage, one player per animation it shows); SCREENS full-screen quads (a level's
// background) are drawn under them, unblended, as the levels draw their opaque backgrounds. With "textured" the quads sample the
// collection's pictures as the game's images do: its PNG records decoded with libpng and uploaded as
// BGRA textures, each part its atlas region (the part's code followed by "0000", else the first
// region of the first atlas: every placeholder region is a SIDE-pixel cell), each full-screen quad the
// background (the region "pozadi", else the largest picture) stretched over the screen, bilinearly
// filtered; a change of texture starts a new draw.
// Usage: game_tree_quads COLLECTION.bsc ANIMATION[,ANIMATION...] TICKS [PLAYERS [SIDE [SCREENS [textured]]]]
//        (prints: loop PLAYERS ms-per-tick quads; 0 players: the clear and the finish alone)
#include "bench/GlesLoopTarget.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::string inflateRaw(const std::string& packed) {
    z_stream stream{};
    inflateInit2(&stream, -15);
    std::string out;
    char buffer[65536];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

struct Reader {
    const std::string& bytes;
    std::size_t at;
    uint8_t u8() { return static_cast<uint8_t>(bytes[at++]); }
    uint32_t u16() { const uint32_t v = u8(); return v | (static_cast<uint32_t>(u8()) << 8); }
    int32_t i32() { const uint32_t lo = u16(); return static_cast<int32_t>(lo | (u16() << 16)); }
    float f32() { float v; const int32_t bits = i32(); std::memcpy(&v, &bits, 4); return v; }
    std::string text8() { const std::size_t n = u8(); std::string s = bytes.substr(at, n); at += n; return s; }
};

struct Animation {
    std::vector<std::size_t> frames;  // where each frame's record starts
};

// The collection's records: images and texts skipped by their lengths, the named animation indexed.
bool findAnimation(const std::string& block, const std::string& name, Animation& found) {
    Reader in{block, 0};
    while (in.at < block.size()) {
        const uint8_t tag = in.u8();
        const std::string record = in.text8();
        if (tag == 1 || tag == 2) {
            const int32_t length = in.i32();
            in.at += static_cast<std::size_t>(length);
        } else if (tag == 3) {
            in.u8();
            const uint32_t count = in.u16() / 4;
            std::vector<int32_t> offsets(count);
            for (int32_t& offset : offsets) offset = in.i32();
            const int32_t length = in.i32();
            const std::size_t data = in.at;
            if (record == name) {
                for (int32_t offset : offsets) found.frames.push_back(data + static_cast<std::size_t>(offset));
                return true;
            }
            in.at = data + static_cast<std::size_t>(length);
        } else {
            return false;
        }
    }
    return false;
}

struct Part {
    bool group;
    int parent;
    uint32_t colour;
    std::string code;
    std::array<float, 6> m;  // a, b, c, d, tx, ty in the parent
    float keyX, keyY;
    float alpha;
};

// The colour of part k, as the script gives it.
uint32_t colourOf(int k) { return static_cast<uint32_t>(k * 0x3b5d1f + 0x204060) & 0xffffffu; }

void decodeFrame(const std::string& block, std::size_t at, std::vector<Part>& parts) {
    Reader in{block, at};
    if (in.u8() == 0) {
        parts.clear();
        std::vector<int> open{-1};
        int images = 0;
        for (;;) {
            const uint8_t op = in.u8();
            if (op == 98) break;
            if (op == 99) {
                open.pop_back();
                continue;
            }
            Part part{};
            part.group = op == 2;
            if (!part.group) {
                part.code = in.text8();
                part.colour = colourOf(images++);
            }
            for (float& v : part.m) v = in.f32();
            part.keyX = part.m[4];
            part.keyY = part.m[5];
            part.alpha = 1;
            if (static_cast<uint8_t>(block[in.at]) == 10) {
                in.at += 1;
                part.alpha = in.f32();
            }
            part.parent = open.back();
            parts.push_back(part);
            if (part.group) open.push_back(static_cast<int>(parts.size()) - 1);
        }
        return;
    }
    for (Part& part : parts) {
        uint8_t op = in.u8();
        if (op == 9) continue;
        bool x = false, y = false;
        for (uint8_t code = 10; code <= 16; ++code) {
            if (op != code) continue;
            const float value = in.f32();
            op = in.u8();
            if (code == 10) part.alpha = value;
            else part.m[code - 11] = value;
            x = x || code == 15;
            y = y || code == 16;
        }
        if (!part.group && !x) part.m[4] = part.keyX;
        if (!part.group && !y) part.m[5] = part.keyY;
    }
}

struct Vertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

// Where a quad samples: a texture and the corners of its region (u0, v0, u1, v1).
struct Region {
    GLuint texture = 0;
    std::array<float, 4> uv{0, 0, 1, 1};
};

// The collection's pictures as textures and its atlases' regions by code; `screen` is the background.
struct Pictures {
    std::map<std::string, GLuint> textures;
    std::map<std::string, std::array<int, 2>> sizes;
    std::map<std::string, Region> regions;
    Region firstRegion;
    Region screen;
    const Region& of(const std::string& code) const {
        const auto found = regions.find(code);
        return found == regions.end() ? firstRegion : found->second;
    }
};

GLuint uploadPng(const std::string& png, std::array<int, 2>& size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return 0;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        for (std::size_t k = 0; k < 3; ++k) pixels[at + k] = static_cast<uint8_t>(pixels[at + k] * pixels[at + 3] / 255);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // OpenGL ES takes BGRA through the EXT_texture_format_BGRA8888 format, as the player uploads.
    glTexImage2D(GL_TEXTURE_2D, 0, 0x80E1, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0, 0x80E1,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    size = {static_cast<int>(image.width), static_cast<int>(image.height)};
    return texture;
}

// The value of an attribute in an element's text, "" when it has none.
std::string attributeOf(const std::string& element, const std::string& attribute) {
    const std::size_t at = element.find(" " + attribute + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t from = at + attribute.size() + 3;
    return element.substr(from, element.find('"', from) - from);
}

// The SubTexture elements of an atlas text record over the texture of its picture.
void readAtlas(const std::string& xml, const std::string& picture, Pictures& pictures) {
    const auto texture = pictures.textures.find(picture);
    if (texture == pictures.textures.end()) return;
    const std::array<int, 2> size = pictures.sizes[picture];
    for (std::size_t at = xml.find("<SubTexture"); at != std::string::npos; at = xml.find("<SubTexture", at + 1)) {
        const std::string element = xml.substr(at, xml.find('>', at) - at);
        const auto number = [&](const char* name) { return static_cast<float>(std::atof(attributeOf(element, name).c_str())); };
        Region region{texture->second, {number("x") / size[0], number("y") / size[1], (number("x") + number("width")) / size[0],
                                        (number("y") + number("height")) / size[1]}};
        if (pictures.firstRegion.texture == 0) pictures.firstRegion = region;
        std::string name = attributeOf(element, "name");
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "0000") == 0) name.resize(name.size() - 4);
        pictures.regions[name] = region;
    }
}

// The collection's PNG records uploaded, then its atlas texts ("<picture>_xml") read over them.
Pictures readPictures(const std::string& block) {
    Pictures pictures;
    std::vector<std::pair<std::string, std::string>> atlases;
    Reader in{block, 0};
    int largest = 0;
    while (in.at < block.size()) {
        const uint8_t tag = in.u8();
        const std::string record = in.text8();
        if (tag == 3) {
            in.u8();
            in.at += in.u16();
        }
        const auto length = static_cast<std::size_t>(in.i32());
        const std::string bytes = block.substr(in.at, length);
        in.at += length;
        if (tag == 1) {
            std::array<int, 2> size{};
            const GLuint texture = uploadPng(bytes, size);
            if (texture == 0) continue;
            pictures.textures[record] = texture;
            pictures.sizes[record] = size;
            if (size[0] * size[1] > largest) {
                largest = size[0] * size[1];
                pictures.screen = {texture, {0, 0, 1, 1}};
            }
        } else if (tag == 2 && record.size() > 4 && record.compare(record.size() - 4, 4, "_xml") == 0) {
            atlases.emplace_back(record.substr(0, record.size() - 4), bytes);
        }
    }
    for (const auto& [picture, xml] : atlases) readAtlas(xml, picture, pictures);
    const auto background = pictures.regions.find("pozadi");
    if (background != pictures.regions.end()) pictures.screen = background->second;
    return pictures;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: game_tree_quads COLLECTION.bsc ANIMATION[,ANIMATION...] TICKS [PLAYERS [SIDE [SCREENS [textured]]]]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string block = inflateRaw(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    std::vector<Animation> animations;
    const std::string names = argv[2];
    for (std::size_t from = 0; from <= names.size();) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        const std::string name = names.substr(from, comma - from);
        Animation& animation = animations.emplace_back();
        if (!findAnimation(block, name, animation) || animation.frames.empty()) {
            std::fprintf(stderr, "no animation %s in %s\n", name.c_str(), argv[1]);
            return 1;
        }
        from = comma + 1;
    }
    const int ticks = std::atoi(argv[3]);
    const int playerCount = argc > 4 ? std::atoi(argv[4]) : 100;
    const float side = argc > 5 ? static_cast<float>(std::atof(argv[5])) : 16.0f;
    const int screens = argc > 6 ? std::atoi(argv[6]) : 0;
    const bool textured = argc > 7 && std::string(argv[7]) == "textured";
    const bench::GlesLoopContext gles = bench::openGlesLoopContext();
    if (gles.context == nullptr) return 1;
    GLuint colour = 0;
    bench::newRenderTarget(kWidth, kHeight, &colour);
    glViewport(0, 0, kWidth, kHeight);
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "#version 300 es\nlayout(location = 0) in vec2 p; layout(location = 1) in vec4 c; uniform vec2 s;"
                                    "layout(location = 2) in vec2 t; out vec4 vc; out vec2 vt;"
                                    "void main() { gl_Position = vec4(p * s + vec2(-1.0, 1.0), 0.0, 1.0); vc = c; vt = t; }"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, textured ? "#version 300 es\nprecision mediump float; uniform sampler2D image; in vec4 vc; in vec2 vt;"
                                                                   "out vec4 colour; void main() { colour = texture(image, vt) * vc.a; }"
                                                                 : "#version 300 es\nprecision mediump float; in vec4 vc; in vec2 vt; out vec4 colour;"
                                                                   "void main() { colour = vc; }"));
    glLinkProgram(program);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "s"), 2.0f / kWidth, -2.0f / kHeight);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Pictures pictures = textured ? readPictures(block) : Pictures{};
    // The runs of quads drawn with one texture and one blending: the full-screen quads unblended, the
    // parts blended.
    struct Draw {
        std::size_t first;
        GLuint texture;
        bool blended;
    };
    std::vector<Draw> draws;
    std::vector<Vertex> vertices;
    const auto sample = [&](const Region& region, bool blended) {
        if (draws.empty() || draws.back().texture != region.texture || draws.back().blended != blended) {
            draws.push_back({vertices.size() / 4, region.texture, blended});
        }
    };

    std::vector<std::vector<Part>> players(static_cast<std::size_t>(playerCount));
    std::vector<std::size_t> shown(players.size());
    const auto animationOf = [&](int p) -> const Animation& { return animations[static_cast<std::size_t>(p) % animations.size()]; };
    for (int p = 0; p < playerCount; ++p) {
        // Each player starts at its own key frame, then plays on: as the script's players do.
        const Animation& animation = animationOf(p);
        shown[p] = static_cast<std::size_t>(p) % animation.frames.size();
        std::size_t key = shown[p];
        while (block[animation.frames[key]] != 0) --key;
        for (std::size_t k = key; k <= shown[p]; ++k) decodeFrame(block, animation.frames[k], players[p]);
    }
    std::vector<uint32_t> indices;
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    std::vector<std::array<float, 6>> world;
    std::vector<float> worldAlpha;
    std::size_t drawnParts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < ticks; ++tick) {
        vertices.clear();
        draws.clear();
        for (int screen = 0; screen < screens; ++screen) {
            sample(pictures.screen, false);
            const std::array<float, 4>& uv = pictures.screen.uv;
            for (const auto& corner : {std::array<float, 4>{0, 0, uv[0], uv[1]}, {kWidth, 0, uv[2], uv[1]}, {0, kHeight, uv[0], uv[3]},
                                       {kWidth, kHeight, uv[2], uv[3]}}) {
                vertices.push_back({corner[0], corner[1], 0xff806040u, corner[2], corner[3]});
            }
        }
        for (int p = 0; p < playerCount; ++p) {
            const Animation& animation = animationOf(p);
            shown[p] = (shown[p] + 1) % animation.frames.size();
            decodeFrame(block, animation.frames[shown[p]], players[p]);
            const std::vector<Part>& parts = players[p];
            const std::array<float, 6> origin{1, 0, 0, 1, 24.0f + static_cast<float>(p % 10) * 190, 40.0f + static_cast<float>(p / 10) * 104};
            world.resize(parts.size());
            worldAlpha.resize(parts.size());
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const Part& part = parts[i];
                const std::array<float, 6>& o = part.parent < 0 ? origin : world[static_cast<std::size_t>(part.parent)];
                const std::array<float, 6>& m = part.m;
                world[i] = {o[0] * m[0] + o[2] * m[1], o[1] * m[0] + o[3] * m[1], o[0] * m[2] + o[2] * m[3],
                            o[1] * m[2] + o[3] * m[3], o[0] * m[4] + o[2] * m[5] + o[4], o[1] * m[4] + o[3] * m[5] + o[5]};
                worldAlpha[i] = (part.parent < 0 ? 1.0f : worldAlpha[static_cast<std::size_t>(part.parent)]) * part.alpha;
                if (part.group) continue;
                const std::array<float, 6>& w = world[i];
                const float a = worldAlpha[i];
                const auto channel = [&](int shift) { return static_cast<uint32_t>(static_cast<float>((part.colour >> shift) & 0xff) * a); };
                const uint32_t rgba = channel(16) | (channel(8) << 8) | (channel(0) << 16) | (static_cast<uint32_t>(a * 255) << 24);
                const Region& region = pictures.of(part.code);
                sample(region, true);
                const std::array<float, 4>& uv = region.uv;
                for (const auto& corner : {std::array<float, 4>{0, 0, uv[0], uv[1]}, {side, 0, uv[2], uv[1]}, {0, side, uv[0], uv[3]},
                                           {side, side, uv[2], uv[3]}}) {
                    vertices.push_back(
                        {w[0] * corner[0] + w[2] * corner[1] + w[4], w[1] * corner[0] + w[3] * corner[1] + w[5], rgba, corner[2], corner[3]});
                }
            }
        }
        const std::size_t quads = vertices.size() / 4;
        drawnParts = quads;
        if (indices.size() < quads * 6) {
            indices.clear();
            for (std::size_t q = 0; q < quads; ++q) {
                const auto first = static_cast<uint32_t>(q * 4);
                for (uint32_t k : {0u, 1u, 2u, 1u, 3u, 2u}) indices.push_back(first + k);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        for (std::size_t d = 0; d < draws.size(); ++d) {
            const std::size_t first = draws[d].first;
            const std::size_t end = d + 1 < draws.size() ? draws[d + 1].first : quads;
            glBindTexture(GL_TEXTURE_2D, draws[d].texture);
            if (draws[d].blended) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        }
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / ticks;
    std::printf("loop %d %.3f %zu\n", playerCount, ms, drawnParts);
    return 0;
}
