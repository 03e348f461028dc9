// The draw-time half of Context3DGL: each piece of render state sent only where it differs from the
// shadow of what the context sent last.
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/Context3DCodes.h"
#include "render/stage3d/gles/BufferGL.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/Context3DGLEnums.h"
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "render/stage3d/gles/TextureGL.h"
#include "render/stage3d/gles/VoreGlslTranslator.h"
#include "render/stage3d/gles/VoreOperand.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace lumio {

namespace {

// These codes are row numbers of the tables behind glBlendFactorOf and glCompareOf: blend 1 is
// GL_ONE, blend 0 is GL_ZERO and compare 0 is GL_ALWAYS.
constexpr uint32_t kStateBlendOne = 1;
constexpr uint32_t kStateBlendZero = 0;
constexpr uint32_t kStateCompareAlways = 0;
constexpr uint32_t kStateBytes4Format = 65;

// Sampler word fields.
constexpr uint32_t kStateWrapRepeat = 1;
constexpr uint32_t kStateWrapClampURepeatV = 2;
constexpr uint32_t kStateWrapRepeatUClampV = 3;
constexpr uint32_t kStateFilterNearest = 0;
constexpr uint32_t kStateMipNearest = 1;
constexpr uint32_t kStateMipLinear = 2;

// The core's front is GL's back while yFlip is false, and the two agree once it is true, because
// mirroring the picture vertically reverses the winding of every triangle.
GLenum glCullFaceOf(uint32_t face, bool yFlip) {
    if (face == context3d::kFaceFrontAndBack) return GL_FRONT_AND_BACK;
    const bool front = face == context3d::kFaceFront;
    // Front with yFlip false compares true with false and gives GL_BACK; back with yFlip false
    // compares equal and gives GL_FRONT.
    return (front == yFlip) ? GL_FRONT : GL_BACK;
}

// Sends filtering and wrapping to the texture bound on the active unit, where they differ from what
// the record last applied.
void sendSamplerSettings(const GLTextureRecord& record, SamplerWord word, uint32_t mipFilter) {
    // TexParameteri acts on whatever the active unit has bound, so the caller binds the texture
    // through bindSamplerUnit first. The record is only read here, which lets the same settings go
    // to both a colour and an alpha texture.
    GLDispatch& api = gl();
    const GLenum target = record.target();
    const bool known = record.samplerKnown;
    const SamplerWord old = record.samplerWord;
    // The old word is meaningful only once samplerKnown is set; until then both groups of settings
    // are sent whatever it holds.
    if (!known || old.filter() != word.filter() || old.mipFilter() != mipFilter) {
        // Anisotropic filters act as linear.
        const bool nearest = word.filter() == kStateFilterNearest;
        GLenum minFilter = nearest ? GL_NEAREST : GL_LINEAR;
        // Only the minifying filter has mipmap variants in GL, so the mip filter leaves MAG_FILTER
        // alone. With neither mip value the plain filter chosen above stays.
        if (mipFilter == kStateMipNearest) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
        if (mipFilter == kStateMipLinear) minFilter = nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
        api.TexParameteri(target, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        api.TexParameteri(target, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    }
    if (target != GL_TEXTURE_CUBE_MAP && (!known || old.wrap() != word.wrap())) {
        const uint32_t wrap = word.wrap();
        // Each axis is decided on its own: wrap 2 clamps S and repeats T, wrap 3 does the reverse,
        // and any value other than 1, 2 or 3 clamps both.
        const bool repeatS = wrap == kStateWrapRepeat || wrap == kStateWrapRepeatUClampV;
        const bool repeatT = wrap == kStateWrapRepeat || wrap == kStateWrapClampURepeatV;
        api.TexParameteri(target, GL_TEXTURE_WRAP_S, repeatS ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        api.TexParameteri(target, GL_TEXTURE_WRAP_T, repeatT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

// Records the settings sent to the record's textures.
void rememberSamplerSettings(GLTextureRecord& record, SamplerWord word, uint32_t mipFilter) {
    // The mip filter actually applied is kept (it may differ from the word's on some GPUs).
    record.samplerWord = SamplerWord{(word.bits & ~(uint64_t{0xF} << samplerbits::kMipFilterShift)) |
                                     uint64_t{mipFilter} << samplerbits::kMipFilterShift};
    // From here on the stored word is what later draws compare against, so this may run only after
    // the settings reached all of the record's textures.
    record.samplerKnown = true;
}

}  // namespace

// Source and destination are compared as a pair, since BlendFunc sets both at once. Going from (1,
// 0) to (3, 4) enables blending and sends GL_SRC_ALPHA with GL_ONE_MINUS_SRC_ALPHA.
void Context3DGL::applyBlend(const Context3DState& state) {
    if (shadow_.blendSource == state.blendSource && shadow_.blendDestination == state.blendDestination) return;
    GLDispatch& api = gl();
    // (one, zero) is no blending at all.
    const bool off = state.blendSource == kStateBlendOne && state.blendDestination == kStateBlendZero;
    const bool wasOff = shadow_.blendSource == kStateBlendOne && shadow_.blendDestination == kStateBlendZero;
    if (off) {
        api.Disable(GL_BLEND);
    } else {
        // Blending is already on if the last pair sent was a real one other than (one, zero).
        // After a reset the shadow holds kInvalidNumber and GL's switch is unknown, so it is
        // enabled again.
        if (wasOff || shadow_.blendSource == Context3DGLShadow::kInvalidNumber) api.Enable(GL_BLEND);
        api.BlendFunc(glBlendFactorOf(state.blendSource), glBlendFactorOf(state.blendDestination));
    }
    shadow_.blendSource = state.blendSource;
    shadow_.blendDestination = state.blendDestination;
}

// The flip is part of the comparison because the same face maps to the opposite GL face when it
// changes.
void Context3DGL::applyCulling(const Context3DState& state, bool yFlip) {
    if (shadow_.cullFace == state.cullFace && shadow_.cullFlip == yFlip) return;
    GLDispatch& api = gl();
    if (state.cullFace == context3d::kFaceNone) {
        api.Disable(GL_CULL_FACE);
    } else {
        // Enable is needed only when the last draw had culling off or when nothing is known after
        // a reset; between two culled faces CullFace alone is enough.
        if (shadow_.cullFace == context3d::kFaceNone || shadow_.cullFace == Context3DGLShadow::kInvalidNumber) {
            api.Enable(GL_CULL_FACE);
        }
        api.CullFace(glCullFaceOf(state.cullFace, yFlip));
    }
    shadow_.cullFace = state.cullFace;
    shadow_.cullFlip = yFlip;
}

void Context3DGL::applyDepth(const Context3DState& state, bool hasDepth) {
    const bool write = (state.writeMask & context3d::kWriteDepth) != 0;
    // GL writes depth only while the depth test is enabled, so an always-passing compare still
    // needs the test on when depth is written. Without a depth buffer the test stays off whatever
    // the state asks for.
    const bool enabled = hasDepth && (state.depthCompare != kStateCompareAlways || write);
    // The compare number doubles as the validity mark of all three depth fields, which is why the
    // bools need no invalid value of their own.
    const bool known = shadow_.depthCompare != Context3DGLShadow::kInvalidNumber;
    GLDispatch& api = gl();
    if (!enabled) {
        if (!known || shadow_.depthEnabled) api.Disable(GL_DEPTH_TEST);
        shadow_.depthEnabled = false;
        if (!known) shadow_.depthCompare = state.depthCompare;
        return;
    }
    if (!known || !shadow_.depthEnabled) api.Enable(GL_DEPTH_TEST);
    if (!known || shadow_.depthCompare != state.depthCompare) api.DepthFunc(glCompareOf(state.depthCompare));
    if (!known || shadow_.depthWrite != write) api.DepthMask(write ? GL_TRUE : GL_FALSE);
    shadow_.depthEnabled = true;
    shadow_.depthCompare = state.depthCompare;
    shadow_.depthWrite = write;
}

// The mode picks the settings to send: 0 turns the test off, 1 uses the back settings for both GL
// faces, 3 sends each face its own, and other values use the front settings for both. A reset
// shadow holds 4, so the next draw with mode 0 still sends Disable.
void Context3DGL::applyStencil(const Context3DState& state, bool yFlip) {
    GLDispatch& api = gl();
    const uint32_t mode = stencilFacesInUse(state);
    if (mode == 0) {
        if (shadow_.stencilMode != 0) api.Disable(GL_STENCIL_TEST);
        shadow_.stencilMode = 0;
        return;
    }
    const bool same = shadow_.stencilMode == mode && shadow_.stencilWriteMask == state.stencilWriteMask &&
                      shadow_.stencilReadMask == state.stencilReadMask &&
                      shadow_.stencilReference == state.stencilReference && shadow_.backStencil == state.backStencil &&
                      shadow_.frontStencil == state.frontStencil;
    if (same) return;
    api.Enable(GL_STENCIL_TEST);
    // StencilMask without a face applies to front and back alike, so one call serves both modes of
    // sending below.
    api.StencilMask(state.stencilWriteMask);
    // GL takes the actions as stencil-fail, depth-fail, pass.
    const auto send = [&](GLenum face, const StencilSettings& settings) {
        const GLenum compare = glCompareOf(settings.compare);
        const GLenum fail = glStencilActionOf(settings.actionOnDepthPassStencilFail);
        const GLenum depthFail = glStencilActionOf(settings.actionOnDepthFail);
        const GLenum pass = glStencilActionOf(settings.actionOnBothPass);
        if (face == GL_FRONT_AND_BACK) {
            api.StencilFunc(compare, state.stencilReference, state.stencilReadMask);
            api.StencilOp(fail, depthFail, pass);
        } else {
            api.StencilFuncSeparate(face, compare, state.stencilReference, state.stencilReadMask);
            api.StencilOpSeparate(face, fail, depthFail, pass);
        }
    };
    // Faces swap as in glCullFaceOf, except that the settings are named the other way round:
    // without a flip backStencil goes to GL_FRONT, with one it goes to GL_BACK.
    if (mode == 3) {
        send(yFlip ? GL_BACK : GL_FRONT, state.backStencil);
        send(yFlip ? GL_FRONT : GL_BACK, state.frontStencil);
    } else {
        send(GL_FRONT_AND_BACK, mode == 1 ? state.backStencil : state.frontStencil);
    }
    shadow_.stencilMode = mode;
    shadow_.stencilWriteMask = state.stencilWriteMask;
    shadow_.stencilReadMask = state.stencilReadMask;
    shadow_.stencilReference = state.stencilReference;
    shadow_.backStencil = state.backStencil;
    shadow_.frontStencil = state.frontStencil;
}

// Bits 1, 2, 4 and 8 switch red, green, blue and alpha writes, so mask 7 keeps alpha untouched.
// The shadow starts at 0xFFFF, which no four-bit mask equals, so the first one is sent.
void Context3DGL::applyColorMask(uint32_t mask) {
    if (shadow_.colorMask == mask) return;
    gl().ColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    shadow_.colorMask = mask;
}

// Leaves the unit active even when the texture was already bound to it, which applyTextures relies
// on for the TexParameteri calls that follow. The unit indexes the shadow array, so it must be
// below twice kSamplerCount. Comparing names without the target is enough, as a GL texture name
// keeps the target it was first bound to.
void Context3DGL::bindSamplerUnit(uint32_t unit, GLenum target, GLuint name) {
    GLDispatch& api = gl();
    if (shadow_.activeUnit != unit) {
        api.ActiveTexture(GL_TEXTURE0 + unit);
        shadow_.activeUnit = unit;
    }
    if (shadow_.unitTextures[unit] != name) {
        api.BindTexture(target, name);
        shadow_.unitTextures[unit] = name;
    }
}

// Works in two passes: the first regenerates stale mip levels through unit 0, the second binds
// each texture to its unit. Regenerating inside the second pass would disturb a binding already
// made for this draw.
void Context3DGL::applyTextures(const Context3DState& state) {
    GLDispatch& api = gl();
    // Mip levels a render-to-texture pass left stale are made again before they are sampled.
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        TextureResourceBase* texture = state.textures[sampler].get();
        // A sampler that reads only the base level skips the work and leaves the stale mark set
        // for a later draw that needs the other levels.
        if (texture == nullptr || baseLevelSuffices(state.samplers[sampler])) continue;
        GLTextureRecord* record = glTextureRecordOf(texture);
        if (record == nullptr) continue;
        bool dirty = false;
        // The mark is cleared as it is read, so a texture set on two samplers is regenerated once.
        if (texture->kind() == ResourceKind::Texture) dirty = std::exchange(static_cast<TextureGL*>(texture)->mipmapsDirty, false);
        if (texture->kind() == ResourceKind::CubeTexture) dirty = std::exchange(static_cast<CubeTextureGL*>(texture)->facesDirty, 0u) != 0;
        if (!dirty) continue;
        // These binds bypass bindSamplerUnit, so the active unit is recorded by hand and the
        // shadow entry for unit 0 is dropped afterwards; otherwise a later bind of the old name
        // there could be skipped wrongly.
        if (shadow_.activeUnit != 0) api.ActiveTexture(GL_TEXTURE0);
        shadow_.activeUnit = 0;
        api.BindTexture(record->target(), record->name());
        api.GenerateMipmap(record->target());
        api.BindTexture(record->target(), 0);
        forgetUnitZero();
    }

    // Units as the program numbers them: a sampler it reads as compressed alpha on a device that keeps
    // that alpha apart takes two, colour then alpha, and the samplers after it move up by one.
    const ProgramResource& program = *state.program;
    const bool alphaSplit = compressedKindSplitsAlpha(device_.compressedFormats);
    const uint64_t* fragmentSamplers = static_cast<const ProgramGL&>(program).fragmentSamplerWords().data();
    const uint64_t* vertexSamplers = program.vertexUsage().vertexSamplers.data();
    for (uint32_t sampler = 0; sampler < context3d::kSamplerCount; ++sampler) {
        TextureResourceBase* texture = state.textures[sampler].get();
        if (texture == nullptr) continue;
        GLTextureRecord* record = glTextureRecordOf(texture);
        if (record == nullptr) continue;
        // A video texture without a frame to show leaves its unit as it is.
        const bool video = texture->kind() == ResourceKind::VideoTexture;
        if (video && !static_cast<VideoTextureGL*>(texture)->showsFrame()) continue;
        // The fragment program's settings and units, or for the first samplers the vertex program's.
        SamplerWord word = state.samplers[sampler];
        const bool fragmentDeclares = SamplerWord{fragmentSamplers[sampler]}.declared();
        const bool vertexDeclares =
            !fragmentDeclares && sampler < context3d::kVertexSamplerCount && SamplerWord{vertexSamplers[sampler]}.declared();
        // A sampler the fragment program does not declare takes the vertex settings if its index
        // is low enough for a vertex sampler, even when the vertex program does not declare it
        // either.
        if (!fragmentDeclares && sampler < context3d::kVertexSamplerCount) word = state.vertexSamplers[sampler];
        const uint64_t* declared = vertexDeclares ? vertexSamplers : fragmentSamplers;
        // The unit must be worked out from the words of the program that declares the sampler,
        // because the alpha units of earlier samplers shift it.
        const uint32_t colourUnit = glslSamplerUnit(declared, sampler, alphaSplit);
        const bool takesAlphaUnit = glslSamplerTakesAlphaUnit(declared[sampler], alphaSplit);
        // Units the device lacks only samplers the program does not read can reach (it was refused else).
        if (colourUnit + (takesAlphaUnit ? 1 : 0) >= static_cast<uint32_t>(std::max(device_.maxTextureUnits, 0))) continue;
        uint32_t mipFilter = word.mipFilter();
        // On devices with this flag a cube texture sampled without mipmaps is given the
        // nearest-mip filter instead.
        if (device_.forceCubeMipNearest && mipFilter == context3d::kMipNone && record->target() == GL_TEXTURE_CUBE_MAP) {
            mipFilter = kStateMipNearest;
        }
        // Compared with the adjusted mip filter, which is also what rememberSamplerSettings
        // stores. Comparing the word's own value would make a forced cube texture look changed on
        // every draw.
        const bool settingsChanged = !record->samplerKnown || record->samplerWord.filter() != word.filter() ||
                                     record->samplerWord.mipFilter() != mipFilter ||
                                     record->samplerWord.wrap() != word.wrap();
        // Alpha goes first and the settings are remembered only after the colour texture has them
        // too. Remembering them here would make the second send find no difference and leave the
        // colour texture on its old filters.
        if (takesAlphaUnit) {
            bindSamplerUnit(colourUnit + 1, record->target(), record->alphaUnitName());
            if (settingsChanged) sendSamplerSettings(*record, word, mipFilter);
        }
        bindSamplerUnit(colourUnit, record->target(), record->sampledName());
        if (settingsChanged) {
            sendSamplerSettings(*record, word, mipFilter);
            rememberSamplerSettings(*record, word, mipFilter);
        }
        // The three arrays run in parallel, so the count moves on only with the last write.
        drawBindings_.textures[drawBindings_.textureCount] = record;
        drawBindings_.alphaUnits[drawBindings_.textureCount] = takesAlphaUnit;
        drawBindings_.units[drawBindings_.textureCount++] = colourUnit;
    }
}

// Returns a bit per sampler whose program word has format 0 while its texture has a separate alpha
// and a storage format with block size 4. Samplers 0 and 2 give 1 | 4 = 5; a device that does not
// split alpha gives 0.
uint32_t Context3DGL::splitReadsOf(const Context3DState& state) const {
    if (!compressedKindSplitsAlpha(device_.compressedFormats)) return 0;
    const auto& declared = state.program->fragmentUsage().textureSamplers;
    uint32_t samplers = 0;
    for (uint32_t sampler = 0; sampler < std::min<std::size_t>(context3d::kSamplerCount, declared.size()); ++sampler) {
        TextureResourceBase* texture = state.textures[sampler].get();
        if (texture == nullptr || !SamplerWord{declared[sampler]}.declared() || voreop::samplerFormat(declared[sampler]) != 0) continue;
        const GLTextureRecord* record = glTextureRecordOf(texture);
        if (record == nullptr || record->sampledAlphaName() == 0) continue;
        if (textureFormatInfo(texture->storageFormat()).blockSize == 4) samplers |= 1u << sampler;
    }
    return samplers;
}

bool Context3DGL::applyAttributes(const Context3DState& state, bool stateChanged, bool programChanged) {
    GLDispatch& api = gl();
    const uint32_t limit = static_cast<uint32_t>(std::clamp(device_.maxVertexAttributes, 0, 16));
    if (stateChanged) {
        // A disabled attribute array feeds the shader this constant, so a program input without a
        // stream reads (0, 0, 0, 1).
        for (uint32_t index = 0; index < limit; ++index) api.VertexAttrib4f(index, 0, 0, 0, 1);
    }
    const bool rebind = device_.rebindAttributesAfterProgramChange && programChanged;
    // Set streams take consecutive attribute indices in stream order, as the programs bind them.
    uint32_t attribute = 0;
    for (uint32_t stream = 0; stream < context3d::kStreamCount; ++stream) {
        const VertexStreamSlot& slot = state.streams[stream];
        // An empty stream uses up no index: with streams 0 and 2 set, they become attributes 0 and
        // 1. The attribute index therefore cannot exceed the stream index and stays inside the
        // shadow array.
        if (slot.format == 0 || !slot.buffer) continue;
        auto& buffer = *static_cast<VertexBufferGL*>(slot.buffer.get());
        GLBufferStorage& storage = buffer.storage();
        Context3DGLShadow::Attribute& shadow = shadow_.attributes[attribute];
        // The vertex size is counted in 32-bit words, so 5 words make a stride of 20 bytes.
        const uint32_t stride = buffer.data32PerVertex() * 4;
        const auto pointer = reinterpret_cast<uintptr_t>(storage.pointerAt(static_cast<uint32_t>(slot.byteOffset)));
        // Runs for every set stream, even one whose attribute turns out unchanged, and comes
        // before the pointer call, which captures the GL_ARRAY_BUFFER binding of that moment.
        storage.prepareForDraw(*this, rebind);
        drawBindings_.streams[drawBindings_.streamCount] = &storage;
        drawBindings_.streamIdentities[drawBindings_.streamCount++] = storage.identity();
        // Attributes past the device limit are still recorded in the shadow and the draw bindings,
        // but no GL call is made for them.
        if (attribute < limit) {
            if (!shadow.enabled) api.EnableVertexAttribArray(attribute);
            const bool same = !rebind && shadow.format == slot.format && shadow.bufferIdentity == storage.identity() &&
                              shadow.offset == slot.byteOffset && shadow.pointer == pointer && shadow.stride == stride;
            if (!same) {
                const bool bytes = slot.format == kStateBytes4Format;
                // A CPU pointer needs no buffer bound; an offset needs this one (prepareForDraw bound it).
                if (!storage.isGLBuffer() && shadow_.arrayBuffer != 0) {
                    api.BindBuffer(GL_ARRAY_BUFFER, 0);
                    shadow_.arrayBuffer = 0;
                }
                // Float formats carry their component count in the upper bits: 48 / 16 gives 3
                // floats. The byte format is normalized, so 255 reaches the shader as 1.0.
                api.VertexAttribPointer(attribute, bytes ? 4 : static_cast<GLint>(slot.format / 16),
                                        bytes ? GL_UNSIGNED_BYTE : GL_FLOAT, bytes ? GL_TRUE : GL_FALSE,
                                        static_cast<GLsizei>(stride), reinterpret_cast<const void*>(pointer));
                const uint32_t divisor = buffer.instancesPerElement();
                // Divisors exist in core GL from ES 3 on, so older devices get no call.
                if (divisor != shadow.divisor && device_.apiMajor >= 3) api.VertexAttribDivisor(attribute, divisor);
                shadow.divisor = divisor;
            }
        }
        shadow.enabled = true;
        shadow.format = slot.format;
        shadow.bufferIdentity = storage.identity();
        shadow.offset = slot.byteOffset;
        shadow.pointer = pointer;
        shadow.stride = stride;
        ++attribute;
    }
    // Attributes past the used ones are turned off.
    for (uint32_t index = attribute; index < context3d::kStreamCount; ++index) {
        Context3DGLShadow::Attribute& shadow = shadow_.attributes[index];
        // After another user had the context every unused attribute is turned off.
        if (!shadow.enabled && shadow.format == 0 && !stateChanged) continue;
        if (index < limit && (shadow.enabled || stateChanged)) api.DisableVertexAttribArray(index);
        // A fresh entry also makes the divisor unknown, so an attribute that comes back into use
        // has its pointer and divisor sent again.
        shadow = Context3DGLShadow::Attribute{};
    }
    return true;
}

// Uniform values belong to the GL program object, so the copy of what was sent lives with the
// program and not in the context's shadow. The Uniform calls act on the program in use, which must
// already be this one.
void Context3DGL::applyConstants(const Context3DState& state, bool yFlip) {
    auto& program = *static_cast<ProgramGL*>(state.program.get());
    const std::optional<Stage3DConstantTable>& table = program.glProgram()->constantTable();
    if (!table) return;
    GLDispatch& api = gl();
    ProgramGL::SentConstants& sent = program.sentConstants();
    const std::vector<int32_t>& at = table->locations;
    // Written as a negated equality so that NaN, which equals nothing, counts as different.
    const auto differs = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return !(a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3]);
    };

    // Vertex constants: one call per run of changed registers when they form an array, else one
    // call per changed register.
    const bool vertexArray = at[Stage3DConstantTable::kVcarrr] >= 0;
    const int32_t highestVertex = at[Stage3DConstantTable::kHighestVertex];
    int32_t runStart = -1;
    // Goes one past the highest register so that a run ending there is still sent. On that extra
    // turn the range check fails first and neither array is read. If 3, 4 and 5 changed and 5 is
    // the highest, turn 6 sends 3 registers starting at 3.
    for (int32_t r = 0; r <= highestVertex + 1; ++r) {
        const bool changed = r <= highestVertex && differs(state.vertexConstants[r], sent.vertex[r]) &&
                             at[Stage3DConstantTable::kFirstVertex + r] >= 0;
        if (changed) {
            sent.vertex[r] = state.vertexConstants[r];
            if (!vertexArray) {
                api.Uniform4fv(at[Stage3DConstantTable::kFirstVertex + r], 1, state.vertexConstants[r].data());
            } else if (runStart < 0) {
                runStart = r;
            }
            continue;
        }
        if (runStart >= 0) {
            // One call covers the run because the registers lie one after another in the state as
            // four floats each. In per-register mode runStart stays -1 and this is not reached.
            api.Uniform4fv(at[Stage3DConstantTable::kFirstVertex + runStart], r - runStart,
                           state.vertexConstants[runStart].data());
            runStart = -1;
        }
    }
    // Fragment constants register by register.
    const int32_t highestFragment = at[Stage3DConstantTable::kHighestFragment];
    for (int32_t r = 0; r <= highestFragment; ++r) {
        const int32_t location = at[Stage3DConstantTable::kFirstFragment + r];
        // A negative location means the program has no such uniform. The sent copy is then left
        // alone, as nothing went to GL.
        if (location < 0 || !differs(state.fragmentConstants[r], sent.fragment[r])) continue;
        api.Uniform4fv(location, 1, state.fragmentConstants[r].data());
        sent.fragment[r] = state.fragmentConstants[r];
    }
    const float flip = yFlip ? -1.0f : 1.0f;
    const int32_t yflipLocation = at[Stage3DConstantTable::kYflip];
    if (yflipLocation >= 0 && !(sent.yflip == flip)) {
        api.Uniform1f(yflipLocation, flip);
        sent.yflip = flip;
    }
}

void Context3DGL::applyScissor(const Context3DState& state, const FramebufferGL& target, bool yFlip) {
    const std::array<int32_t, 4> wanted{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight};
    // The comparison uses the rectangle as set, before scaling, flipping and clamping. Those
    // depend on the target, so when it changes the shadow has to be invalidated through
    // forgetViewportAndScissor for the box to be computed again.
    if (shadow_.scissor == wanted) return;
    shadow_.scissor = wanted;
    GLDispatch& api = gl();
    // An empty rectangle means no scissoring, so drawing covers the whole target.
    if (state.scissorWidth < 1 || state.scissorHeight < 1) {
        api.Disable(GL_SCISSOR_TEST);
        return;
    }
    // Edges scaled as the back buffer was enlarged, then clamped to the target.
    const double scale = static_cast<double>(state.currentTarget.contentsScale) * state.currentTarget.zoomScale;
    const double factor = scale > 0 ? scale : 1.0;
    const auto scaled = [factor](int32_t value) { return static_cast<int32_t>(std::lround(value * factor)); };
    int32_t left = std::max(0, scaled(state.scissorX));
    int32_t top = std::max(0, scaled(state.scissorY));
    // Right and bottom edges are scaled and rounded themselves instead of the width, so
    // neighbouring rectangles still meet: at factor 1.5, x 1 with width 1 spans 2 to 3, and a
    // rectangle starting at x 2 begins at 3.
    const int32_t right = std::min(target.width(), scaled(state.scissorX + state.scissorWidth));
    const int32_t bottom = std::min(target.height(), scaled(state.scissorY + state.scissorHeight));
    int32_t width = right - left;
    int32_t height = bottom - top;
    // A rectangle outside the target still scissors: everything away.
    if (width < 0 || height < 0) {
        left = top = 0;
        width = height = 0;
    }
    api.Enable(GL_SCISSOR_TEST);
    // GL counts the box from the bottom row: top 10 and height 20 in a target 100 high give y =
    // 70. A flipped picture is already stored upside down, so top serves as it is.
    api.Scissor(left, yFlip ? top : target.height() - top - height, width, height);
}

}  // namespace lumio
