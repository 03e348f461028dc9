// The natives of the shadow family of lumio.filters (DropShadowFilter, GlowFilter, BevelFilter,
// GradientBevelFilter and GradientGlowFilter). Their native filters share one record of the common
// properties, so each property has one implementation that every class declaring it calls; BevelFilter's
// highlight colour and alpha are the record's colour and alpha.
#include <vector>

#include "api_glue.h"
#include "player/vm/ConstantStrings.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/PlayerVmCore.h"
#include "api/filters/BitmapFilterObject.h"
#include "api/filters/FilterArguments.h"
#include "render/filters/NativeGradientFilter.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

using lumio::NativeDropShadowFilter;
using lumio::NativeGradientFilter;

// Every class of the family holds a filter of the drop shadow's kind or one derived from it.
NativeDropShadowFilter& shadowFilterOf(BitmapFilterObject* self) { return self->filterAs<NativeDropShadowFilter>(); }

// The gradient stops hold at most this many entries.
constexpr uint32_t kGradientStopLimit = 16;

// Getters that go through record() hand back the stored field, while angle, both alphas and
// strength go through an accessor of the filter, so the form in which those are kept stays the
// filter's matter. The setters here call the filter and never write the record themselves. They
// check no range either, so a limit on a value has to be applied by the filter.
double shadowDistance(BitmapFilterObject* self) { return shadowFilterOf(self).record().distance; }
void setShadowDistance(BitmapFilterObject* self, double value) { shadowFilterOf(self).setDistance(value); }
// Script reads and writes the angle in degrees. The setter neither wraps nor limits it: 450
// reaches the filter as 450.
double shadowAngle(BitmapFilterObject* self) { return shadowFilterOf(self).angleDegrees(); }
void setShadowAngle(BitmapFilterObject* self, double value) { shadowFilterOf(self).setAngleDegrees(value); }
// The mask drops the top 8 bits, so a record colour of 0x80ff0000 reads back as 0xff0000. Without
// it the extra byte would show up in the number script gets.
uint32_t shadowColor(BitmapFilterObject* self) { return shadowFilterOf(self).record().color & 0xffffffu; }
// All 32 bits go on to the filter; what becomes of the top byte is up to setColor, and the getter
// masks in either case.
void setShadowColor(BitmapFilterObject* self, uint32_t value) { shadowFilterOf(self).setColor(value); }
double shadowAlpha(BitmapFilterObject* self) { return shadowFilterOf(self).alpha(); }
void setShadowAlpha(BitmapFilterObject* self, double value) { shadowFilterOf(self).setAlpha(value); }
// color2 and alpha2 are a second pair beside color and alpha; of the five classes, BevelFilter
// alone exposes them as properties.
uint32_t shadowSecondColor(BitmapFilterObject* self) { return shadowFilterOf(self).record().color2 & 0xffffffu; }
void setShadowSecondColor(BitmapFilterObject* self, uint32_t value) { shadowFilterOf(self).setColor2(value); }
double shadowSecondAlpha(BitmapFilterObject* self) { return shadowFilterOf(self).alpha2(); }
void setShadowSecondAlpha(BitmapFilterObject* self, double value) { shadowFilterOf(self).setAlpha2(value); }
double shadowBlurX(BitmapFilterObject* self) { return shadowFilterOf(self).record().blurX; }
void setShadowBlurX(BitmapFilterObject* self, double value) { shadowFilterOf(self).setBlurX(value); }
double shadowBlurY(BitmapFilterObject* self) { return shadowFilterOf(self).record().blurY; }
void setShadowBlurY(BitmapFilterObject* self, double value) { shadowFilterOf(self).setBlurY(value); }
double shadowStrength(BitmapFilterObject* self) { return shadowFilterOf(self).strength(); }
void setShadowStrength(BitmapFilterObject* self, double value) { shadowFilterOf(self).setStrength(value); }
int32_t shadowQuality(BitmapFilterObject* self) { return shadowFilterOf(self).record().quality; }
// The value stays signed on its way, so a negative quality reaches setQuality as it is instead of
// wrapping to a huge unsigned number.
void setShadowQuality(BitmapFilterObject* self, int32_t value) { shadowFilterOf(self).setQuality(value); }
bool shadowInner(BitmapFilterObject* self) { return shadowFilterOf(self).record().inner; }
void setShadowInner(BitmapFilterObject* self, bool value) { shadowFilterOf(self).setInner(value); }
bool shadowKnockout(BitmapFilterObject* self) { return shadowFilterOf(self).record().knockout; }
void setShadowKnockout(BitmapFilterObject* self, bool value) { shadowFilterOf(self).setKnockout(value); }
// The record keeps the opposite sense: hideObject is true exactly when compositeSource is false.
bool shadowHideObject(BitmapFilterObject* self) { return !shadowFilterOf(self).record().compositeSource; }
// No negation here, unlike in the getter: setHideObject takes the value in the script's sense.
void setShadowHideObject(BitmapFilterObject* self, bool value) { shadowFilterOf(self).setHideObject(value); }

