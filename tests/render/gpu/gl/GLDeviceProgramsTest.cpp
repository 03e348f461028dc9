// The shader source builder and program object, the blit programs and the render-to-texture helper:
// texts as GL receives them, programs that link on the host's driver and pass the reference
// validator, failed programs whose setters set nothing, and the uniform caches.
#include <gtest/gtest.h>

#include "render/gpu/gl/GLBlitPrograms.h"
#include "render/gpu/gl/GLRenderToTextureHelper.h"
#include "render/gpu/gl/ShaderSource.h"
#include "support/TestDevices.h"
#include "support/GLTestDrawing.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lumio::test {
namespace {

// Whether the reference validator accepts a text as an OpenGL ES stage; skipped without it.
std::optional<bool> validatorAccepts(const std::string& text, bool fragment) {
#ifdef LUMIO_GLSLANG_VALIDATOR
    // mkstemp writes the generated name over the six X characters, so the path has to be a
    // writable array and not a pointer to a literal.
    char path[] = "/tmp/lumio-glsl-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::nullopt;
    close(fd);
    // The validator tells the stage from the file extension, which the name made by mkstemp lacks.
    // The text therefore goes into a second file beside the reserved one, and both are removed at
    // the end.
    const std::string file = std::string(path) + (fragment ? ".frag" : ".vert");
    {
        // The stream lives in a block of its own because its destructor flushes and closes the
        // file. Without that, the validator could read a text that is still partly in the buffer.
        std::ofstream out(file);
        out << text;
    }
    // Only the exit status matters, so the validator's messages are discarded. A validator that
    // cannot be started also gives a nonzero status and reads as a rejection, not as a skipped
    // check.
    const std::string command = std::string(LUMIO_GLSLANG_VALIDATOR) + " " + file + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::remove(file.c_str());
    std::remove(path);
    return status == 0;
#else
    (void)text;
    (void)fragment;
    // Without a validator built in there is no verdict. Callers test has_value() first, so an
    // empty result skips their expectation and does not fail it.
    return std::nullopt;
#endif
}

// A stage text as the driver sees it, with the version line an OpenGL ES 2 driver assumes.
std::string asEs100(const std::string& text) {
    // Stage texts end in an explicit zero byte, as the assembly test below shows. It is stripped
    // from a copy so that it does not end up in the validator's file.
    std::string body = text;
    while (!body.empty() && body.back() == '\0') body.pop_back();
    // rfind with position 0 matches only at the very start, so a text opening with "#version 300
    // es" stays as it is and one without a version line gets "#version 100".
    return body.rfind("#version", 0) == 0 ? body : "#version 100\n" + body;
}

// One source object is grown step by step and its text read after each step, so every expectation
// depends on the calls before it.
TEST(GLShaderSourceText, StagesAssembleAsGLReceivesThem) {
    ShaderSource source;
    EXPECT_EQ(source.stageText(ShaderSource::kVertexStage), "");
    source.addDeclarations(ShaderSource::kVertexStage, "attribute vec2 p;\n");
    EXPECT_EQ(source.state(ShaderSource::kVertexStage), ShaderSource::StageState::Assembled);
    // The expected string is built with a length because the plain literal constructor would stop
    // at the zero byte. The 34 bytes are 18 of declarations, 14 of "void main() {" with its
    // newline, the closing brace and the zero.
    EXPECT_EQ(source.stageText(ShaderSource::kVertexStage), std::string("attribute vec2 p;\nvoid main() {\n}\0", 34))
        << "an empty body still closes main";
    source.addBody(ShaderSource::kVertexStage, "  gl_Position = vec4(p, 0.0, 1.0);\n");
    // The body adds 35 bytes, from 34 to 69, and lands between the opening of main and its brace.
    // Change the body text and this length has to change with it.
    EXPECT_EQ(source.stageText(ShaderSource::kVertexStage),
              std::string("attribute vec2 p;\nvoid main() {\n  gl_Position = vec4(p, 0.0, 1.0);\n}\0", 69));
    // A complete source brings its own main, so nothing is wrapped around it: 15 bytes of text and
    // the final zero make 16.
    source.setCompleteSource(ShaderSource::kFragmentStage, "void main() {}\n");
    EXPECT_EQ(source.stageText(ShaderSource::kFragmentStage), std::string("void main() {}\n\0", 16));
    // A name of 80 characters is longer than a named value stores. It is cut to its first 63
    // characters and not refused.
    const std::string longName(80, 's');
    source.addNamedValue(ShaderSource::kFragmentStage, 3, longName.c_str());
    // Stage 7 is neither the vertex nor the fragment stage. The size check that follows shows that
    // the value did not slip into the fragment stage's list.
    source.addNamedValue(7, 1, "ignored");
    ASSERT_EQ(source.namedValues(ShaderSource::kFragmentStage).size(), 1u);
    EXPECT_EQ(std::string(source.namedValues(ShaderSource::kFragmentStage)[0].name), std::string(63, 's'));
    source.clear();
    EXPECT_EQ(source.state(ShaderSource::kVertexStage), ShaderSource::StageState::Empty);
}

// One program to build. `links` decides both what the validator must say of the fragment text and
// which half of the uniform checks runs; the vertex text has to be valid in every case.
struct BuilderCase {
    const char* what;
    const char* vertexDeclarations;
    const char* vertexBody;
    const char* fragmentDeclarations;
    const char* fragmentBody;
    bool links;
};

// Each case goes through the builder, the driver and, where present, the validator, so the
// assembled text is judged twice independently. The last case breaks only its fragment stage and
// checks that the returned program object can still be called.
TEST(GLShaderProgramBuild, ProgramsLinkValidateAndSetUniforms) {
    GLTestHost host(16, 16);
    LUMIO_REQUIRE_GL(host);
    const BuilderCase cases[] = {
        {"ES 100", "attribute vec2 pos;\nuniform vec4 proj;\n", "  gl_Position = vec4(pos * proj.xy + proj.zw, 0.0, 1.0);\n",
         "precision mediump float;\nuniform sampler2D tex;\nuniform sampler2D mask;\nuniform vec4 tint;\n",
         "  gl_FragColor = texture2D(tex, vec2(0.5)) * texture2D(mask, vec2(0.5)).a * tint;\n", true},
        {"ES 300", "#version 300 es\nin vec2 pos;\nuniform vec4 proj;\n",
         "  gl_Position = vec4(pos * proj.xy + proj.zw, 0.0, 1.0);\n",
         "#version 300 es\nprecision mediump float;\nuniform sampler2D tex;\nuniform sampler2D mask;\nuniform vec4 tint;\n"
         "out vec4 colour;\n",
         "  colour = texture(tex, vec2(0.5)) * texture(mask, vec2(0.5)).a * tint;\n", true},
        {"a fragment stage that does not compile", "attribute vec2 pos;\nuniform vec4 proj;\n",
         "  gl_Position = vec4(pos, 0.0, 1.0) * proj;\n", "precision mediump float;\nuniform vec4 tint;\n",
         "  gl_FragColor = undeclared * tint;\n", false},
    };
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShaderSource source;
        source.addDeclarations(ShaderSource::kVertexStage, c.vertexDeclarations);
        source.addBody(ShaderSource::kVertexStage, c.vertexBody);
        source.addDeclarations(ShaderSource::kFragmentStage, c.fragmentDeclarations);
        source.addBody(ShaderSource::kFragmentStage, c.fragmentBody);
        // Attribute bindings take effect when a program links, so this has to come before link().
        // Location 3 is an unlikely pick for a driver with a single attribute, which makes reading
        // 3 back later good evidence that the binding was applied.
        source.bindAttribute(3, "pos");
        source.addSampler(0, "tex", 0);
        source.addSampler(1, "mask", 1);
        const std::string vertexText = source.stageText(ShaderSource::kVertexStage);
        const std::string fragmentText = source.stageText(ShaderSource::kFragmentStage);
        // Counts start here so that the two Uniform1i calls expected below can only come from
        // link(), which hands each sampler its unit.
        gl().resetCounts();
        std::unique_ptr<GLShaderProgram> program = source.link();
        ASSERT_NE(program, nullptr) << "a program comes back whether or not it linked";
        const std::optional<bool> vertexValid = validatorAccepts(asEs100(vertexText), false);
        const std::optional<bool> fragmentValid = validatorAccepts(asEs100(fragmentText), true);
        if (vertexValid.has_value()) {
            EXPECT_TRUE(*vertexValid) << vertexText;
        }
        if (fragmentValid.has_value()) {
            // The validator and the driver have to agree: the text with the undeclared identifier
            // is rejected by one and fails to link in the other.
            EXPECT_EQ(*fragmentValid, c.links) << fragmentText;
        }
        const std::array<float, 4> tint{0.5f, 0.25f, 1.0f, 1.0f};
        if (c.links) {
            EXPECT_EQ(gl().calls(GLCall::Uniform1i), 2u) << "both samplers got their units";
            EXPECT_EQ(gl().GetAttribLocation(program->programName(), "pos"), 3);
            EXPECT_TRUE(program->setUniform4fv("tint", tint.data(), 1));
            EXPECT_TRUE(program->setColorUniform("tint", 255, 128, 0, 255));
            EXPECT_TRUE(program->hasUniform("proj"));
        } else {
            // Counting again from zero leaves out whatever link() did, so the sum checked below
            // covers the failed setters alone.
            gl().resetCounts();
            EXPECT_FALSE(program->setUniform4fv("tint", tint.data(), 1));
            EXPECT_FALSE(program->setUniform1f("tint", 1.0f));
            EXPECT_FALSE(program->hasUniform("tint"));
            EXPECT_EQ(gl().calls(GLCall::Uniform4fv) + gl().calls(GLCall::Uniform1f), 0u) << "setters set nothing";
        }
    }
}

