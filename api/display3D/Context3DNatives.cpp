// The natives of lumio.display3D::Context3D: argument checks and enumeration strings, then the
// context core.
#include <algorithm>
#include <cmath>

#include "api_glue.h"
#include "base/geom/SaturatingConversion.h"
#include "api/display3D/Context3DEnumerations.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/Stage3DRequestRules.h"
#include "api/display3D/Texture3DObject.h"
#include "api/display3D/TextureCube3DObject.h"
#include "api/display3D/TextureRectangle3DObject.h"
#include "api/geom/ScriptGeometryValues.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

namespace context3dEnumNames = lumio::context3dnames;

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// Scissor edges are limited to this magnitude before they are rounded.
constexpr double kContext3DScissorEdgeLimit = 1073741823.0;

// Limiting both edges keeps the later subtraction right - left inside int32_t: the widest case,
// 1073741823 - (-1073741823), is 2147483646, one below the largest value. A larger limit could
// overflow there.
int32_t context3DScissorEdge(double edge) {
    return lumio::saturatingRound(std::clamp(edge, -kContext3DScissorEdgeLimit, kContext3DScissorEdgeLimit));
}

// The render-target resource of a texture given to setRenderToTextureInternal: the kind the script
// half found selects the class and the surfaces it has.
lumio::TextureResourceBase* renderTargetTexture(Toplevel& toplevel, Atom texture, int32_t textureKind,
                                                uint32_t surfaceSelector, bool& known) {
    // A null texture leaves known true and answers a null resource, which the caller passes on to
    // the core as an empty binding. This test comes before the switch, so the kind 0 that goes
    // with null does not reach the default case.
    known = true;
    ScriptObject* object = isObjectAtom(texture) ? atomObject(texture) : nullptr;
    if (object == nullptr) return nullptr;
    lumio::ToplevelStage3DErrors errors(toplevel);
    // The selector arrives as an unsigned copy of a signed script value, so -1 is 4294967295 here
    // and fails the tests for "not 0" and "above 5" alike. No separate test for negative values is
    // needed.
    switch (textureKind) {
    case 1:
        if (surfaceSelector != 0)
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::Id2DTexturesNeedSurfaceSelector);
        // The kind is only a number from the script half, so the cast checks it against the
        // object's real class. On a mismatch the result is null with known still true.
        if (auto* texture2D = dynamic_cast<Texture3DObject*>(object)) return texture2D->resource();
        return nullptr;
    case 2:
        // A cube texture has six faces, numbered 0 to 5, and the selector picks the one that is
        // rendered into.
        if (surfaceSelector > 5)
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::CubeTexturesNeedSurfaceSelector);
        if (auto* cube = dynamic_cast<TextureCube3DObject*>(object)) return cube->resource();
        return nullptr;
    case 3:
        if (surfaceSelector != 0)
            errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError,
                         PlayerError::RectangleTexturesNeedSurfaceSelector);
        if (auto* rectangle = dynamic_cast<TextureRectangle3DObject*>(object)) return rectangle->resource();
        return nullptr;
    // An object with an unlisted kind clears known, which makes the caller return before it checks
    // the output slot or touches the core.
    default:
        known = false;
        return nullptr;
    }
}

// Turns a script string into the core's code by looking it up in one table. The parameter name
// goes along so that the check can name the argument, and errors are raised in the toplevel of the
// context object.
uint32_t context3DEnum(Context3DObject* self, const lumio::native::EnumEntry* table, const char* parameter,
                       String* value) {
    return static_cast<uint32_t>(lumio::native::checkEnumValue(self->scriptToplevel(), table, parameter, value));
}

}  // namespace

// ---- Properties ------------------------------------------------------------------------------------