// "inner" when only inner is set, "full" when full is, else "outer".
String* shadowType(MethodEnv* env, BitmapFilterObject* self) {
    // Interning means that equal type texts come back as one String object, however often the
    // property is read.
    return env->core()->internStringLatin1(shadowFilterOf(self).type());
}

// "inner" sets inner, "outer" neither, any other text full; the value is compared once interned.
void setShadowType(MethodEnv* env, BitmapFilterObject* self, String* type) {
    // This has to come before the interning below, which needs a real String; the code relies on
    // the call not returning.
    if (type == nullptr) lumio::display_errors::nullParameter(*env->toplevel(), "type");
    // The constant strings belong to the player's core, not to the general VmCore. The cast is
    // unchecked, so these natives must run in an environment whose core is a PlayerVmCore.
    const auto& core = static_cast<const lumio::PlayerVmCore&>(*env->core());
    // A String built at run time can hold the same characters as a constant and still be another
    // object. Once interned, equal texts share one object, so the pointer comparisons below are
    // enough.
    String* interned = env->core()->internString(type);
    if (interned == core.constantString(lumio::ConstantString::Inner)) {
        // setType gets one of three fixed literals, never the script's own text, so the filter has
        // no unknown names to deal with.
        shadowFilterOf(self).setType("inner");
    } else if (interned == core.constantString(lumio::ConstantString::Outer)) {
        shadowFilterOf(self).setType("outer");
    } else {
        // "full" itself has no comparison and arrives here with all unmatched text. Case matters:
        // "Inner" is not "inner", so it selects full, and no error is raised.
        shadowFilterOf(self).setType("full");
    }
}

// For the stops of the two gradient classes. shadowFilterOf on the same object reaches the same
// native filter, so the stops and the common record live together; the other three classes must
// not come through here.
NativeGradientFilter& gradientFilterOf(BitmapFilterObject* self) { return self->filterAs<NativeGradientFilter>(); }

// parameterName becomes part of the error that script sees, so the differing forms the setters
// pass ("colors Array", "alphas Array", "ratios") are visible behaviour.
void checkGradientArray(MethodEnv* env, Atom value, const char* parameterName) {
    if (filterArgumentMissing(value)) lumio::display_errors::nullParameter(*env->toplevel(), parameterName);
}

// The stops' 24-bit colours; their count becomes min(length, 16), the alphas of the entries stay.
void setGradientColors(MethodEnv* env, BitmapFilterObject* self, Atom colors) {
    // Checked before the filter is touched, so a missing argument leaves the stops as they were.
    checkGradientArray(env, colors, "colors Array");
    VmCore* core = env->core();
    // The elements are converted into a complete list before setColors runs; if a conversion
    // throws, the stops keep their old colours. An Array of 20 colours is cut to its first 16. As
    // this is the one setter here that can raise the count, colours have to be set before alphas
    // and ratios when the number of stops grows.
    gradientFilterOf(self).setColors(filterArrayElements<uint32_t>(
        colors, kGradientStopLimit, [core](Atom element) { return core->toUInt32(element); }));
}

