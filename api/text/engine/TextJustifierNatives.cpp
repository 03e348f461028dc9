// The native halves of lumio.text.engine::TextJustifier, SpaceJustifier and EastAsianJustifier, and
// the composer rules each justifier builds once from its settings.
#include "api_glue.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/text/engine/TextEngineNatives.h"
#include "api/text/engine/EastAsianJustifierObject.h"
#include "api/text/engine/SpaceJustifierObject.h"
#include "api/text/engine/TextJustifierObject.h"
#include "text/engine/DeviceFontProvider.h"
#include "text/engine/JustifierRules.h"
#include "text/fonts/unicode/Locale.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::ConstantString;
using lumio::native::ConstantEnumEntry;
using lumio::text::JustifierRules;

constexpr int32_t justifierConstant(ConstantString id) { return static_cast<int32_t>(id); }

// These codes go unchanged to JustifierRules::setLineJustification when the rules are built, so
// they must keep the values it expects.
constexpr ConstantEnumEntry kLineJustifications[] = {{justifierConstant(ConstantString::Unjustified), 0},
                                                     {justifierConstant(ConstantString::AllButLast), 1},
                                                     {justifierConstant(ConstantString::AllIncludingLast), 2},
                                                     {justifierConstant(ConstantString::AllButMandatoryBreak), 3},
                                                     {0, 0}};
// The code in each row is what counts, not the row's place: the first row has code 2. The stored
// code is handed as it is to setJustificationStyle.
constexpr ConstantEnumEntry kJustificationStyles[] = {
    {justifierConstant(ConstantString::PrioritizeLeastAdjustment), 2},
    {justifierConstant(ConstantString::PushInKinsoku), 0},
    {justifierConstant(ConstantString::PushOutOnly), 1},
    {0, 0}};

// The rules the make function creates over the shared provider's allocator for the justifier's
// locale; raises the composer's error when they cannot be made.
template <class Make>
JustifierRules* makeRules(Toplevel& toplevel, const TextJustifierObject& justifier, Make make) {
    // Starts at 0 so that a failure which sets no status can be recognised below.
    lumio::fonts::FontStatus status = 0;
    lumio::text::DeviceFontProvider* provider = lumio::text::DeviceFontProvider::shared(&status);
    JustifierRules* rules = nullptr;
    if (provider != nullptr) {
        // The locale is parsed from this UTF-8 copy, which stays alive until make has returned.
        const StringUtf8Buffer locale(justifier.locale.get());
        rules = make(provider->allocator(), &status, lumio::fonts::parseLocale(locale.data(), locale.length()));
    }
    if (rules == nullptr) {
        // A null result with status 0 would raise an error that carries no failure, so it is
        // reported as a failed allocation. A status that was set is passed on unchanged.
        if (status == 0) status = static_cast<lumio::fonts::FontStatus>(lumio::fonts::FailureKind::Allocation);
        lumio::textengine::throwComposerStatus(toplevel, status);
    }
    return rules;
}

}  // namespace

// ---- TextJustifier -----------------------------------------------------------------------------

TextJustifierObject::~TextJustifierObject() {
    // The object holds one reference to its rules from the moment they are built. A justifier that
    // was never used for composing has none.
    if (rules_ != nullptr) rules_->release();
}

ScriptObject* TextJustifierObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) TextJustifierObject(instances, classObject->prototypePtr());
}

bool TextJustifierObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // Only the locale is a collected object here; rules_ is released by the destructor and is not
    // traced.
    if (cursor == 0) locale.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

// The plain justifier has no rules of its own and returns null; the space and East Asian
// justifiers override this.
JustifierRules* TextJustifierObject::engineJustifier(Toplevel& /*toplevel*/) { return nullptr; }

String* TextJustifier_get_locale(MethodEnv* /*env*/, TextJustifierObject* self) { return self->locale.get(); }

void TextJustifier_setLocale(MethodEnv* env, TextJustifierObject* self, String* value) {
    lumio::native::checkNull(*env->toplevel(), value, "locale");
    // Only the length is tested: "e" raises, "en" passes. Null is ruled out on the line above, so
    // the length can be read.
    if (value->length() < 2) lumio::display_errors::invalidParameter(*env->toplevel());
    self->locale = env->core()->internString(value);
}

String* TextJustifier_get_lineJustification(MethodEnv* env, TextJustifierObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), kLineJustifications, self->lineJustification);
}

void TextJustifier_set_lineJustification(MethodEnv* env, TextJustifierObject* self, String* value) {
    // Only the field changes. The rules read it when they are first built, so a value set after
    // that does not reach them through engineJustifier.
    self->lineJustification =
        lumio::native::checkConstantEnumValue(*env->toplevel(), kLineJustifications, "lineJustification", value);
}

// ---- SpaceJustifier ----------------------------------------------------------------------------

ScriptObject* SpaceJustifierObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) SpaceJustifierObject(instances, classObject->prototypePtr());
}

