// lumio.display::BitmapData/draw: a BitmapData or a display object rendered into the receiver by the
// CPU rasteriser, under a matrix, a colour transform, a blend mode and a clip.
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "api_glue.h"
#include "base/geom/BlendMode.h"
#include "display/list/SObject.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SandboxPolicy.h"
#include "net/security/SecurityContext.h"
#include "api/events/DisplayAccess.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/display/DrawnNodes.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/BitmapDataTelemetry.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/LoaderObject.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/software/Rasterizer.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The supersampling of draws without a quality: the stage's high quality.
constexpr lumio::RasterQuality kDrawQuality{4, false};
constexpr int32_t kNormalBlendMode = static_cast<int32_t>(lumio::BlendMode::Normal);

ScriptObject* objectOrNull(Atom value) {
    return isObjectAtom(value) && !isNullAtom(value) ? atomObject(value) : nullptr;
}

// A bitmap drawn through a node of its own, made for the draw: it shows the pixels as a Bitmap would.
void drawBitmap(lumio::PlayerVmCore& core, std::shared_ptr<lumio::NativeBitmapData> pixels,
                lumio::BitmapSurface& target, const lumio::SurfaceDrawSettings& settings, bool smoothing) {
    lumio::NodeHost* host = core.owner().nodeHost();
    if (host != nullptr) (void)lumio::drawBitmapIntoSurface(*host, std::move(pixels), target, settings, smoothing);
}

// A node of a drawn subtree whose content the calling code may not read.
struct DrawRefusal {
    int32_t status = lumio::kAccessAllowed;
    std::string url;
};

// The first node of the subtree, in the order of the nodes a draw reads (masks of nodes below the
// root included), whose security context (its script object's) the caller's may not access; none when
// the caller may read them all. Nodes without a script object, or in the caller's own context, are
// not compared.
std::optional<DrawRefusal> refusedDrawNode(lumio::PlayerVmCore& core, const lumio::SecurityContext& caller,
                                           lumio::SObject& root) {
    // The caller's sandbox may settle it: 1 draws without checks, another non-zero answer refuses.
    if (const lumio::SandboxPolicy* policy = caller.policyDelegate()) {
        const int32_t answer = policy->mayDrawObject(caller);
        if (answer == lumio::SandboxPolicy::kAllow) return std::nullopt;
        if (answer != lumio::SandboxPolicy::kNoOpinion) return DrawRefusal{answer, "unknown URL"};
    }
    lumio::DisplayAccess* display = core.eventHost().display();
    if (display == nullptr) return std::nullopt;
    // The answer depends only on the two contexts: those found allowed are not asked about again.
    std::array<const lumio::SecurityContext*, 4> allowed{};
    size_t allowedCount = 0;
    std::optional<DrawRefusal> refusal;
    (void)lumio::firstRefusedDrawnNode(root, [&](lumio::SObject& node) {
        DisplayObjectObject* object = DisplayObjectObject::ofNode(&node);
        const lumio::SecurityContext* context = object != nullptr ? display->securityContextOf(object) : nullptr;
        const auto allowedEnd = allowed.begin() + static_cast<std::ptrdiff_t>(allowedCount);
        const bool known = std::find(allowed.begin(), allowedEnd, context) != allowedEnd;
        if (context == nullptr || context == &caller || known) return false;
        const int32_t status = lumio::SecurityContext::getAccessStatus(caller, context);
        if (status != lumio::kAccessAllowed) {
            const char* url = context->urlResolution().url.c_str();
            refusal = DrawRefusal{status, *url != '\0' ? url : "unknown URL"};
            return true;
        }
        if (allowedCount < allowed.size()) allowed[allowedCount++] = context;
        return false;
    });
    return refusal;
}

