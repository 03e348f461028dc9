/*
 * Detects what the GL implementation can do and tracks how the host's surface description changes.
 * Initialisation fills caps_ in a fixed order: extension prefixes first, then the entry points
 * that depend on them, then the multisample modes, which are tried through those entry points. A
 * refresh compares the host's new description with current_ and adds the differences to
 * changeBits_, where they stay until a subclass calls clearChangeBits. Renderbuffer storage is
 * later allocated through whichever of the resolved pointers is set.
 */
#include "render/gpu/gl/GLPlatformContext.h"

#include <algorithm>
#include <string>

namespace lumio {

namespace {

// Bits of the description that do not count as a change unless forceReconfigure is set.
uint32_t platformDescriptionChanges(const SurfaceDescription& was, const SurfaceDescription& now) {
    uint32_t bits = 0;
    if (was.surfaceId != now.surfaceId) bits |= kSurfaceChangeId;
    // forceReconfigure raises the generation bit even when both descriptions agree, so a forced
    // refresh still reports a change. The other bits need a real difference.
    if (was.generation != now.generation || now.forceReconfigure) bits |= kSurfaceChangeGeneration;
    if (was.hasWindowSurface != now.hasWindowSurface) bits |= kSurfaceChangeWindow;
    if (was.offscreenOnly != now.offscreenOnly) bits |= kSurfaceChangeOffscreen;
    // All format fields share one bit: a change from 8 to 5 red bits and a change of opaque are
    // reported alike.
    const bool formatDiffers = was.redBits != now.redBits || was.greenBits != now.greenBits ||
                               was.blueBits != now.blueBits || was.alphaBits != now.alphaBits ||
                               was.opaque != now.opaque || was.retainedAllowed != now.retainedAllowed ||
                               was.sixteenBitPreferred != now.sixteenBitPreferred ||
                               was.coverageAllowed != now.coverageAllowed;
    if (formatDiffers) bits |= kSurfaceChangeFormat;
    if (was.width != now.width || was.height != now.height) bits |= kSurfaceChangeSize;
    return bits;
}

// May return null. detectCapabilities turns a null renderer into an empty name and treats a null
// extension list as failure.
const char* platformGLString(GLenum name) { return reinterpret_cast<const char*>(gl().GetString(name)); }

}  // namespace

bool GLPlatformContext::takeOutOfMemoryFlag() {
    const bool was = outOfMemory_;
    outOfMemory_ = false;
    return was;
}

bool GLPlatformContext::initialize(SurfaceDescription& description) {
    // Take the host's description and the defaults of a fresh capability record.
    description = SurfaceDescription{};
    // Nothing is attached yet at this point, so no teardown is needed, and current_ and caps_ keep
    // their previous values.
    if (!describeSurface(description)) return false;
    // Stored before attachToView, so that a subclass can read currentDescription() while it
    // attaches.
    current_ = description;
    // Starting from a new record drops whatever an earlier initialize detected.
    caps_ = GLCapabilities{};
    caps_.displayTargetCoverage = description.coverageAllowed;
    caps_.retainedConfigsAllowed = description.retainedAllowed;
    // Attach, detect, then let the platform adjust what it knows better.
    if (!attachToView() || !detectCapabilities()) {
        // Runs after a failed attach as well as after a failed detection, so an override must cope
        // with a view that was not attached.
        teardownAfterFailedInitialize();
        return false;
    }
    detectQuirks();
    // Comes last so that the tables are built from the probed modes and from whatever detectQuirks
    // changed in caps_.
    buildLevelTables(caps_);
    return true;
}

uint32_t GLPlatformContext::refreshSurfaceDescription(SurfaceDescription& description) {
    SurfaceDescription fresh;
    if (!describeSurface(fresh)) {
        // On failure current_ and the caller's description stay as they were. The next successful
        // refresh is therefore compared with the last good description, and changes made in
        // between are still noticed.
        changeBits_ |= kSurfaceChangeFailed;
        releaseStorage();
        return changeBits_;
    }
    changeBits_ &= ~kSurfaceChangeFailed;
    if (fresh == current_ && !fresh.forceReconfigure) {
        description = fresh;
        // Bits from earlier refreshes are returned even though nothing changed this time: a resize
        // stays reported until clearChangeBits runs.
        return changeBits_;
    }
    changeBits_ |= platformDescriptionChanges(current_, fresh);
    current_ = fresh;
    description = fresh;
    return changeBits_;
}

bool GLPlatformContext::detectCapabilities() {
    GLDispatch& api = gl();
    // The API version, the vendor family and the texture limit.
    parseGLVersion(platformGLString(GL_VERSION), caps_.apiMajor, caps_.apiMinor);
    caps_.apiKind = 2;
    caps_.vendor = vendorFromString(platformGLString(GL_VENDOR));
    const char* renderer = platformGLString(GL_RENDERER);
    caps_.renderer = renderer != nullptr ? renderer : "";
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    api.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    api.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // The smaller limit is kept so that a size within it suits textures and renderbuffers alike:
    // limits of 8192 and 4096 give 4096.
    caps_.maxTextureSize = std::min(maxTexture, maxRenderbuffer);
    // Extensions, each by the prefix it was found under.
    const char* extensions = platformGLString(GL_EXTENSIONS);
    if (extensions == nullptr) return false;
    caps_.extensions = extensions;
    const bool es3 = caps_.apiMajor >= 3;
    caps_.unpackSubimage = caps_.apiKind == 1 ? ExtensionPrefix::Core : findExtension(extensions, "unpack_subimage");
    caps_.framebufferObject = findExtension(extensions, "framebuffer_object");
    // Taken before the fallback below turns None into Core, so an implementation without the
    // extension keeps None as its suffix.
    caps_.framebufferFunctionSuffix =
        caps_.framebufferObject == ExtensionPrefix::Oes ? ExtensionPrefix::None : caps_.framebufferObject;
    if (caps_.framebufferObject == ExtensionPrefix::None) {
        // From version 2 on framebuffer objects are part of the API and need no extension. Below
        // that there is nothing to draw into, so detection fails.
        if (caps_.apiMajor < 2) return false;
        caps_.framebufferObject = ExtensionPrefix::Core;
    }
    const ExtensionPrefix fetch = findExtension(extensions, "shader_framebuffer_fetch");
    caps_.framebufferFetch = fetch == ExtensionPrefix::Nv ? fetch : ExtensionPrefix::None;
    caps_.bgra = findExtension(extensions, "bgra");
    caps_.bgraTexture =
        caps_.bgra != ExtensionPrefix::None ? caps_.bgra : findExtension(extensions, "texture_format_BGRA8888");
    caps_.framebufferMultisample = es3 ? ExtensionPrefix::Core : findExtension(extensions, "framebuffer_multisample");
    caps_.multisampleCoverage = findExtension(extensions, "framebuffer_multisample_coverage");
    caps_.coverageSample = findExtension(extensions, "coverage_sample");
    caps_.s3tcUpdate = findExtension(extensions, "texture_compression_s3tc_update");
    caps_.framebufferBlit = es3 ? ExtensionPrefix::Core : findExtension(extensions, "framebuffer_blit");
    if (es3) {
        caps_.packedDepthStencil = true;
        caps_.discardFramebuffer = ExtensionPrefix::Core;
    } else {
        caps_.packedDepthStencil = findExtension(extensions, "packed_depth_stencil") != ExtensionPrefix::None;
        caps_.discardFramebuffer = findExtension(extensions, "discard_framebuffer");
    }
    resolveEntryPoints();
    probeMultisampleModes();
    // Must follow the BGRA lookups above, because it withdraws their results.
    if (caps_.s3tcUpdate != ExtensionPrefix::None) {
        caps_.bgra = ExtensionPrefix::None;
        caps_.bgraTexture = ExtensionPrefix::None;
    }
    return true;
}

void GLPlatformContext::resolveEntryPoints() {
    // Looks a function up under the suffix of the prefix its extension was found with. None gives
    // null without asking the platform, so callers can test the pointer alone.
    auto entry = [this](const char* name, ExtensionPrefix prefix) -> void* {
        if (prefix == ExtensionPrefix::None) return nullptr;
        return glProcAddress((std::string(name) + extensionSuffix(prefix)).c_str());
    };
    storageMultisample_ = reinterpret_cast<StorageMultisampleFunction>(
        entry("glRenderbufferStorageMultisample", caps_.framebufferMultisample));
    storageCoverage_ = reinterpret_cast<StorageCoverageFunction>(
        entry("glRenderbufferStorageMultisampleCoverage", caps_.multisampleCoverage));
    blit_ = reinterpret_cast<BlitFunction>(entry("glBlitFramebuffer", caps_.framebufferBlit));
    resolve_ = caps_.framebufferMultisample == ExtensionPrefix::Apple
                   ? reinterpret_cast<ResolveFunction>(glProcAddress("glResolveMultisampleFramebufferAPPLE"))
                   : nullptr;
    discard_ = nullptr;
    if (caps_.discardFramebuffer != ExtensionPrefix::None) {
        // Version 3 renamed the function but kept its parameters, which is why one pointer type
        // serves both.
        discard_ = caps_.apiMajor >= 3
                       ? reinterpret_cast<DiscardFunction>(glProcAddress("glInvalidateFramebuffer"))
                       : reinterpret_cast<DiscardFunction>(entry("glDiscardFramebuffer", caps_.discardFramebuffer));
        // Withdrawing the prefix keeps caps_ and discard_ in agreement when the function cannot be
        // found.
        if (discard_ == nullptr) caps_.discardFramebuffer = ExtensionPrefix::None;
    }
}

void GLPlatformContext::probeMultisampleModes() {
    GLDispatch& api = gl();
    // Entry 0 is the default mode, so the list is never empty even when no extension is present.
    caps_.modes.assign(1, MultisampleMode{});
    if (caps_.multisampleCoverage != ExtensionPrefix::None) {
        GLint count = 0;
        api.GetIntegerv(kGLMaxMultisampleCoverageModesNV, &count);
        std::vector<GLint> pairs(static_cast<size_t>(std::max(count, 0)) * 2);
        if (!pairs.empty()) api.GetIntegerv(kGLMultisampleCoverageModesNV, pairs.data());
        // The pairs come as coverage, then colour, while the mode takes colour first: the pair 8,
        // 4 becomes 4 colour and 8 coverage samples.
        for (size_t at = 0; at + 1 < pairs.size(); at += 2) {
            caps_.modes.push_back(MultisampleMode{0, pairs[at + 1], pairs[at], 0, false});
        }
    }
    if (caps_.framebufferMultisample != ExtensionPrefix::None && storageMultisample_ != nullptr) {
        GLint maxSamples = 0;
        api.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        GLuint probe = 0;
        api.GenRenderbuffers(1, &probe);
        api.BindRenderbuffer(GL_RENDERBUFFER, probe);
        // Older errors are drained first; otherwise the first count tried below would be blamed
        // for them.
        while (api.GetError() != GL_NO_ERROR) {
        }
        // Each count is tried on a small buffer instead of being assumed to work: with a maximum
        // of 4, the counts 2, 3 and 4 are tried and those that raise no error are listed.
        for (GLint samples = 2; samples <= maxSamples; ++samples) {
            storageMultisample_(GL_RENDERBUFFER, samples, GL_RGBA8, 16, 16);
            if (api.GetError() == GL_NO_ERROR) caps_.modes.push_back(MultisampleMode{0, samples, 0, 0, false});
        }
        api.BindRenderbuffer(GL_RENDERBUFFER, 0);
        api.DeleteRenderbuffers(1, &probe);
    }
    if (caps_.coverageSample != ExtensionPrefix::None) {
        caps_.modes.push_back(MultisampleMode{0, 0, 4, 0, true});
    }
}

void GLPlatformContext::renderbufferStorage(GLenum target, int32_t colourSamples, int32_t coverageSamples,
                                            GLenum format, GLsizei width, GLsizei height) const {
    // The coverage function takes the coverage count before the colour count, the reverse of this
    // method's parameters. The multisample path drops the coverage count, and the plain path drops
    // both.
    if (storageCoverage_ != nullptr) {
        storageCoverage_(target, coverageSamples, colourSamples, format, width, height);
    } else if (storageMultisample_ != nullptr) {
        storageMultisample_(target, colourSamples, format, width, height);
    } else {
        gl().RenderbufferStorage(target, format, width, height);
    }
}

}  // namespace lumio