// The stops' alphas for the first count entries; entries past the Array's end become opaque.
void setGradientAlphas(MethodEnv* env, BitmapFilterObject* self, Atom alphas) {
    checkGradientArray(env, alphas, "alphas Array");
    VmCore* core = env->core();
    // The current number of stops bounds the read. With 2 stops, an Array of 5 alphas is read for
    // 2 entries, and the other 3 are lost even if more colours are set later.
    const auto count = static_cast<uint32_t>(gradientFilterOf(self).stops().count);
    // With 4 stops and the Array [0.2, 0.4], two elements are read and the third and fourth stops
    // become opaque. A short Array thus keeps the number of stops, unlike a short Array of ratios.
    gradientFilterOf(self).setAlphas(
        filterArrayElements<double>(alphas, count, [core](Atom element) { return core->atomToNumber(element); }));
}

// The stops' ratios, as signed integers clamped to 0..255; the Array may shorten the stops, never
// lengthen them.
void setGradientRatios(MethodEnv* env, BitmapFilterObject* self, Atom ratios) {
    checkGradientArray(env, ratios, "ratios");
    VmCore* core = env->core();
    // As an upper limit this keeps ratios from adding stops that have no colour. With 5 stops, 3
    // ratios leave 3 stops; assigning 5 ratios afterwards reads just 3 of them, and the colours
    // must be set again to get 5 back.
    const auto count = static_cast<uint32_t>(gradientFilterOf(self).stops().count);
    // The signed conversion matters for the clamp: -5 becomes 0 and 300 becomes 255. Read as
    // unsigned, -5 would be 4294967291 and end up at 255.
    gradientFilterOf(self).setRatios(
        filterArrayElements<int32_t>(ratios, count, [core](Atom element) { return core->atomToInt32(element); }));
}

}  // namespace

// ---- lumio.filters::DropShadowFilter -------------------------------------------------------------------------------

double DropShadowFilter_get_distance(MethodEnv*, BitmapFilterObject* self) { return shadowDistance(self); }
// From here on the functions stand outside the unnamed namespace, so other translation units can
// link to them, which the helpers above don't allow. The MethodEnv is left unnamed where a
// property needs just the object; the type and Array properties use it for strings, errors and new
// values.
void DropShadowFilter_set_distance(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowDistance(self, value);
}
double DropShadowFilter_get_angle(MethodEnv*, BitmapFilterObject* self) { return shadowAngle(self); }
void DropShadowFilter_set_angle(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAngle(self, value); }
uint32_t DropShadowFilter_get_color(MethodEnv*, BitmapFilterObject* self) { return shadowColor(self); }
void DropShadowFilter_set_color(MethodEnv*, BitmapFilterObject* self, uint32_t value) { setShadowColor(self, value); }
double DropShadowFilter_get_alpha(MethodEnv*, BitmapFilterObject* self) { return shadowAlpha(self); }
void DropShadowFilter_set_alpha(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAlpha(self, value); }
double DropShadowFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return shadowBlurX(self); }
void DropShadowFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurX(self, value); }
double DropShadowFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return shadowBlurY(self); }
void DropShadowFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurY(self, value); }
double DropShadowFilter_get_strength(MethodEnv*, BitmapFilterObject* self) { return shadowStrength(self); }
void DropShadowFilter_set_strength(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowStrength(self, value);
}
int32_t DropShadowFilter_get_quality(MethodEnv*, BitmapFilterObject* self) { return shadowQuality(self); }
// The quality is handed on as given, without a range check at this level.
void DropShadowFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) {
    setShadowQuality(self, value);
}
bool DropShadowFilter_get_inner(MethodEnv*, BitmapFilterObject* self) { return shadowInner(self); }
// This class and GlowFilter expose the inner flag as a Boolean. The other three classes choose
// inner, outer or full through a type text instead.
void DropShadowFilter_set_inner(MethodEnv*, BitmapFilterObject* self, bool value) { setShadowInner(self, value); }
bool DropShadowFilter_get_knockout(MethodEnv*, BitmapFilterObject* self) { return shadowKnockout(self); }
void DropShadowFilter_set_knockout(MethodEnv*, BitmapFilterObject* self, bool value) { setShadowKnockout(self, value); }
bool DropShadowFilter_get_hideObject(MethodEnv*, BitmapFilterObject* self) { return shadowHideObject(self); }
// In this family, DropShadowFilter alone has this property.
void DropShadowFilter_set_hideObject(MethodEnv*, BitmapFilterObject* self, bool value) {
    setShadowHideObject(self, value);
}