// Sources with missing stages. An empty one creates no shader object and yields program name 0,
// and use() on it still reports success.
TEST(GLShaderProgramBuild, EmptyAndVertexOnlySources) {
    GLTestHost host(16, 16);
    LUMIO_REQUIRE_GL(host);
    ShaderSource empty;
    gl().resetCounts();
    std::unique_ptr<GLShaderProgram> none = empty.link();
    EXPECT_EQ(none->programName(), 0u);
    EXPECT_EQ(gl().calls(GLCall::CreateShader), 0u);
    EXPECT_TRUE(none->use());

    ShaderSource vertexOnly;
    vertexOnly.setCompleteSource(ShaderSource::kVertexStage, "void main() { gl_Position = vec4(0.0); }\n\0\0");
    gl().resetCounts();
    std::unique_ptr<GLShaderProgram> program = vertexOnly.link();
    // One stage means one shader created and one attached. The link result is not checked, since
    // whether a program with a vertex stage alone links depends on the GL flavour.
    EXPECT_EQ(gl().calls(GLCall::CreateShader), 1u);
    EXPECT_EQ(gl().calls(GLCall::AttachShader), 1u);
    EXPECT_NE(program->vertexShader(), 0u) << "trailing zero bytes are not handed to GL";
    EXPECT_EQ(program->fragmentShader(), 0u);
}