// Both draw natives; "best" quality also forces smoothing. A display object with content the caller
// may not read is refused before anything is drawn or changed (a SecurityError naming the operation).
void drawInto(MethodEnv* env, BitmapDataObject* self, Atom source, Atom matrix, Atom colorTransform, String* blendMode,
              Atom clipRect, bool smoothing, lumio::RasterQuality quality, const char* operation) {
    Toplevel& toplevel = *env->toplevel();
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    lumio::BitmapOperationSpan span(core.bitmapTelemetry(), ".rend.bitmapdata.draw");
    span.objectId = self->telemetryId();
    lumio::NativeBitmapData& receiver = self->checkValid(toplevel, true);
    ScriptObject* drawn = objectOrNull(source);
    BitmapDataObject* bitmapSource = BitmapDataObject::fromObject(drawn);
    DisplayObjectObject* displaySource = DisplayObjectObject::fromObject(drawn);
    if (bitmapSource == nullptr && displaySource == nullptr) {
        lumio::display_errors::argumentError(toplevel, lumio::PlayerError::ParameterWrongType, "0", "IBitmapDrawable");
    }
    lumio::SurfaceDrawSettings settings;
    settings.factor = quality.factor;
    settings.linear = quality.linear;
    if (ScriptObject* transform = objectOrNull(matrix)) {
        settings.matrix = lumio::script_geometry::matrixFromScript(transform, LoaderObject::playerContentVersion(core));
    }
    if (ScriptObject* colors = objectOrNull(colorTransform)) {
        settings.colorTransform = lumio::script_geometry::colorTransformFromScript(colors);
    }
    settings.blendMode = static_cast<uint8_t>(
        blendMode != nullptr ? lumio::native::blendModeFromString(toplevel, blendMode) : kNormalBlendMode);
    settings.clip = objectOrNull(clipRect) != nullptr ? lumio::bitmap_arguments::rectangle(env, clipRect, "clipRect")
                                                      : lumio::SRECT{0, receiver.width(), 0, receiver.height()};
    span.area = settings.clip;
    if (bitmapSource != nullptr) {
        lumio::NativeBitmapData& pixels = bitmapSource->checkValid(toplevel, true);
        // A bitmap drawn into itself is read from a copy while it is written.
        std::shared_ptr<lumio::NativeBitmapData> shown = &pixels == &receiver ? pixels.clone() : bitmapSource->native();
        drawBitmap(core, std::move(shown), *receiver.surface(), settings, smoothing);
    } else if (lumio::SObject* node = displaySource->node()) {
        if (const std::optional<DrawRefusal> refusal =
                refusedDrawNode(core, lumio::native::securityContext(toplevel), *node)) {
            lumio::native::playerToplevel(toplevel).throwSandboxError(
                refusal->status, operation, lumio::requestingMovieUrl(core), refusal->url);
        }
        (void)lumio::drawIntoSurface(*node, *receiver.surface(), settings);
    }
    if (!settings.clip.isEmpty()) receiver.invalidateRect(settings.clip, true);
}

}  // namespace

void BitmapData_draw(MethodEnv* env, BitmapDataObject* self, Atom source, Atom matrix, Atom colorTransform,
                     String* blendMode, Atom clipRect, bool smoothing) {
    drawInto(env, self, source, matrix, colorTransform, blendMode, clipRect, smoothing, kDrawQuality, "BitmapData.draw");
}

void BitmapData_drawWithQuality(MethodEnv* env, BitmapDataObject* self, Atom source, Atom matrix, Atom colorTransform,
                                String* blendMode, Atom clipRect, bool smoothing, String* quality) {
    lumio::RasterQuality chosen = kDrawQuality;
    bool best = false;
    if (quality != nullptr) {
        // The stage's quality names without the automatic ones, in lower case.
        const StringUtf8Buffer text(quality);
        std::string name(text.data(), static_cast<std::size_t>(text.length()));
        const bool lowerCase = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        if (!lowerCase || name.rfind("AUTO", 0) == 0 || !lumio::rasterQualityFromName(name.c_str(), chosen)) {
            env->toplevel()->throwArgumentError(ErrorId::InvalidParameter);
        }
        best = name == "BEST";
    }
    drawInto(env, self, source, matrix, colorTransform, blendMode, clipRect, smoothing || best, chosen,
             "BitmapData.drawWithQuality");
}

}  // namespace vexcore