// ---- lumio.filters::GlowFilter -------------------------------------------------------------------------------------

uint32_t GlowFilter_get_color(MethodEnv*, BitmapFilterObject* self) { return shadowColor(self); }
// The properties of this class are a subset of DropShadowFilter's and run through the same
// helpers, so a change to a helper changes both classes. There is no distance, angle or hideObject
// here.
void GlowFilter_set_color(MethodEnv*, BitmapFilterObject* self, uint32_t value) { setShadowColor(self, value); }
double GlowFilter_get_alpha(MethodEnv*, BitmapFilterObject* self) { return shadowAlpha(self); }
void GlowFilter_set_alpha(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAlpha(self, value); }
double GlowFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return shadowBlurX(self); }
void GlowFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurX(self, value); }
double GlowFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return shadowBlurY(self); }
void GlowFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurY(self, value); }
double GlowFilter_get_strength(MethodEnv*, BitmapFilterObject* self) { return shadowStrength(self); }
void GlowFilter_set_strength(MethodEnv*, BitmapFilterObject* self, double value) { setShadowStrength(self, value); }
int32_t GlowFilter_get_quality(MethodEnv*, BitmapFilterObject* self) { return shadowQuality(self); }
void GlowFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) { setShadowQuality(self, value); }
bool GlowFilter_get_inner(MethodEnv*, BitmapFilterObject* self) { return shadowInner(self); }
void GlowFilter_set_inner(MethodEnv*, BitmapFilterObject* self, bool value) { setShadowInner(self, value); }
bool GlowFilter_get_knockout(MethodEnv*, BitmapFilterObject* self) { return shadowKnockout(self); }
void GlowFilter_set_knockout(MethodEnv*, BitmapFilterObject* self, bool value) { setShadowKnockout(self, value); }

// ---- lumio.filters::BevelFilter ------------------------------------------------------------------------------------