// Sets 65 uniforms twice. The first pass looks the names up and fills the cache's 64 places; in
// the second, 64 names are found there and the one left over costs a lookup on each use.
TEST(GLShaderProgramBuild, LocationCacheHoldsSixtyFourNames) {
    GLTestHost host(16, 16);
    LUMIO_REQUIRE_GL(host);
    // OpenGL ES fragment shaders have no default precision for float, so the uniforms could not be
    // declared without this line.
    std::string declarations = "precision mediump float;\n";
    std::string body = "  vec4 sum = vec4(0.0);\n";
    std::vector<std::string> names;
    for (int32_t at = 0; at < 65; ++at) {
        names.push_back("u" + std::to_string(at));
        declarations += "uniform float " + names.back() + ";\n";
        // Each uniform has to contribute to the output. A linker may drop an unused one, its
        // location would then be -1, and its setter could not succeed.
        body += "  sum.x += " + names.back() + ";\n";
    }
    body += "  gl_FragColor = sum;\n";
    ShaderSource source;
    source.setCompleteSource(ShaderSource::kVertexStage, "attribute vec4 p;\nvoid main() { gl_Position = p; }\n");
    source.addDeclarations(ShaderSource::kFragmentStage, declarations.c_str());
    source.addBody(ShaderSource::kFragmentStage, body.c_str());
    std::unique_ptr<GLShaderProgram> program = source.link();
    ASSERT_NE(program->programName(), 0u);
    for (const std::string& name : names) EXPECT_TRUE(program->setUniform1f(name.c_str(), 1.0f)) << name;
    EXPECT_EQ(program->cachedLocations(), GLShaderProgram::kLocationCacheSize);
    gl().resetCounts();
    // The value changes from 1 to 2, and all 65 Uniform1f calls are still expected. It is the
    // locations that are remembered here, so a cached name saves the query but not the call that
    // sets the value.
    for (const std::string& name : names) EXPECT_TRUE(program->setUniform1f(name.c_str(), 2.0f));
    EXPECT_EQ(gl().calls(GLCall::GetUniformLocation), 1u) << "only the 65th name is asked for again";
    EXPECT_EQ(gl().calls(GLCall::Uniform1f), 65u);
}

