/*
 * Keeps gradient colours as small textures so that a gradient drawn again needs no new texels. A
 * lookup hashes the gradient and its colour transform to a home slot, compares full keys there,
 * and on a miss makes a ramp or takes one over. That step only marks the ramp dirty; binding it
 * creates the texture and uploads the texels. A later lookup may give the same ramp object to
 * another gradient, so a ramp should be bound right after it is found.
 */
#include "render/gpu/renderer/GLGradientRampCache.h"

#include "render/gpu/renderer/GradientRampBuilder.h"

#include <cstring>

namespace lumio {

namespace {

bool rampTransformsEqual(const ColorTransform& a, const ColorTransform& b) {
    return a.flags == b.flags && std::memcmp(a.words, b.words, sizeof(a.words)) == 0;
}

// The name is zeroed either way, so a later bind would create a new texture.
void deleteRampTexture(GLGradientRamp& ramp, bool mayIssueGLCalls) {
    if (ramp.texture != 0 && mayIssueGLCalls) gl().DeleteTextures(1, &ramp.texture);
    ramp.texture = 0;
}

}  // namespace

// Issues GL calls for textures still held, so the context must be current unless clear(false) ran
// before.
GLGradientRampCache::~GLGradientRampCache() { clear(true); }

// Collisions do no harm, as sameKey decides. With w[0] = 0x100 and the other words 0, the result
// is rampKey ^ 0x101.
uint16_t GLGradientRampCache::hashOf(const GPUGradientParams& gradient, const ColorTransform* transform) {
    if (transform == nullptr || transform->flags == 0) return static_cast<uint16_t>(gradient.rampKey);
    const uint32_t* w = transform->words;
    uint32_t b = w[0] ^ (w[1] << 2) ^ (w[2] << 4) ^ (w[3] << 8);
    b ^= b >> 16;
    return static_cast<uint16_t>(b ^ gradient.rampKey ^ ((b >> 8) & 0xFF));
}

bool GLGradientRampCache::sameKey(const GLGradientRamp& ramp, const GPUGradientParams& gradient,
                                const ColorTransform& transform) {
    if (ramp.stopCount != gradient.stopCount || ramp.gradientType != gradient.gradientType ||
        ramp.interpolation != gradient.interpolation || !rampTransformsEqual(ramp.transform, transform)) {
        return false;
    }
    for (uint32_t i = 0; i < ramp.stopCount && i < GPUGradientParams::kMaxStops; ++i) {
        if (ramp.ratios[i] != gradient.ratios[i] || ramp.colors[i] != gradient.colors[i]) return false;
    }
    return true;
}

void GLGradientRampCache::assignKey(GLGradientRamp& ramp, const GPUGradientParams& gradient,
                                  const ColorTransform& transform, uint16_t home) {
    ramp.gradientType = gradient.gradientType;
    ramp.interpolation = gradient.interpolation;
    ramp.stopCount = gradient.stopCount;
    ramp.ratios = gradient.ratios;
    ramp.colors = gradient.colors;
    ramp.transform = transform;
    ramp.home = home;
    // The texture name is kept, so a ramp taken over uploads new texels into its old texture.
    ramp.dirty = true;
}

GLGradientRamp& GLGradientRampCache::find(const GPUGradientParams& gradient, const ColorTransform* transform) {
    const ColorTransform identity;
    const ColorTransform& key = transform != nullptr && transform->flags != 0 ? *transform : identity;
    // The mask works as a modulo because kSlots is a power of two.
    const uint16_t home = hashOf(gradient, transform) & (kSlots - 1);
    if (chained_) {
        for (auto& ramp : chains_[home]) {
            if (sameKey(*ramp, gradient, key)) return *ramp;
        }
        auto ramp = std::make_unique<GLGradientRamp>();
        assignKey(*ramp, gradient, key, home);
        chains_[home].insert(chains_[home].begin(), std::move(ramp));
        return *chains_[home].front();
    }
    // Probe upwards from home until an empty slot, a hit, a ramp of another home, or home again.
    uint32_t end = home;
    bool hit = false;
    for (uint32_t step = 0; step < kSlots; ++step) {
        const uint32_t i = (home + step) % kSlots;
        const GLGradientRamp* ramp = slots_[i].get();
        if (ramp == nullptr) {
            end = i;
            break;
        }
        if (sameKey(*ramp, gradient, key)) {
            end = i;
            hit = true;
            break;
        }
        if (ramp->home != home) {
            // The run ends before the foreign ramp, and its last slot is reused. With home 5, own
            // ramps in 5 and 6 and a foreign one in 7, slot 6 is overwritten; a foreign ramp in
            // slot 5 itself is replaced.
            end = step == 0 ? home : (i + kSlots - 1) % kSlots;
            break;
        }
        end = home;
    }
    if (!hit) {
        if (slots_[end] == nullptr) slots_[end] = std::make_unique<GLGradientRamp>();
        assignKey(*slots_[end], gradient, key, home);
    }
    // The ramp moves to its home slot one swap at a time.
    for (uint32_t i = end; i != home; i = (i + kSlots - 1) % kSlots) {
        std::swap(slots_[i], slots_[(i + kSlots - 1) % kSlots]);
    }
    return *slots_[home];
}

bool GLGradientRampCache::bind(GLGradientRamp& ramp) {
    GLDispatch& api = gl();
    if (ramp.texture == 0) {
        api.GenTextures(1, &ramp.texture);
        if (ramp.texture == 0) return false;
        ramp.dirty = true;
        api.BindTexture(GL_TEXTURE_2D, ramp.texture);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists, and the default minifying filter expects mipmaps, so without this
        // the texture would be incomplete.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        api.BindTexture(GL_TEXTURE_2D, ramp.texture);
    }
    if (ramp.dirty) {
        GPUGradientParams gradient;
        gradient.gradientType = ramp.gradientType;
        gradient.interpolation = ramp.interpolation;
        gradient.stopCount = ramp.stopCount;
        gradient.ratios = ramp.ratios;
        gradient.colors = ramp.colors;
        const GradientRampTexels texels = buildGradientRamp(gradient, ramp.transform);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        ramp.dirty = false;
    }
    return true;
}

void GLGradientRampCache::clear(bool mayIssueGLCalls) {
    for (auto& ramp : slots_) {
        if (ramp) deleteRampTexture(*ramp, mayIssueGLCalls);
        ramp.reset();
    }
    // Both stores are emptied, since setChained can switch while ramps remain in the other one.
    for (auto& chain : chains_) {
        for (auto& ramp : chain) deleteRampTexture(*ramp, mayIssueGLCalls);
        chain.clear();
    }
}

}  // namespace lumio
