/*
 * Turns a validated vertex and fragment pair into a linked GL program and keeps the pair's bytes,
 * so that variants can be built later at draw time. The owner's upload takes the guard, clears the
 * shadow, validates, then calls the second upload, which releases the old program and goes through
 * linkPair. Variants pass through the same linkPair after their bytes and usage are patched. The
 * entries of variants_ share one index, selected_, and entry 0 must exist at all times because the
 * accessors read through that index. Code here that issues GL calls needs a current context,
 * either from a guard or from the caller.
 */
#include "render/stage3d/gles/ProgramGL.h"

#include "base/errors/PlayerErrorTable.h"
#include "render/gpu/gl/GLShaderCompile.h"
#include "render/gpu/gl/ShaderSource.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/GLContextGuard.h"
#include "render/stage3d/gles/NativeShaderEncoder.h"
#include "render/stage3d/gles/TextureGL.h"
#include "render/stage3d/VoreProgram.h"

#include <algorithm>
#include <vector>

namespace lumio {

namespace {

// The info log of a shader or program object, through the given query.
template <typename Query>
std::string glObjectLog(GLuint object, Query query) {
    // GL writes at most 4096 characters including the terminator, so a longer log is cut rather
    // than overrunning the buffer.
    std::vector<GLchar> text(4096, '\0');
    GLsizei length = 0;
    query(object, static_cast<GLsizei>(text.size()), &length, text.data());
    return std::string(text.data(), static_cast<std::size_t>(std::max<GLsizei>(length, 0)));
}

std::string withoutTerminator(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

}  // namespace

ProgramGL::ProgramGL(Context3DCore* owner) : ProgramResource(owner) { variants_[0].sent.forget(); }

// After orphan() this finds no program and returns at once, so running both is harmless.
ProgramGL::~ProgramGL() { orphanGLProgram(); }

// A newly linked program holds none of the constants sent to an earlier one, so the record must be
// reset with every link; otherwise a draw comparing against it would skip values the new program
// lacks.
void ProgramGL::SentConstants::forget() {
    for (auto& registerValues : vertex) registerValues.fill(kUnknown);
    for (auto& registerValues : fragment) registerValues.fill(kUnknown);
    yflip = kUnknown;
}

void ProgramGL::orphanGLProgram() {
    // An empty entry 0 means there are no variants either: they are made only beside an uploaded
    // program, and release drops them together.
    if (variants_[0].program == nullptr) return;
    auto* context = static_cast<Context3DGL*>(owner());
    if (context == nullptr) {
        release(true);
        return;
    }
    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    // The shadow is cleared before release, because release destroys the variants and with them
    // the identities compared here.
    forgetInShadow(context->shadow());
    // When the guard failed no GL call may be made, so the names are forgotten instead of deleted.
    release(!guard.failed());
}

void ProgramGL::orphan() {
    // The GL program goes first, while owner() can still lead to the context's guard and shadow.
    orphanGLProgram();
    ProgramResource::orphan();
}

bool ProgramGL::upload(const uint8_t* vertexBytes, std::size_t vertexLength, const uint8_t* fragmentBytes,
                       std::size_t fragmentLength, Stage3DErrorTarget* toplevel, VoreErrorSink& sink) {
    auto* context = static_cast<Context3DGL*>(owner());
    if (context == nullptr) return false;
    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    if (guard.failed()) return false;
    // The program about to be replaced may be the one the shadow thinks is current.
    forgetInShadow(context->shadow());
    // validateAndLink takes the fragment program before the vertex program, the reverse of this
    // method's parameters. A pair that fails here also costs the resource its previous program.
    if (!validateAndLink(fragmentBytes, fragmentLength, vertexBytes, vertexLength, context->profileLevel(), toplevel, sink)) {
        release(true);
        return false;
    }
    const Context3DGLDevice& device = context->device();
    Target target;
    target.nativeBudget = context->profile() <= context3d::kProfileBaseline;
    target.constrained = context->profile() == context3d::kProfileBaselineConstrained;
    target.glsl.vendor = device.vendor.c_str();
    target.glsl.renderer = device.renderer.c_str();
    target.glsl.alphaSplit = compressedKindSplitsAlpha(device.compressedFormats);
    target.glsl.style = device.apiMajor >= 3 ? kGlslStyleEs300 : kGlslStyleEs100;
    // A negative unit count becomes 0; cast directly, -1 would turn into 4294967295 and let any
    // program pass the unit check in linkPair.
    target.textureUnits = static_cast<uint32_t>(std::max(device.maxTextureUnits, 0));
    if (!upload(vertexBytes, vertexLength, vertexUsage(), fragmentBytes, fragmentLength, fragmentUsage(), target, toplevel,
                sink)) {
        return false;
    }
    // A fresh identity after each successful upload keeps the shadow from taking the new program
    // for the replaced one.
    variants_[0].identity = context->nextIdentity();
    return true;
}

void ProgramGL::release(bool mayIssueGLCalls) {
    // Without permission to call GL the names are dropped; their context takes them down with it.
    for (Linked& linked : variants_) {
        if (!mayIssueGLCalls && linked.program != nullptr) linked.program->forgetNames();
    }
    // Shrinking to one entry would leave selected_ past the end if a variant was in use, hence its
    // reset below.
    variants_.resize(1);
    variants_[0].program.reset();
    variants_[0].splitReads = 0;
    selected_ = 0;
}

void ProgramGL::forgetInShadow(Context3DGLShadow& shadow) const {
    for (const Linked& linked : variants_) {
        if (shadow.program == linked.identity) shadow.program = Context3DGLShadow::kNoIdentity;
    }
}

namespace {

// The fragment program with every tex whose sampler has a bit in `samplers` and reads plain rgba
// (read format 0) made to read compressed alpha (format 2), whose alpha the lowering takes from the
// alpha texture; the usage's sampler operands likewise.
std::vector<uint8_t> withSplitReads(std::vector<uint8_t> bytes, VoreUsage& usage, uint32_t samplers) {
    constexpr uint64_t kFormatMask = uint64_t{0xF} << 40;
    constexpr uint64_t kSplitFormat = uint64_t{2} << 40;
    // Bits 0 to 15 hold the register, which must be below 16 to have a bit in the mask. With
    // samplers 0x5, register 2 in format 0 matches (5 >> 2 is 1), while register 1 does not (5 >>
    // 1 is 2, whose low bit is 0).
    const auto readsApart = [samplers](uint64_t sampler) {
        return (samplers >> (sampler & 0xF) & 1) != 0 && (sampler & 0xFFF0) == 0 && (sampler & kFormatMask) == 0;
    };
    for (std::size_t at = vore::kHeaderSize; at + vore::kTokenSize <= bytes.size(); at += vore::kTokenSize) {
        if (vore::readU32LE(&bytes[at]) != static_cast<uint32_t>(VoreOpcode::Tex)) continue;
        // The sampler operand is the second source, bytes 16 to 23 of the token; its read format
        // the low half of byte 21.
        const uint64_t sampler = uint64_t{vore::readU32LE(&bytes[at + 16])} | uint64_t{vore::readU32LE(&bytes[at + 20])} << 32;
        // Byte 21 holds bits 40 to 47 of the operand (16 + 40 / 8), so this writes the same format
        // field as kSplitFormat. The high half is kept: 0x10 becomes 0x12.
        if (readsApart(sampler)) bytes[at + 21] = static_cast<uint8_t>((bytes[at + 21] & 0xF0) | 2);
    }
    // The usage must agree with the patched bytes, since linkPair counts texture units from it and
    // the variant takes its fragmentSamplers from it.
    for (uint64_t& sampler : usage.textureSamplers) {
        if (readsApart(sampler)) sampler = (sampler & ~kFormatMask) | kSplitFormat;
    }
    return bytes;
}

}  // namespace

void ProgramGL::selectSplitReads(uint32_t samplers) {
    // Starting from the uploaded program makes every early return below fall back to it.
    selected_ = 0;
    if (samplers == 0 || variants_[0].program == nullptr) return;
    for (std::size_t at = 1; at < variants_.size(); ++at) {
        if (variants_[at].splitReads != samplers) continue;
        // A variant the device could not run is kept empty, so that it is tried once.
        if (variants_[at].program != nullptr) selected_ = at;
        return;
    }
    auto* context = static_cast<Context3DGL*>(owner());
    if (context == nullptr) return;
    // The entry is added before linking so that a failure is remembered too. Growing the vector
    // may move the entries, so references obtained earlier from sentConstants() or
    // fragmentSamplerWords() must not be used afterwards.
    Linked& variant = variants_.emplace_back();
    variant.splitReads = samplers;
    variant.sent.forget();
    VoreUsage fragment = fragmentUsage_;
    const std::vector<uint8_t> fragmentBytes = withSplitReads(fragmentBytes_, fragment, samplers);
    VoreErrorSink quiet;
    // No guard is taken here although linking issues GL calls, so the caller must have the context
    // current. The null toplevel and the local sink keep a failed variant from raising an error
    // for the draw.
    variant.program = linkPair(vertexBytes_.data(), vertexBytes_.size(), vertexUsage_, fragmentBytes.data(),
                               fragmentBytes.size(), fragment, target_, nullptr, quiet);
    if (variant.program == nullptr) return;
    variant.fragmentSamplers = fragment.textureSamplers;
    variant.identity = context->nextIdentity();
    selected_ = variants_.size() - 1;
}

bool checkNativeProgramPair(const uint8_t* vertexBytes, std::size_t vertexLength, const VoreUsage& vertexUsage,
                            const uint8_t* fragmentBytes, std::size_t fragmentLength, const VoreUsage& fragmentUsage,
                            bool constrained, VoreErrorSink& sink) {
    // The encoder rewrites the usage it is given: it works on copies, the resource keeps the
    // usage of the programs as uploaded.
    NativeShaderEncoder encoder(constrained, false);
    VoreUsage vertex = vertexUsage;
    if (!encoder.translate(static_cast<uint32_t>(VoreProgramType::Vertex), vertexBytes, vertexLength, vertex)) return true;
    // The vertex result is checked before the fragment program goes through the same encoder; the
    // last argument tells the check which stage it is judging.
    if (!checkNativeShaderBudget(encoder.budget(), sink, true)) return false;
    VoreUsage fragment = fragmentUsage;
    if (!encoder.translate(static_cast<uint32_t>(VoreProgramType::Fragment), fragmentBytes, fragmentLength, fragment)) return true;
    return checkNativeShaderBudget(encoder.budget(), sink, false);
}

bool glProgramLinked(const GLShaderProgram& program) {
    if (program.programName() == 0) return false;
    // Starting at GL_FALSE makes a query that writes nothing count as a failed link.
    GLint linked = GL_FALSE;
    gl().GetProgramiv(program.programName(), GL_LINK_STATUS, &linked);
    return linked != GL_FALSE;
}

// Builds the pair a second time just to collect messages, and deletes every object it made before
// returning. It needs a current context.
std::string glProgramFailureLog(const std::string& vertexText, const std::string& fragmentText) {
    GLDispatch& api = gl();
    std::string log;
    GLuint shaders[2] = {0, 0};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const std::string texts[2] = {withoutTerminator(vertexText), withoutTerminator(fragmentText)};
    bool compiled = true;
    // Both stages are compiled even when the first fails, so the log can carry the messages of
    // both.
    for (int stage = 0; stage < 2; ++stage) {
        shaders[stage] = api.CreateShader(kinds[stage]);
        const GLchar* text = texts[stage].c_str();
        // The null length array makes GL read each text up to its terminating null character.
        api.ShaderSource(shaders[stage], 1, &text, nullptr);
        api.CompileShader(shaders[stage]);
        GLint status = GL_FALSE;
        api.GetShaderiv(shaders[stage], GL_COMPILE_STATUS, &status);
        if (status == GL_FALSE) {
            compiled = false;
            log += glObjectLog(shaders[stage], [&api](GLuint o, GLsizei s, GLsizei* l, GLchar* t) { api.GetShaderInfoLog(o, s, l, t); });
        }
    }
    // Linking is tried only with two compiled shaders; otherwise the compile messages are the
    // whole log.
    if (compiled) {
        const GLuint program = api.CreateProgram();
        api.AttachShader(program, shaders[0]);
        api.AttachShader(program, shaders[1]);
        api.LinkProgram(program);
        log += glObjectLog(program, [&api](GLuint o, GLsizei s, GLsizei* l, GLchar* t) { api.GetProgramInfoLog(o, s, l, t); });
        api.DeleteProgram(program);
    }
    for (GLuint shader : shaders) api.DeleteShader(shader);
    return log;
}

bool ProgramGL::upload(const uint8_t* vertexBytes, std::size_t vertexLength, const VoreUsage& vertexUsage,
                       const uint8_t* fragmentBytes, std::size_t fragmentLength, const VoreUsage& fragmentUsage,
                       const Target& target, Stage3DErrorTarget* toplevel, VoreErrorSink& sink) {
    // Releasing with true deletes GL names, so the owning context must already be current here.
    release(true);
    Linked& uploaded = variants_[0];
    uploaded.sent.forget();
    uploaded.program = linkPair(vertexBytes, vertexLength, vertexUsage, fragmentBytes, fragmentLength, fragmentUsage,
                                target, toplevel, sink);
    if (uploaded.program == nullptr) return false;
    uploaded.fragmentSamplers = fragmentUsage.textureSamplers;
    // The pair is stored only after a successful link, and selectSplitReads patches a copy of it,
    // so each variant starts from the program as uploaded.
    vertexBytes_.assign(vertexBytes, vertexBytes + vertexLength);
    fragmentBytes_.assign(fragmentBytes, fragmentBytes + fragmentLength);
    vertexUsage_ = vertexUsage;
    fragmentUsage_ = fragmentUsage;
    target_ = target;
    return true;
}

std::unique_ptr<GLShaderProgram> ProgramGL::linkPair(const uint8_t* vertexBytes, std::size_t vertexLength,
                                                     const VoreUsage& vertexUsage, const uint8_t* fragmentBytes,
                                                     std::size_t fragmentLength, const VoreUsage& fragmentUsage,
                                                     const Target& target, Stage3DErrorTarget* toplevel,
                                                     VoreErrorSink& sink) {
    sink.toplevel = toplevel;
    // Programs that would not fit the baseline hardware class fail alike on every device.
    if (target.nativeBudget && !checkNativeProgramPair(vertexBytes, vertexLength, vertexUsage, fragmentBytes,
                                                       fragmentLength, fragmentUsage, target.constrained, sink)) {
        return nullptr;
    }

    // A program whose samplers (two units for each alpha read apart) need more units than the device
    // has cannot run on it.
    const bool split = target.glsl.alphaSplit;
    // With 16 units, nine samplers that each read alpha apart need 18 and the pair is refused
    // before any translation.
    if (glslSamplerUnitsNeeded(fragmentUsage.textureSamplers.data(), fragmentUsage.textureSamplers.size(), split) >
            target.textureUnits ||
        glslSamplerUnitsNeeded(vertexUsage.vertexSamplers.data(), vertexUsage.vertexSamplers.size(), split) >
            target.textureUnits) {
        if (toplevel != nullptr) {
            (void)sink.failWithText(static_cast<int32_t>(PlayerError::NativeShaderCompilationFailedEnGL),
                                    "The VORE program needs more texture units than the device has.");
        }
        return nullptr;
    }

    // Both stages into one builder, then one link.
    ShaderSource builder;
    // The translator works on copies, so the records that upload stores afterwards stay as the
    // caller gave them.
    VoreUsage vertex = vertexUsage;
    VoreUsage fragment = fragmentUsage;
    const bool translated =
        translateVoreToGlsl(builder, ShaderSource::kVertexStage, vertexBytes, vertexLength, vertex, target.glsl) &&
        translateVoreToGlsl(builder, ShaderSource::kFragmentStage, fragmentBytes, fragmentLength, fragment, target.glsl);
    // This text stands when either stage fails to translate; a failed link replaces it with the
    // driver's messages.
    std::string log = "The VORE program could not be translated.";
    if (translated) {
        std::unique_ptr<GLShaderProgram> program = builder.link();
        if (glProgramLinked(*program)) return program;
        // The sources are read while the failed program still exists; it is destroyed at the end
        // of this block.
        log = glProgramFailureLog(program->vertexSource(), program->fragmentSource());
    }
    if (toplevel != nullptr) (void)sink.failWithText(static_cast<int32_t>(PlayerError::NativeShaderCompilationFailedEnGL), log);
    return nullptr;
}

}  // namespace lumio