// Programs marked as translated find their constants through a table filled at link time instead
// of by name. The table mixes two kinds of entry: uniform locations, with -1 for absent ones, and
// the highest register number used in each stage.
TEST(GLShaderProgramBuild, Stage3DConstantTable) {
    GLTestHost host(16, 16);
    LUMIO_REQUIRE_GL(host);
    ShaderSource source;
    source.addDeclarations(ShaderSource::kVertexStage,
                           "attribute vec4 va0;\nuniform vec4 vcarrr[8];\nuniform float yflip;\n");
    // Reading both vcarrr[0] and vcarrr[7] keeps the array active up to its last element, which is
    // why 7 is expected as the highest vertex register.
    source.addBody(ShaderSource::kVertexStage, "  gl_Position = va0 * vcarrr[0] + vcarrr[7];\n  gl_Position.y *= yflip;\n");
    source.markTranslated(ShaderSource::kVertexStage);
    source.addDeclarations(ShaderSource::kFragmentStage, "precision mediump float;\nuniform vec4 fc0;\nuniform vec4 fc3;\n");
    source.addBody(ShaderSource::kFragmentStage, "  gl_FragColor = fc0 + fc3;\n");
    source.markTranslated(ShaderSource::kFragmentStage);
    std::unique_ptr<GLShaderProgram> program = source.link();
    ASSERT_NE(program->programName(), 0u);
    ASSERT_TRUE(program->constantTable().has_value());
    // This reference points into the program's own table, so the program has to stay alive while
    // it is used.
    const auto& table = program->constantTable()->locations;
    EXPECT_GE(table[Stage3DConstantTable::kVcarrr], 0);
    // An entry holding a register number, not a location: fc3 is the highest fragment constant
    // declared. The gap at fc1 has to read -1, so the registers below the highest one are not
    // necessarily present.
    EXPECT_EQ(table[Stage3DConstantTable::kHighestFragment], 3);
    EXPECT_GE(table[Stage3DConstantTable::kFirstFragment + 0], 0);
    EXPECT_EQ(table[Stage3DConstantTable::kFirstFragment + 1], -1);
    EXPECT_GE(table[Stage3DConstantTable::kFirstFragment + 3], 0);
    EXPECT_EQ(table[Stage3DConstantTable::kHighestVertex], 7);
    EXPECT_GE(table[Stage3DConstantTable::kYflip], 0);
    EXPECT_EQ(program->cachedLocations(), 0u) << "translated programs bypass the location cache";
    // The first argument picks the prefix, 0 for "vc" and 1 for "fc", and the second is appended
    // in decimal, here with two and three digits.
    EXPECT_STREQ(program->constantRegisterName(0, 12).name, "vc12");
    EXPECT_STREQ(program->constantRegisterName(1, 199).name, "fc199");
}

