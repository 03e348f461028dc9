/*
 * Draws a textured quad with one of several small GLSL programs, which either copy texels or
 * convert YCbCr samples to RGB. drawQuad gets the kind's program, compiled on first use, then
 * sends the vertices, the changed uniforms and the blend state. Each kind keeps its own KindState
 * of locations and last-sent uniform values; these hold for one program object only, so code that
 * drops or replaces a program must also call forgetLocations. The caller binds the source textures
 * to units 0 upwards beforehand, and the GL state set here is not restored afterwards.
 */
#include "render/gpu/gl/GLBlitPrograms.h"

#include "render/bitmap/YuvColorMatrix.h"
#include "render/gpu/gl/GLShaderCompile.h"

#include <cstring>

namespace lumio {

namespace {

// A kind without a program has a null fragment and no samplers; program() answers 0 for it.
struct BlitKindSource {
    int32_t samplers;
    const char* fragment;
};

constexpr const char* kBlitCopyFragment =
    "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform sampler2D s0;\nlowp vec4 r0;\n"
    "void main(void) {\n     gl_FragColor = texture2D(s0, _TexCoord0);\n}\n";

// Every kind's program, by kind; kinds 5 to 8, 10, 11 and 15 have none.
constexpr std::array<BlitKindSource, kBlitKindSlots> kBlitKindSources{{
    {1, kBlitCopyFragment},
    {1, "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform sampler2D s0;\nlowp vec4 r0;\n"
        "void main(void) {\n     r0 = texture2D(s0, _TexCoord0);\n     r0 = r0.bgra;\n     gl_FragColor = r0;\n}\n"},
    {1, "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform sampler2DRect s0;\nvoid main() {\n"
        "  gl_FragColor = texture2DRect(s0, _TexCoord0).rgba;\n}\n"},
    {1, kBlitCopyFragment},
    {1, kBlitCopyFragment},
    {0, nullptr},
    {0, nullptr},
    {0, nullptr},
    {0, nullptr},
    // Luma (with alpha, opaque for a luminance-only plane) and the chroma pairs; the colour is
    // converted and the alpha kept straight.
    {2, "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform lowp mat4 mat;\nuniform sampler2D s0;\n"
        "uniform sampler2D s1;\nlowp vec4 r0;\nlowp vec4 luma;\nvoid main(void) {\n     r0    = texture2D(s1, _TexCoord0);\n"
        "\t  r0.gb = r0.ra;\n     luma  = texture2D(s0, _TexCoord0);\n     r0.r  = luma.r;\n     r0.a  = 0.0;\n"
        "     r0   += mat[3];\n"
        "     r0    = (r0.rrrr*mat[0])+\n             (r0.bbbb*mat[1])+\n             (r0.gggg*mat[2]);\n"
        "     r0.a  = luma.a;\n     gl_FragColor = r0;\n}\n"},
    {0, nullptr},
    {0, nullptr},
    // Luma (with alpha, opaque for a luminance-only plane) and each chroma component in a plane of
    // its own; the colour is converted and the alpha kept straight.
    {3, "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform lowp mat4 mat;\nuniform sampler2D s0;\n"
        "uniform sampler2D s1;\nuniform sampler2D s2;\nlowp vec4 r0;\nlowp vec4 luma;\nvoid main(void) {\n"
        "     luma  = texture2D(s0, _TexCoord0);\n     r0.r  = luma.r;\n     r0.g  = texture2D(s1, _TexCoord0).r;\n"
        "     r0.b  = texture2D(s2, _TexCoord0).r;\n     r0.a  = 0.0;\n     r0   += mat[3];\n"
        "     r0    = (r0.rrrr*mat[0])+\n             (r0.bbbb*mat[1])+\n             (r0.gggg*mat[2]);\n"
        "     r0.a  = luma.a;\n     gl_FragColor = r0;\n}\n"},
    {1, "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform lowp mat4 mat;\nuniform sampler2D s0;\n"
        "lowp vec4 r0;\nvoid main(void) {\n     r0  = texture2D(s0, _TexCoord0);\n     r0 += mat[3];\n"
        "     r0  = (r0.rrrr*mat[0])+\n           (r0.bbbb*mat[1])+\n           (r0.gggg*mat[2]);\n"
        "     gl_FragColor = r0;\n}\n"},
    {1, "#extension GL_OES_EGL_image_external : require\n#extension GL_OES_EGL_image_external : enable\n"
        "precision mediump float;\nvarying highp vec2 _TexCoord0;\nuniform samplerExternalOES s0;\nlowp vec4 r0;\n"
        "void main(void) {\n     gl_FragColor = texture2D(s0, _TexCoord0);\n}\n"},
    {0, nullptr},
}};

// proj holds the scale in xy and the offset in zw. With proj (0.01, 0.01, -1, -1), a pos.x of 0
// lands at -1 and one of 200 at 1, the two edges of clip space.
constexpr const char* kBlitVertexSource =
    "attribute highp vec2 pos;\nattribute highp vec2 tex0;\nvarying highp vec2 _TexCoord0;\n"
    "uniform highp vec4 proj;\nvoid main() {\n     gl_Position=vec4(pos.x*proj.x+proj.z,pos.y*proj.y+proj.w,0.0,1.0);\n"
    "     _TexCoord0=tex0;\n}\n";

// Two triangles sharing the diagonal from corner 0 to corner 3, so a quad's corners must come in
// strip order: 0 and 3 opposite each other, 1 and 2 likewise.
constexpr std::array<GLushort, 6> kBlitQuadIndices{0, 1, 3, 0, 3, 2};
// The index is also the texture unit the sampler reads from.
constexpr std::array<const char*, 4> kBlitSamplerNames{"s0", "s1", "s2", "s3"};

// The checked at() throws for a kind outside the table instead of reading past it.
const BlitKindSource& blitSourceOf(BlitKind kind) { return kBlitKindSources.at(static_cast<size_t>(kind)); }

}  // namespace

const char* blitFragmentSource(BlitKind kind) { return blitSourceOf(kind).fragment; }
const char* blitVertexSource() { return kBlitVertexSource; }
int32_t blitSamplerCount(BlitKind kind) { return blitSourceOf(kind).samplers; }

// Reorders a decoding matrix whose rows run blue, green, red with factors Y, Cb, Cr. Output row 0
// (red) starts at source index 6 and takes elements 6, 8 and 7.
BlitColourMatrix blitColourMatrixFromYCbCr(const YuvColorMatrix& decoding) {
    // The blit rows run red, green, blue, each with the factors of Y, Cr and Cb.
    BlitColourMatrix matrix;
    for (size_t row = 0; row < 3; ++row) {
        const float* source = &decoding.rows[(2 - row) * 3];
        matrix.rows[row * 3] = source[0];
        matrix.rows[row * 3 + 1] = source[2];
        matrix.rows[row * 3 + 2] = source[1];
    }
    matrix.lumaOffset = static_cast<float>(decoding.lumaOffset);
    return matrix;
}

GLBlitPrograms::GLBlitPrograms(GPUResourceOwner& owner) : GPUResourceLink(owner) {}

GLBlitPrograms::~GLBlitPrograms() = default;

// -2 means not asked yet. GL itself answers -1 for a name the program lacks, so a missing uniform
// is remembered as missing and not looked up at each draw. A new program starts with default
// uniform values, hence the cached projection and matrix are dropped too.
void GLBlitPrograms::forgetLocations(KindState& state) {
    state.posLocation = state.tex0Location = state.projLocation = state.matLocation = -2;
    state.samplerLocations.fill(-2);
    state.lastSamplerValue = -2;
    state.projCached = false;
    state.matCached = false;
}

// Answers the kind's program, building it on the first call. A failed compile or link leaves 0
// stored, so the next call tries again.
GLuint GLBlitPrograms::program(BlitKind kind) {
    KindState& state = kinds_.at(static_cast<size_t>(kind));
    if (state.program != 0) return state.program;
    const BlitKindSource& source = blitSourceOf(kind);
    if (source.fragment == nullptr) return 0;
    state.samplerCount = source.samplers;
    // Each step runs only if the one before gave a name, so a failure falls through to linked
    // being 0 while the clean-up below still sees what was made.
    const GLuint vertex = compileShaderChecked(GL_VERTEX_SHADER, kBlitVertexSource);
    const GLuint fragment = vertex != 0 ? compileShaderChecked(GL_FRAGMENT_SHADER, source.fragment) : 0;
    const GLuint linked = fragment != 0 ? linkProgramChecked(vertex, fragment) : 0;
    GLDispatch& api = gl();
    // The linked program keeps its executable, so the shader objects are no longer needed, whether
    // or not linking succeeded.
    if (vertex != 0) api.DeleteShader(vertex);
    if (fragment != 0) api.DeleteShader(fragment);
    state.program = linked;
    forgetLocations(state);
    return linked;
}

void GLBlitPrograms::drawQuad(BlitKind kind, const std::array<float, 4>& projection, const BlitQuad& quad,
                              const BlitColourMatrix* colourMatrix, uint32_t blend, float lumaOffset) {
    const GLuint name = program(kind);
    // Nothing is drawn, and no GL state is touched, for a kind without a usable program.
    if (name == 0) return;
    GLDispatch& api = gl();
    // Unchecked indexing is enough here: program() has already passed the same kind through at().
    KindState& state = kinds_[static_cast<size_t>(kind)];
    // Locations, looked up once per program.
    if (state.posLocation == -2) state.posLocation = api.GetAttribLocation(name, "pos");
    if (state.tex0Location == -2) state.tex0Location = api.GetAttribLocation(name, "tex0");
    if (state.projLocation == -2) state.projLocation = api.GetUniformLocation(name, "proj");
    // Stays -1 for the copying kinds, which declare no mat; the matrix upload below tests for
    // that.
    if (state.matLocation == -2) state.matLocation = api.GetUniformLocation(name, "mat");
    // Must come before the uniform calls, which act on the program in use.
    api.UseProgram(name);
    // Vertices straight from client memory.
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    // With no index buffer bound, DrawElements takes its last argument as a pointer to client
    // memory, not as a buffer offset.
    api.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const GLuint pos = static_cast<GLuint>(state.posLocation);
    const GLuint tex0 = static_cast<GLuint>(state.tex0Location);
    // Position and texture coordinate are interleaved in BlitVertex, so both arrays share its size
    // as stride and differ only in start. GL reads the memory at the draw, so quad must live until
    // then.
    api.VertexAttribPointer(pos, 2, GL_FLOAT, GL_FALSE, sizeof(BlitVertex), &quad[0].x);
    api.VertexAttribPointer(tex0, 2, GL_FLOAT, GL_FALSE, sizeof(BlitVertex), &quad[0].u);
    api.EnableVertexAttribArray(pos);
    api.EnableVertexAttribArray(tex0);
    // Uniforms only when they change.
    if (!state.projCached || state.projCache != projection) {
        state.projCache = projection;
        state.projCached = true;
        api.Uniform4f(state.projLocation, projection[0], projection[1], projection[2], projection[3]);
    }
    // A null matrix leaves the program's last one in force.
    if (colourMatrix != nullptr && state.matLocation >= 0 &&
        (!state.matCached || std::memcmp(&state.matCache, colourMatrix, sizeof(BlitColourMatrix)) != 0)) {
        state.matCache = *colourMatrix;
        state.matCached = true;
        const auto& r = colourMatrix->rows;
        // GL takes columns, so each group of four gathers one factor across the red, green and
        // blue rows: Y, then Cr, then Cb. The last column is what the shader adds first: the luma
        // offset in 256ths, negated (16 gives -0.0625), and -0.5 to centre each chroma value on
        // zero. Its final 0 leaves alpha alone.
        const std::array<float, 16> columns{r[0], r[3], r[6], 0.0f, r[1], r[4], r[7], 0.0f,
                                            r[2], r[5], r[8], 0.0f, lumaOffset * -0.00390625f, -0.5f, -0.5f, 0.0f};
        api.UniformMatrix4fv(state.matLocation, 1, GL_FALSE, columns.data());
    }
    for (int32_t unit = 0; unit < state.samplerCount; ++unit) {
        GLint& location = state.samplerLocations[static_cast<size_t>(unit)];
        if (location == -2) location = api.GetUniformLocation(name, kBlitSamplerNames[static_cast<size_t>(unit)]);
        // One remembered value serves all samplers. With one sampler, unit 0 is sent once and then
        // skipped. With two, a draw ends with 1 remembered, so the next draw sends both 0 and 1
        // again.
        if (unit != state.lastSamplerValue) {
            api.Uniform1i(location, unit);
            state.lastSamplerValue = unit;
        }
    }
    // Only bit 0 counts here. Set, it composites source-over and expects premultiplied colour;
    // clear, the quad replaces what the target holds.
    if ((blend & 1) != 0) {
        api.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        api.Enable(GL_BLEND);
    } else {
        api.Disable(GL_BLEND);
    }
    api.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kBlitQuadIndices.data());
}

// Forgets the program names without any GL call, for when they no longer name live objects;
// releaseGL is the variant that deletes them. The next draw of a kind compiles it anew.
bool GLBlitPrograms::reset() {
    for (KindState& state : kinds_) {
        state.program = 0;
        forgetLocations(state);
    }
    return true;
}

// Deletes the programs, so the context that owns them must be current. Zeroing each name keeps a
// second call from deleting it again and lets program() rebuild on demand.
void GLBlitPrograms::releaseGL() {
    GLDispatch& api = gl();
    for (KindState& state : kinds_) {
        if (state.program != 0) api.DeleteProgram(state.program);
        state.program = 0;
        forgetLocations(state);
    }
}

}  // namespace lumio