JustifierRules* SpaceJustifierObject::engineJustifier(Toplevel& toplevel) {
    // Built on the first call and then reused, so the spacing, letter spacing, locale and line
    // justification that count are those in force at that first call.
    if (rules_ != nullptr) return rules_;
    JustifierRules* rules = makeRules(toplevel, *this, &JustifierRules::createSpace);
    // Minimum, optimum and maximum are passed in that order, each converted to the composer's
    // fixed-point form. The setters keep them ordered, so they arrive as a valid range.
    rules->setSpacing(JustifierRules::kOrdinarySpaceClass, lumio::text::composerFixed(minimumSpacing),
                      lumio::text::composerFixed(optimumSpacing), lumio::text::composerFixed(maximumSpacing));
    // When the flag is off the call is left out, and the letter spacing stays as createSpace set
    // it up.
    if (letterSpacing) rules->setLetterSpacing(0, 0, 2048);
    // From here the object owns the rules, and its destructor releases them.
    rules_ = rules;
    rules_->setLineJustification(lineJustification);
    return rules_;
}

bool SpaceJustifier_get_letterSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self) { return self->letterSpacing; }
void SpaceJustifier_set_letterSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self, bool value) {
    self->letterSpacing = value;
}
double SpaceJustifier_get_minimumSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self) {
    return self->minimumSpacing;
}
void SpaceJustifier_set_minimumSpacing(MethodEnv* env, SpaceJustifierObject* self, double value) {
    // The three setters keep 0 <= minimum <= optimum <= maximum. The test is written as a negated
    // range so that NaN, which fails every comparison, raises too.
    if (!(value >= 0 && value <= self->optimumSpacing)) lumio::display_errors::invalidParameter(*env->toplevel());
    self->minimumSpacing = value;
}
double SpaceJustifier_get_optimumSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self) {
    return self->optimumSpacing;
}
void SpaceJustifier_set_optimumSpacing(MethodEnv* env, SpaceJustifierObject* self, double value) {
    // Bounded on both sides, so the order of calls matters. To go from 0.5, 1, 1.5 to 2, 2.5, 3,
    // set the maximum first, then the optimum, then the minimum; starting with the minimum raises,
    // because 2 is above the optimum of 1.
    if (!(value >= self->minimumSpacing && value <= self->maximumSpacing)) {
        lumio::display_errors::invalidParameter(*env->toplevel());
    }
    self->optimumSpacing = value;
}
double SpaceJustifier_get_maximumSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self) {
    return self->maximumSpacing;
}
void SpaceJustifier_set_maximumSpacing(MethodEnv* env, SpaceJustifierObject* self, double value) {
    // The maximum has a lower bound and no upper one.
    if (!(value >= self->optimumSpacing)) lumio::display_errors::invalidParameter(*env->toplevel());
    self->maximumSpacing = value;
}
void SpaceJustifier_cloneSpacing(MethodEnv* /*env*/, SpaceJustifierObject* self, Atom source) {
    // The source must be a SpaceJustifier, as the atom is cast to that type. The fields are copied
    // directly: the source's values are already in order, while going through the setters one at a
    // time could raise on a half-copied range.
    const auto* from = static_cast<const SpaceJustifierObject*>(atomObject(source));
    self->minimumSpacing = from->minimumSpacing;
    self->optimumSpacing = from->optimumSpacing;
    self->maximumSpacing = from->maximumSpacing;
}

// ---- EastAsianJustifier ------------------------------------------------------------------------

ScriptObject* EastAsianJustifierObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        EastAsianJustifierObject(instances, classObject->prototypePtr());
}

JustifierRules* EastAsianJustifierObject::engineJustifier(Toplevel& toplevel) {
    // Cached in the same way as the space justifier's rules: the style and the trailing-space flag
    // are read on the first call.
    if (rules_ != nullptr) return rules_;
    JustifierRules* rules = makeRules(toplevel, *this, &JustifierRules::createEastAsian);
    rules->setJustificationStyle(justificationStyle);
    // The two flags are opposites: trailing ideographic spaces that are composed as part of the
    // line do not hang past its end, so the value is inverted.
    rules->setTrailingIdeographicSpacesHang(!composeTrailingIdeographicSpaces);
    rules_ = rules;
    rules_->setLineJustification(lineJustification);
    return rules_;
}

String* EastAsianJustifier_get_justificationStyle(MethodEnv* env, EastAsianJustifierObject* self) {
    return lumio::textengine::constantForCode(*env->toplevel(), kJustificationStyles, self->justificationStyle);
}
void EastAsianJustifier_set_justificationStyle(MethodEnv* env, EastAsianJustifierObject* self, String* value) {
    // An unknown word raises before the assignment, so the stored style is one of the codes 0, 1
    // and 2 once it has been set here.
    self->justificationStyle =
        lumio::native::checkConstantEnumValue(*env->toplevel(), kJustificationStyles, "justificationStyle", value);
}
bool EastAsianJustifier_get_composeTrailingIdeographicSpaces(MethodEnv* /*env*/, EastAsianJustifierObject* self) {
    return self->composeTrailingIdeographicSpaces;
}
void EastAsianJustifier_set_composeTrailingIdeographicSpaces(MethodEnv* /*env*/, EastAsianJustifierObject* self,
                                                             bool value) {
    self->composeTrailingIdeographicSpaces = value;
}

}  // namespace vexcore