// A program that records what the interface's defaults reduce every setter to.
class RecordingProgram final : public IShaderProgram {
public:
    bool setUniform4fv(const char* /*name*/, const float* values, int32_t count) override {
        // At most one vector of four floats is copied, however large the count, so the recorder
        // does not read past a short buffer. The full count is stored beside it, which is what the
        // matrix checks need.
        calls.push_back({std::vector<float>(values, values + std::min(count, 1) * 4), count});
        return true;
    }
    // The remaining overrides just report success and record nothing, so `calls` holds
    // four-component calls alone.
    [[nodiscard]] bool hasUniform(const char*) override { return true; }
    bool use() override { return true; }
    bool unuse() override { return true; }
    bool setUniform1i(const char*, int32_t) override { return true; }
    std::vector<std::pair<std::vector<float>, int32_t>> calls;
};

// Calls the setters that RecordingProgram does not override and looks at what arrives in
// setUniform4fv. Five setter calls must give exactly five records, in the same order.
TEST(GLShaderProgramInterface, DefaultsReduceToFourComponentSetter) {
    RecordingProgram program;
    const std::array<float, 16> m{};
    program.setUniform1f("a", 2.0f);
    program.setUniform3f("a", 1.0f, 2.0f, 3.0f);
    // Colour bytes are divided by 255, so 51 arrives as 0.2. It is the third component, index 2,
    // and compared with a small tolerance because 0.2 has no exact float form.
    program.setColorUniform("a", 255, 0, 51, 255);
    // Counts are turned from matrices into vectors: two 4 x 4 matrices become 8, and the one 3 x 3
    // matrix below becomes 3.
    program.setUniformMatrix4fv("a", m.data(), 2);
    program.setUniformMatrix3fv("a", m.data(), 1);
    ASSERT_EQ(program.calls.size(), 5u);
    EXPECT_EQ(program.calls[0].first, (std::vector<float>{2, 0, 0, 0}));
    EXPECT_EQ(program.calls[1].first, (std::vector<float>{1, 2, 3, 0}));
    EXPECT_NEAR(program.calls[2].first[2], 0.2f, 1e-6f);
    EXPECT_EQ(program.calls[3].second, 8) << "a 4 x 4 matrix is four vectors";
    EXPECT_EQ(program.calls[4].second, 3);
}