bool Context3D_static_get_supportsVideoTexture(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

// Interned: a renderer that checks the context every frame reads the same string and makes no object.
String* Context3D_get_driverInfo(MethodEnv* /*env*/, Context3DObject* self) {
    // The reference points at the text cached in the object, which the next driverInfo() call may
    // rebuild, so it is turned into a script string at once.
    const std::string& text = self->driverInfo();
    return self->core()->internStringLatin1(text.c_str(), static_cast<int32_t>(text.size()));
}

String* Context3D_get_profile(MethodEnv* /*env*/, Context3DObject* self) {
    // A profile without a name gives script null instead of an empty string.
    const char* name = lumio::stage3d::profileName(self->context3DCore().profile());
    return name != nullptr ? self->core()->newStringLatin1(name) : nullptr;
}

double Context3D_get_totalGPUMemory(MethodEnv* /*env*/, Context3DObject* self) {
    return self->context3DCore().totalResourceMemory();
}

bool Context3D_get_enableErrorChecking(MethodEnv* /*env*/, Context3DObject* self) { return self->errorChecking(); }
// The switch takes effect with the next command: clear, present and drawTriangles read it on each
// call to choose between raising an error and returning silently.
void Context3D_set_enableErrorChecking(MethodEnv* /*env*/, Context3DObject* self, bool value) {
    self->setErrorChecking(value);
}

int32_t Context3D_get_backBufferWidth(MethodEnv* /*env*/, Context3DObject* self) {
    // Both tests are needed, because dispose replaces the core but leaves the configured flag as
    // it was. Without the second one a disposed context would ask the inert core for a size.
    return self->backBufferConfigured() && !self->disposed() ? self->context3DCore().backBufferWidth() : 0;
}
int32_t Context3D_get_backBufferHeight(MethodEnv* /*env*/, Context3DObject* self) {
    return self->backBufferConfigured() && !self->disposed() ? self->context3DCore().backBufferHeight() : 0;
}
int32_t Context3D_get_maxBackBufferWidth(MethodEnv* /*env*/, Context3DObject* self) {
    // Unlike the current size, the maximum is read from the core with no test for a configured or
    // disposed context.
    return self->context3DCore().maxBackBufferWidth();
}
int32_t Context3D_get_maxBackBufferHeight(MethodEnv* /*env*/, Context3DObject* self) {
    return self->context3DCore().maxBackBufferHeight();
}

// A maximum below the configured size becomes the configured size; a negative one 0.
void Context3D_set_maxBackBufferWidth(MethodEnv* /*env*/, Context3DObject* self, int32_t value) {
    // With an 800 wide back buffer a request for 500 is stored as 800, so the maximum does not
    // fall below the size in use. Before any configuration, or after dispose, 500 is stored as it
    // is.
    if (self->backBufferConfigured() && !self->disposed()) value = std::max(value, self->context3DCore().backBufferWidth());
    self->context3DCore().setMaxBackBufferWidth(std::max(value, 0));
}
void Context3D_set_maxBackBufferHeight(MethodEnv* /*env*/, Context3DObject* self, int32_t value) {
    // The height follows the same rule as the width, against the configured height.
    if (self->backBufferConfigured() && !self->disposed()) value = std::max(value, self->context3DCore().backBufferHeight());
    self->context3DCore().setMaxBackBufferHeight(std::max(value, 0));
}

// ---- Life cycle and commands -------------------------------------------------------------------------

void Context3D_dispose(MethodEnv* /*env*/, Context3DObject* self, bool recreate) {
    self->dispose(self->scriptToplevel(), recreate);
}

void Context3D_configureBackBuffer(MethodEnv* /*env*/, Context3DObject* self, int32_t width, int32_t height,
                                   int32_t antiAlias, bool enableDepthAndStencil, bool wantsBestResolution,
                                   bool wantsBestResolutionOnBrowserZoom) {
    self->configureBackBuffer(self->scriptToplevel(), width, height, antiAlias, enableDepthAndStencil,
                              wantsBestResolution, wantsBestResolutionOnBrowserZoom);
}

void Context3D_clear(MethodEnv* /*env*/, Context3DObject* self, double red, double green, double blue, double alpha,
                     double depth, uint32_t stencil, uint32_t mask) {
    self->clear(self->scriptToplevel(), red, green, blue, alpha, depth, stencil, mask);
}

void Context3D_present(MethodEnv* /*env*/, Context3DObject* self) { self->present(self->scriptToplevel()); }

// ---- Render state ----------------------------------------------------------------------------------

void Context3D_setFillMode(MethodEnv* /*env*/, Context3DObject* self, String* fillMode) {
    // This and the other state setters need no test for a disposed context: dispose puts an inert
    // core in place, so context3DCore() still refers to a live object.
    self->context3DCore().setFillMode(context3DEnum(self, context3dEnumNames::kFillModes, "fillmode", fillMode));
}

void Context3D_setBlendFactors(MethodEnv* /*env*/, Context3DObject* self, String* sourceFactor,
                               String* destinationFactor) {
    // The strings are converted in separate statements so that the source factor is checked first.
    // Inside one call's argument list C++ leaves the order open, and with two bad strings the
    // error reported could vary.
    const uint32_t source = context3DEnum(self, context3dEnumNames::kBlendFactors, "sourceFactor", sourceFactor);
    const uint32_t destination = context3DEnum(self, context3dEnumNames::kBlendFactors, "destinationFactor", destinationFactor);
    self->context3DCore().setBlendFactors(source, destination);
}

void Context3D_setColorMask(MethodEnv* /*env*/, Context3DObject* self, bool red, bool green, bool blue, bool alpha) {
    self->context3DCore().setColorMask(red, green, blue, alpha);
}

void Context3D_setDepthTest(MethodEnv* /*env*/, Context3DObject* self, bool depthMask, String* passCompareMode) {
    self->context3DCore().setDepthTest(depthMask, context3DEnum(self, context3dEnumNames::kCompareModes, "passCompareMode", passCompareMode));
}

void Context3D_setCulling(MethodEnv* /*env*/, Context3DObject* self, String* triangleFaceToCull) {
    self->context3DCore().setCulling(context3DEnum(self, context3dEnumNames::kTriangleFaces, "triangleFaceToCull", triangleFaceToCull));
}

void Context3D_setStencilActions(MethodEnv* /*env*/, Context3DObject* self, String* triangleFace, String* compareMode,
                                 String* actionOnBothPass, String* actionOnDepthFail,
                                 String* actionOnDepthPassStencilFail) {
    // The five strings are checked in the order of the script arguments, and the core is called
    // only after the last of them, so a refused string leaves the stencil state untouched.
    const uint32_t face = context3DEnum(self, context3dEnumNames::kTriangleFaces, "triangleFace", triangleFace);
    const uint32_t compare = context3DEnum(self, context3dEnumNames::kCompareModes, "compareMode", compareMode);
    const uint32_t bothPass = context3DEnum(self, context3dEnumNames::kStencilActions, "actionOnBothPass", actionOnBothPass);
    const uint32_t depthFail = context3DEnum(self, context3dEnumNames::kStencilActions, "actionOnDepthFail", actionOnDepthFail);
    // The core takes the actions in another order than script does: depth fail, then depth pass
    // with stencil fail, then both pass. All are uint32_t, so the compiler would not notice two of
    // them swapped.
    const uint32_t depthPassStencilFail =
        context3DEnum(self, context3dEnumNames::kStencilActions, "actionOnDepthPassStencilFail", actionOnDepthPassStencilFail);
    (void)self->context3DCore().setStencilActions(face, compare, depthFail, depthPassStencilFail, bothPass);
}

void Context3D_setStencilReferenceValue(MethodEnv* /*env*/, Context3DObject* self, uint32_t referenceValue,
                                        uint32_t readMask, uint32_t writeMask) {
    // The three values are handed over at full width, without being cut to a byte here.
    self->context3DCore().setStencilReferenceValue(referenceValue, readMask, writeMask);
}

void Context3D_setSamplerStateAt(MethodEnv* /*env*/, Context3DObject* self, int32_t sampler, String* wrap,
                                 String* filter, String* mipfilter) {
    // All three names are converted before the core is called, so a bad filter or mipfilter does
    // not leave the sampler with only a new wrap mode.
    const uint32_t wrapCode = context3DEnum(self, context3dEnumNames::kWrapModes, "wrap", wrap);
    const uint32_t filterCode = context3DEnum(self, context3dEnumNames::kTextureFilters, "filter", filter);
    const uint32_t mipCode = context3DEnum(self, context3dEnumNames::kMipFilters, "mipfilter", mipfilter);
    // The core gets the error target and can raise its own refusal, which is why the result is
    // dropped. The sampler index is not checked here: a negative one reaches the core as a very
    // large unsigned number.
    lumio::ToplevelStage3DErrors errors(self->scriptToplevel());
    (void)self->context3DCore().setSamplerStateAt(static_cast<uint32_t>(sampler), wrapCode, filterCode, mipCode, &errors);
}

// Null turns the scissor off; the edges are rounded half to even.
void Context3D_setScissorRectangle(MethodEnv* /*env*/, Context3DObject* self, Atom rectangle) {
    if (!isObjectAtom(rectangle)) {
        // An all-zero rectangle is the form in which the core is told that there is no scissor.
        self->context3DCore().setScissorRectangle(0, 0, 0, 0);
        return;
    }
    ScriptObject* bounds = atomObject(rectangle);
    // Fields 0 to 3 of the rectangle are x, y, width and height.
    const double x = lumio::script_geometry::numberField(bounds, 0), y = lumio::script_geometry::numberField(bounds, 1);
    const int32_t left = context3DScissorEdge(x);
    // The far edge is rounded from the sum, not from the width alone, so rectangles that meet at
    // the same coordinate also meet after rounding. With x 10.4 and width 20.3 the edges are 10
    // and 31 and the scissor is 21 wide, where rounding the width would give 20.
    const int32_t right = context3DScissorEdge(x + lumio::script_geometry::numberField(bounds, 2));
    const int32_t top = context3DScissorEdge(y);
    const int32_t bottom = context3DScissorEdge(y + lumio::script_geometry::numberField(bounds, 3));
    // The core wants a size, so it is taken from the rounded edges. A negative script width gives
    // a negative size here, and the core receives it unchanged.
    self->context3DCore().setScissorRectangle(left, top, right - left, bottom - top);
}

// textureKind from the script half: 1 Texture, 2 CubeTexture, 3 RectangleTexture (0 for null).
void Context3D_setRenderToTextureInternal(MethodEnv* /*env*/, Context3DObject* self, Atom texture, int32_t textureKind,
                                          bool enableDepthAndStencil, int32_t antiAlias, int32_t surfaceSelector,
                                          int32_t colorOutputIndex) {
    Toplevel& toplevel = self->scriptToplevel();
    // Older code renders into textures without multisampling.
    const uint32_t samples = self->core()->defaultApiVersion() < 36 ? 0 : static_cast<uint32_t>(std::clamp(antiAlias, 0, 8));
    bool known = true;
    // The texture is resolved before the output slot is checked, so a call with both a bad surface
    // selector and a bad slot reports the selector.
    lumio::TextureResourceBase* resource =
        renderTargetTexture(toplevel, texture, textureKind, static_cast<uint32_t>(surfaceSelector), known);
    // Nothing has been changed at this point, so an unknown kind leaves the present binding in
    // place without an error.
    if (!known) return;
    lumio::ToplevelStage3DErrors errors(toplevel);
    // The conversion turns a negative index into a large one, so the single test against 3 refuses
    // both -1 and 4.
    const auto slot = static_cast<uint32_t>(colorOutputIndex);
    if (slot > 3) errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::ColorOutputIndexRange03);
    // Slot 0 works with every profile. Slots 1 to 3 need one above standard constrained, and this
    // holds even when the texture is null.
    if (slot > 0 && self->context3DCore().profile() <= lumio::context3d::kProfileStandardConstrained) {
        // Only the wording depends on the content version: below 30 the general profile message is
        // used, from 30 on the one that names the standard profile.
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, self->contentVersion() < 30
                                                                ? PlayerError::CallRequiresContext3DCreated
                                                                : PlayerError::CallRequiresContext3DCreatedStandard);
    }
    // A binding the core refuses leaves the slot as it was, without an error.
    (void)self->context3DCore().setRenderToTexture(resource, enableDepthAndStencil,
                                                   static_cast<uint32_t>(surfaceSelector), samples, slot);
}

void Context3D_setRenderToBackBuffer(MethodEnv* /*env*/, Context3DObject* self) {
    // Rendering goes to the back buffer when no slot holds a texture, so every slot is emptied.
    // Clearing slot 0 alone would leave the extra colour outputs of an earlier pass bound.
    for (uint32_t slot = 0; slot < lumio::context3d::kRenderToTextureSlots; ++slot) {
        (void)self->context3DCore().setRenderToTexture(nullptr, false, 0, 0, slot);
    }
}

}  // namespace vexcore