double BevelFilter_get_distance(MethodEnv*, BitmapFilterObject* self) { return shadowDistance(self); }
void BevelFilter_set_distance(MethodEnv*, BitmapFilterObject* self, double value) { setShadowDistance(self, value); }
double BevelFilter_get_angle(MethodEnv*, BitmapFilterObject* self) { return shadowAngle(self); }
void BevelFilter_set_angle(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAngle(self, value); }
uint32_t BevelFilter_get_highlightColor(MethodEnv*, BitmapFilterObject* self) { return shadowColor(self); }
// Mind the names: the helper setShadowColor writes the record's first colour, which for a bevel is
// the highlight and not the property called shadowColor.
void BevelFilter_set_highlightColor(MethodEnv*, BitmapFilterObject* self, uint32_t value) {
    setShadowColor(self, value);
}
double BevelFilter_get_highlightAlpha(MethodEnv*, BitmapFilterObject* self) { return shadowAlpha(self); }
void BevelFilter_set_highlightAlpha(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAlpha(self, value); }
// The property shadowColor is the record's second colour. Calling the helper of the same name,
// shadowColor(), would return the highlight instead.
uint32_t BevelFilter_get_shadowColor(MethodEnv*, BitmapFilterObject* self) { return shadowSecondColor(self); }
void BevelFilter_set_shadowColor(MethodEnv*, BitmapFilterObject* self, uint32_t value) {
    setShadowSecondColor(self, value);
}
double BevelFilter_get_shadowAlpha(MethodEnv*, BitmapFilterObject* self) { return shadowSecondAlpha(self); }
// As with the colour, the shadow's alpha is the second one; setShadowAlpha would change the
// highlight's alpha.
void BevelFilter_set_shadowAlpha(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowSecondAlpha(self, value);
}
double BevelFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return shadowBlurX(self); }
void BevelFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurX(self, value); }
double BevelFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return shadowBlurY(self); }
void BevelFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurY(self, value); }
double BevelFilter_get_strength(MethodEnv*, BitmapFilterObject* self) { return shadowStrength(self); }
void BevelFilter_set_strength(MethodEnv*, BitmapFilterObject* self, double value) { setShadowStrength(self, value); }
int32_t BevelFilter_get_quality(MethodEnv*, BitmapFilterObject* self) { return shadowQuality(self); }
void BevelFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) { setShadowQuality(self, value); }
String* BevelFilter_get_type(MethodEnv* env, BitmapFilterObject* self) { return shadowType(env, self); }
// A null value is reported as a missing "type" by the shared helper. Unknown text is accepted and
// selects full.
void BevelFilter_set_type(MethodEnv* env, BitmapFilterObject* self, String* value) { setShadowType(env, self, value); }
bool BevelFilter_get_knockout(MethodEnv*, BitmapFilterObject* self) { return shadowKnockout(self); }
void BevelFilter_set_knockout(MethodEnv*, BitmapFilterObject* self, bool value) { setShadowKnockout(self, value); }

// ---- lumio.filters::GradientBevelFilter ----------------------------------------------------------------------------

double GradientBevelFilter_get_distance(MethodEnv*, BitmapFilterObject* self) { return shadowDistance(self); }
void GradientBevelFilter_set_distance(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowDistance(self, value);
}
double GradientBevelFilter_get_angle(MethodEnv*, BitmapFilterObject* self) { return shadowAngle(self); }
void GradientBevelFilter_set_angle(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAngle(self, value); }
// The Array is built from the stops at each read and isn't kept here. Script that changes an entry
// has to assign the Array back, because the stops change through the setters alone.
Atom GradientBevelFilter_get_colors(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).colors());
}
// Replaces the colours and sets how many stops there are, which in turn bounds what the alphas and
// ratios setters read.
void GradientBevelFilter_set_colors(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientColors(env, self, value);
}
Atom GradientBevelFilter_get_alphas(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).alphas());
}
// Can't change the number of stops. Assigned before the colours, the alphas are cut to the old
// count.
void GradientBevelFilter_set_alphas(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientAlphas(env, self, value);
}
Atom GradientBevelFilter_get_ratios(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).ratios());
}
// A short Array drops stops, so the colours and alphas read afterwards can be shorter too.
void GradientBevelFilter_set_ratios(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientRatios(env, self, value);
}
double GradientBevelFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return shadowBlurX(self); }
void GradientBevelFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurX(self, value); }
double GradientBevelFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return shadowBlurY(self); }
void GradientBevelFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurY(self, value); }
double GradientBevelFilter_get_strength(MethodEnv*, BitmapFilterObject* self) { return shadowStrength(self); }
void GradientBevelFilter_set_strength(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowStrength(self, value);
}
int32_t GradientBevelFilter_get_quality(MethodEnv*, BitmapFilterObject* self) { return shadowQuality(self); }
void GradientBevelFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) {
    setShadowQuality(self, value);
}
String* GradientBevelFilter_get_type(MethodEnv* env, BitmapFilterObject* self) { return shadowType(env, self); }
// Goes through the same helper as BevelFilter's type, so the three accepted meanings and the error
// for null are the same.
void GradientBevelFilter_set_type(MethodEnv* env, BitmapFilterObject* self, String* value) {
    setShadowType(env, self, value);
}
bool GradientBevelFilter_get_knockout(MethodEnv*, BitmapFilterObject* self) { return shadowKnockout(self); }
void GradientBevelFilter_set_knockout(MethodEnv*, BitmapFilterObject* self, bool value) {
    setShadowKnockout(self, value);
}