// First every kind is built and its text validated, then quads are drawn while GL calls are
// counted. The loop has already asked for each program, so building them does not disturb the
// counts afterwards.
TEST(GLBlitProgramsDraw, ProgramsValidateAndUniformsAreCached) {
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLBlitPrograms& programs = device.context->blitPrograms();
    // Whether the external image kind can be built depends on the driver, so its expectation is
    // taken from the extension list and not fixed.
    const bool externalImages = extensionListed(device.context->platformContext()->caps().extensions.c_str(),
                                                "GL_OES_EGL_image_external");
    struct KindCase {
        BlitKind kind;
        bool builds;
    };
    const KindCase kinds[] = {{BlitKind::Copy, true},          {BlitKind::SwapRedBlue, true},
                              {BlitKind::RectangleTexture, false}, {BlitKind::YuvTwoPlane, true},
                              {BlitKind::YuvThreePlane, true}, {BlitKind::YuvPacked, true},
                              {BlitKind::ExternalImage, externalImages}, {static_cast<BlitKind>(6), false}};
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        EXPECT_EQ(programs.program(k.kind) != 0, k.builds);
        const char* fragment = blitFragmentSource(k.kind);
        // A kind may have no fragment text, and a null pointer must not reach asEs100. The
        // external image kind is left out of validation as well, because its result hangs on an
        // extension.
        if (fragment == nullptr || k.kind == BlitKind::ExternalImage) continue;
        const std::optional<bool> valid = validatorAccepts(asEs100(fragment), true);
        if (valid.has_value()) {
            EXPECT_EQ(*valid, k.builds) << "the rectangle kind is not OpenGL ES";
        }
    }
    const std::optional<bool> vertexValid = validatorAccepts(asEs100(blitVertexSource()), false);
    if (vertexValid.has_value()) {
        EXPECT_TRUE(*vertexValid);
    }

    // Two scales followed by two offsets, taking pixels with the origin at the top left to clip
    // space. The corner (0, 0) goes to (-1, 1), and (16, 16) goes to 16 * 2 / 16 - 1 = 1 across
    // and -1 down.
    const std::array<float, 4> projection{2.0f / 16, -2.0f / 16, -1, 1};
    // Each corner is x, y, u, v, in the order top left, top right, bottom left, bottom right.
    const BlitQuad quad{{{0, 0, 0, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}, {16, 16, 1, 1}}};
    gl().resetCounts();
    programs.drawQuad(BlitKind::SwapRedBlue, projection, quad, nullptr, 0, 0);
    // The same draw again: the quad itself is drawn twice, but the projection already held by the
    // program is not sent a second time.
    programs.drawQuad(BlitKind::SwapRedBlue, projection, quad, nullptr, 0, 0);
    EXPECT_EQ(gl().calls(GLCall::Uniform4f), 1u) << "the same projection is set once";
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 2u);
    gl().resetCounts();
    BlitColourMatrix matrix;
    // Nine coefficients for turning YUV into RGB. They reach GL through a single 4 x 4 matrix
    // uniform, so one UniformMatrix4fv call is what the check below counts.
    matrix.rows = {1, 0, 1.4f, 1, -0.34f, -0.71f, 1, 1.77f, 0};
    programs.drawQuad(BlitKind::YuvTwoPlane, projection, quad, &matrix, 0, 16);
    programs.drawQuad(BlitKind::YuvTwoPlane, projection, quad, &matrix, 0, 16);
    // Two planes times two draws gives four. Sampler units are not cached the way the projection
    // and the colour matrix are.
    EXPECT_EQ(gl().calls(GLCall::Uniform1i), 4u) << "two samplers, set again on every draw";
    EXPECT_EQ(gl().calls(GLCall::UniformMatrix4fv), 1u) << "an unchanged colour matrix is not sent again";
    gl().resetCounts();
    // Drawing with a kind that has no program must return before any draw call, since there would
    // be nothing valid to draw with.
    programs.drawQuad(static_cast<BlitKind>(6), projection, quad, nullptr, 0, 0);
    EXPECT_EQ(gl().calls(GLCall::DrawElements), 0u) << "a kind without a program draws nothing";
}

// A source of one plane whose rows are numbered in their red byte.
class RowNumberedPlane final : public BlitFrameSource {
public:
    // Every byte starts at 255, so the picture is opaque, and then red is set to four times the
    // row number. Row 63 gives 252; from row 64 on the byte would wrap and rows could no longer be
    // told apart.
    RowNumberedPlane(int32_t width, int32_t height) {
        GLDispatch& api = gl();
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) pixels[(static_cast<size_t>(y) * width + x) * 4] = static_cast<uint8_t>(y * 4);
        }
        api.GenTextures(1, &texture);
        api.BindTexture(GL_TEXTURE_2D, texture);
        // Nearest filtering keeps each sampled red byte equal to one row's number instead of a mix
        // of two. It also makes the texture usable with a single level, as the default minifying
        // filter expects mipmaps.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Deleting the texture needs the GL context, so a plane has to be declared after the device
    // that owns the context and is then destroyed before it.
    ~RowNumberedPlane() override { gl().DeleteTextures(1, &texture); }
    void bindPlanes() override {
        gl().ActiveTexture(GL_TEXTURE0);
        // Binds on unit 0, selected just above. unbindPlanes() does not select a unit and clears
        // whichever one is active at the time.
        gl().BindTexture(GL_TEXTURE_2D, texture);
    }
    void unbindPlanes() override { gl().BindTexture(GL_TEXTURE_2D, 0); }
    GLuint texture = 0;
};

// Checks the quad's coordinates by arithmetic alone, before any device exists, and then renders
// real frames to see that the same rows arrive in the texture.
TEST(GLRenderToTexture, FramesOfAnyHeightStartAtTheSourcesFirstRow) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t textureWidth;
        int32_t textureHeight;
    };
    // The textures are the frame sizes rounded up to powers of two, so heights of 50 and 33 fill
    // only part of a 64 row texture while 64 fills it completely.
    const Case cases[] = {{100, 50, 128, 64}, {64, 50, 64, 64}, {64, 64, 64, 64}, {40, 33, 64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const BlitQuad quad = renderFrameQuad(c.width, c.height, c.textureWidth, c.textureHeight, 1.0f / c.textureWidth,
                                              1.0f / c.textureHeight);
        EXPECT_FLOAT_EQ(quad[2].v, 0.0f) << "bottom row";
        EXPECT_FLOAT_EQ(quad[3].v, 0.0f);
        // The top edge stops at the frame's share of the texture height: 50 / 64 = 0.78125 for the
        // first two cases, 1 for the third and 33 / 64 = 0.515625 for the last.
        EXPECT_FLOAT_EQ(quad[0].v, static_cast<float>(c.height) / c.textureHeight) << "top row";
        EXPECT_FLOAT_EQ(quad[1].u, 1.0f);
    }
    DirectDevice device(16, 16);
    LUMIO_REQUIRE_GL(device.host);
    ASSERT_TRUE(device.context->initialize());
    GLRenderToTextureHelper helper(*device.context);
    RowNumberedPlane plane(64, 64);
    // The 50 row frame is stretched over all 64 rows of the target, so some source rows appear
    // twice and rows 50 to 63 of the source must not appear.
    ASSERT_TRUE(helper.renderFrame(nullptr, 64, 50, plane, BlitKind::Copy, 0, 1.0f / 64, 1.0f / 64));
    EXPECT_EQ(helper.textureWidth(), 64);
    EXPECT_EQ(helper.textureHeight(), 64);
    const std::vector<uint8_t> pixels = readTexture(helper.texture(), 64, 64);
    // Rows of the rendered texture sample the source's rows 0 to 49 from the texture's bottom up.
    for (int32_t row = 0; row < 64; ++row) {
        // The centre of each target row is scaled back to the source. Row 0 gives 0.5 * 50 / 64 =
        // 0.39, so source row 0; row 63 gives 49.6, so source row 49.
        const int32_t expectedSource = static_cast<int32_t>(std::floor((row + 0.5) * 50.0 / 64.0));
        // Neighbouring source rows differ by 4 in red, so the tolerance of 4 allows the driver's
        // rounding to pick the row next to the expected one, but no further.
        EXPECT_NEAR(pixels[static_cast<size_t>(row) * 64 * 4], expectedSource * 4, 4) << "row " << row;
    }
    // A fresh helper starts without a texture, so the sizes checked next come from this frame
    // alone: 100 goes up to 128 and 50 to 64.
    GLRenderToTextureHelper sized(*device.context);
    ASSERT_TRUE(sized.renderFrame(nullptr, 100, 50, plane, BlitKind::Copy, 0, 1, 1));
    EXPECT_EQ(sized.textureWidth(), 128);
    EXPECT_EQ(sized.textureHeight(), 64);
    // Repeating the call with identical arguments must still report success, because the texture
    // already holds the frame.
    EXPECT_TRUE(sized.renderFrame(nullptr, 100, 50, plane, BlitKind::Copy, 0, 1, 1)) << "nothing new: no work";
    // A frame without width is refused, and this helper has never rendered anything it could fall
    // back on.
    GLRenderToTextureHelper empty(*device.context);
    EXPECT_FALSE(empty.renderFrame(nullptr, 0, 50, plane, BlitKind::Copy, 0, 1, 1));
}

}  // namespace
}  // namespace lumio::test