// ---- lumio.filters::GradientGlowFilter -----------------------------------------------------------------------------

double GradientGlowFilter_get_distance(MethodEnv*, BitmapFilterObject* self) { return shadowDistance(self); }
// Distance and angle exist here although GlowFilter lacks them; they reach the same record fields
// as the drop shadow's.
void GradientGlowFilter_set_distance(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowDistance(self, value);
}
double GradientGlowFilter_get_angle(MethodEnv*, BitmapFilterObject* self) { return shadowAngle(self); }
void GradientGlowFilter_set_angle(MethodEnv*, BitmapFilterObject* self, double value) { setShadowAngle(self, value); }
Atom GradientGlowFilter_get_colors(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).colors());
}
// Shares its helper with GradientBevelFilter, so the limit of 16 stops and the conversion of the
// entries can't drift apart between the two classes.
void GradientGlowFilter_set_colors(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientColors(env, self, value);
}
Atom GradientGlowFilter_get_alphas(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).alphas());
}
// Stops beyond the Array's end turn opaque rather than keeping their earlier alpha.
void GradientGlowFilter_set_alphas(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientAlphas(env, self, value);
}
// Returns the ratios as the filter holds them: after an assignment of [-5, 300] to two stops,
// script reads 0 and 255.
Atom GradientGlowFilter_get_ratios(MethodEnv* env, BitmapFilterObject* self) {
    return newFilterNumberArray(*env->toplevel(), gradientFilterOf(self).ratios());
}
// To replace all three lists, set colours first, then alphas and ratios; in another order the old
// count cuts the longer lists.
void GradientGlowFilter_set_ratios(MethodEnv* env, BitmapFilterObject* self, Atom value) {
    setGradientRatios(env, self, value);
}
double GradientGlowFilter_get_blurX(MethodEnv*, BitmapFilterObject* self) { return shadowBlurX(self); }
void GradientGlowFilter_set_blurX(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurX(self, value); }
double GradientGlowFilter_get_blurY(MethodEnv*, BitmapFilterObject* self) { return shadowBlurY(self); }
void GradientGlowFilter_set_blurY(MethodEnv*, BitmapFilterObject* self, double value) { setShadowBlurY(self, value); }
double GradientGlowFilter_get_strength(MethodEnv*, BitmapFilterObject* self) { return shadowStrength(self); }
void GradientGlowFilter_set_strength(MethodEnv*, BitmapFilterObject* self, double value) {
    setShadowStrength(self, value);
}
int32_t GradientGlowFilter_get_quality(MethodEnv*, BitmapFilterObject* self) { return shadowQuality(self); }
void GradientGlowFilter_set_quality(MethodEnv*, BitmapFilterObject* self, int32_t value) {
    setShadowQuality(self, value);
}
String* GradientGlowFilter_get_type(MethodEnv* env, BitmapFilterObject* self) { return shadowType(env, self); }
// The env is needed to intern the text and to raise the error for null, so it can't be left
// unnamed as in the numeric setters.
void GradientGlowFilter_set_type(MethodEnv* env, BitmapFilterObject* self, String* value) {
    setShadowType(env, self, value);
}
bool GradientGlowFilter_get_knockout(MethodEnv*, BitmapFilterObject* self) { return shadowKnockout(self); }
void GradientGlowFilter_set_knockout(MethodEnv*, BitmapFilterObject* self, bool value) {
    setShadowKnockout(self, value);
}

}  // namespace vexcore
