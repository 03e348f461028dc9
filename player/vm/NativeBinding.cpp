/*
 * Shared helpers for native code: they decide on whose behalf a call runs, check permissions and
 * arguments, and turn script values into native ones and back. The permission checks rest on
 * securityContext(), which looks for the calling movie's code first, or on the core's own caller
 * context. A check returns quietly when it passes and throws a script error otherwise, so code
 * after it may rely on what was checked. Where a player is needed, playerCore() throws on other
 * cores, and several downcasts depend on it having run first.
 */
#include "player/vm/NativeBinding.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/geom/BlendMode.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityFlagGuard.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/BitmapObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerMovieContent.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::native {

namespace {

using vexcore::BuiltinClassId;
using vexcore::ErrorId;
using vexcore::String;
using vexcore::Toplevel;

String* text(Toplevel& toplevel, const char* value) { return toplevel.core()->newStringLatin1(value); }

// The error class comes from the given toplevel, so the script receives an error of that
// toplevel's classes. Being noreturn, it lets callers use a checked pointer straight afterwards.
[[noreturn]] void throwError(Toplevel& toplevel, BuiltinClassId errorClass, ErrorId id, const String* a1,
                             const String* a2 = nullptr) {
    toplevel.errorClassById(errorClass).throwError(id, a1, a2);
}

// The player's core the code runs on. The command-line runner links the same natives on a core of its
// own: what needs a player raises Error 3731 there instead of reading a core it does not have.
PlayerVmCore& playerCore(Toplevel& toplevel) {
    auto* core = dynamic_cast<PlayerVmCore*>(toplevel.core());
    if (core == nullptr) {
        throwError(toplevel, BuiltinClassId::Error, playerError(PlayerError::FeatureNotAvailableWithin), nullptr);
    }
    return *core;
}

// Since this does not return, the table lookups can end with it and need no result for an unknown
// value.
[[noreturn]] void notAccepted(Toplevel& toplevel, const char* paramName) {
    throwError(toplevel, BuiltinClassId::ArgumentError, ErrorId::ParameterNotAccepted, text(toplevel, paramName));
}

// The code context of the running script code; SecurityError 2000 when none runs.
PlayerCodeContext& activeContext(Toplevel& toplevel) {
    vexcore::CodeContext* context = toplevel.core()->codeContext();
    if (context == nullptr) {
        throwError(toplevel, BuiltinClassId::SecurityError, playerError(PlayerError::NoActiveSecurityContext), nullptr);
    }
    // Every code context of a player's core is a player's.
    (void)playerCore(toplevel);
    // Reached only on a player's core, as playerCore() has thrown on another one; the unchecked
    // cast depends on that order.
    return static_cast<PlayerCodeContext&>(*context);
}

// Whether a string holds exactly the Latin-1 text.
bool equalsLatin1(const String* string, const char* latin1) {
    const std::string_view expected(latin1);
    // Comparing lengths first keeps the loop inside both texts.
    if (string->length() != static_cast<int32_t>(expected.size())) return false;
    for (int32_t i = 0; i < string->length(); ++i) {
        // Without the unsigned cast, a character above 0x7F would be negative where char is signed
        // and would not equal its code unit: 0xE9 would compare as -23.
        if (string->codeUnitAt(i) != static_cast<unsigned char>(expected[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

// Runs the constructor of the toplevel's own API class, so the result has that toplevel's
// prototypes rather than those of another sandbox.
vexcore::ScriptObject* construct(Toplevel& toplevel, ApiClass type, std::initializer_list<double> values) {
    vexcore::ClassClosure* closure = playerCore(toplevel).engineHost().apiClassesOf(&toplevel).get(type);
    // The receiver, then at most eight numbers (a colour transform's).
    vexcore::Atom arguments[9] = {closure->toAtom()};
    int32_t count = 0;
    // The increment comes first so that slot 0 keeps the receiver, and count leaves the receiver
    // out: for the values 3 and 4 the array holds the class, 3, 4 and count is 2. A list of more
    // than eight values would run past the array.
    for (const double value : values) arguments[++count] = toplevel.core()->doubleToAtom(value);
    return vexcore::atomObject(closure->construct(count, arguments));
}

}  // namespace

// Tries three contexts in turn: that of the nearest movie code on the call stack, that of the
// running code, and the core's own. On a core that is not a player's it does not return, because
// activeContext() throws.
SecurityContext& securityContext(Toplevel& toplevel) {
    // Engine code acts for the movie code that called it.
    if (auto* core = dynamic_cast<PlayerVmCore*>(toplevel.core())) {
        const PlayerCodeContext* caller = core->callingMovieCodeContext();
        if (caller != nullptr && caller->securityContext() != nullptr) return *caller->securityContext();
    }
    PlayerCodeContext& context = activeContext(toplevel);
    if (context.securityContext() != nullptr) return *context.securityContext();
    return playerCore(toplevel).securityContext();
}

// Answers false on a core without a player instead of throwing, so it can be asked anywhere.
bool isApplicationContent(Toplevel& toplevel) {
    if (dynamic_cast<PlayerVmCore*>(toplevel.core()) == nullptr) return false;
    return isApplicationContext(securityContext(toplevel));
}

// A privileged context counts whatever its sandbox type.
bool isApplicationContext(const SecurityContext& context) {
    const int32_t type = context.sandboxType();
    return context.isPrivileged() || type == kSandboxApplication || type == kSandboxRuntime;
}

namespace {

// The privileges application content holds.
constexpr std::string_view kApplicationPrivileges[] = {"file",     "fileRead", "fileWrite", "fileAppstore", "filePathAccess",
                                                       "fileTemp", "httpAll",  "html",      "window",       "screen"};

}  // namespace

// Returns when the privilege is held, otherwise throws a SecurityError with the privilege's name
// as its message. The runtime sandbox passes for any name; other application content passes only
// for a listed one, so "fileRead" passes and an unlisted name throws. On a core without a player
// the call throws for every name.
void checkFileAccess(Toplevel& toplevel, std::string_view privilege) {
    if (dynamic_cast<PlayerVmCore*>(toplevel.core()) != nullptr) {
        const SecurityContext& context = securityContext(toplevel);
        if (context.sandboxType() == kSandboxRuntime) return;
        const auto* granted = std::find(std::begin(kApplicationPrivileges), std::end(kApplicationPrivileges), privilege);
        if (isApplicationContext(context) && granted != std::end(kApplicationPrivileges)) return;
    }
    vexcore::ErrorClass& securityError = toplevel.errorClassById(vexcore::BuiltinClassId::SecurityError);
    vexcore::String* message =
        toplevel.core()->newStringUTF8(privilege.data(), static_cast<int32_t>(privilege.size()));
    securityError.thrower().throwAtom(securityError.constructError(message, 0));
}

// Also throws on a core without a player, where isApplicationContent() is false.
void checkApplicationContent(Toplevel& toplevel) {
    if (isApplicationContent(toplevel)) return;
    toplevel.errorClassById(vexcore::BuiltinClassId::SecurityError)
        .throwError(playerError(PlayerError::ApplicationSandboxContentAccess), nullptr, nullptr);
}

// Takes the movie of the running code's context, not of the nearest movie code below it. It can be
// null: a sandbox's builtin and API code has a context made without a movie.
ScriptPlayer* scriptPlayer(Toplevel& toplevel) { return activeContext(toplevel).movie(); }

PlayerToplevel& playerToplevel(Toplevel& toplevel) {
    // Every toplevel of a player's core is a player's.
    (void)playerCore(toplevel);
    return static_cast<PlayerToplevel&>(toplevel);
}

int32_t callerContentVersion(Toplevel& toplevel) {
    if (const ScriptPlayer* movie = scriptPlayer(toplevel)) return movie->lmvVersion();
    // The unchecked cast holds because scriptPlayer() above has already thrown on any core that is
    // not a player's.
    return static_cast<PlayerVmCore&>(*toplevel.core()).owner().rootContentVersion();
}

void checkMainPlayerOnly(Toplevel& toplevel) {
    PlayerVmCore& core = playerCore(toplevel);
    if (core.isMainPlayerCore()) return;
    core.throwFormattedError(*core.apiClasses().get(ApiClass::IllegalOperationError),
                             static_cast<int32_t>(playerError(PlayerError::FeatureNotAvailableWithin)));
}

void checkUserInitiated(Toplevel& toplevel) {
    PlayerVmCore& core = playerCore(toplevel);
    const CorePlayer* player = core.owner().player();
    // Passes when the core has no player. The privilege asked about is that of the calling movie,
    // not of the engine code running on its behalf.
    if (player == nullptr || player->isUserInitiatedContext(core.callerSecurityContext().isPrivileged())) return;
    core.throwFormattedError(*core.apiClasses().get(ApiClass::IllegalOperationError),
                             static_cast<int32_t>(playerError(PlayerError::CertainActionsSuchThose)));
}

namespace {

// The context of the content that owns the stage: the root movie's as decided when it was admitted;
// the application's while no root movie plays or its context is not decided yet.
const SecurityContext& stageOwnerContext(Toplevel& toplevel) {
    PlayerVmCore& core = playerCore(toplevel);
    CorePlayer* player = core.owner().player();
    auto* content = player != nullptr ? dynamic_cast<PlayerMovieContent*>(&player->content()) : nullptr;
    if (content != nullptr) {
        // This lookup only reads what was decided earlier, so asking about the stage does not
        // itself resolve a context for the root movie.
        if (const SecurityContext* root = core.decidedSecurityContext(content->rootMovie())) return *root;
    }
    return core.securityContext();
}

}  // namespace

bool mayAccessStage(Toplevel& toplevel) {
    SecurityContext& caller = securityContext(toplevel);
    // A probe on the caller's behalf: its refusals are answered here, not reported to a debugger.
    const PlayerFlagGuard quiet(caller.table(), false);
    // The guard must still be in scope here, as the refusal would arise inside this call.
    return caller.canAccessRoot(&stageOwnerContext(toplevel));
}

// Both contexts are fetched again after a refusal just to name them: the error carries the
// caller's URL first, then the stage owner's.
void checkStageOwner(Toplevel& toplevel) {
    if (mayAccessStage(toplevel)) return;
    const SecurityContext& caller = securityContext(toplevel);
    const SecurityContext& owner = stageOwnerContext(toplevel);
    vexcore::VmCore& core = *toplevel.core();
    toplevel.errorClassById(BuiltinClassId::SecurityError)
        .throwError(playerError(PlayerError::SecuritySandboxViolationCaller),
                    core.newStringUTF8(caller.urlResolution().url.c_str()),
                    core.newStringUTF8(owner.urlResolution().url.c_str()));
}

void checkNull(Toplevel& toplevel, const void* value, const char* paramName) {
    if (value == nullptr) throwError(toplevel, BuiltinClassId::TypeError, ErrorId::ParameterNull, text(toplevel, paramName));
}

// Zero passes; -1 raises a RangeError carrying the parameter's name and "-1".
void checkNonNegative(Toplevel& toplevel, int32_t value, const char* paramName) {
    if (value >= 0) return;
    throwError(toplevel, BuiltinClassId::RangeError, playerError(PlayerError::ParameterNonNegativeNumber),
               text(toplevel, paramName), toplevel.core()->intToString(value));
}

// Surplus arguments are accepted: with 2 expected, 3 pass, while 1 throws with "1" and "2" in the
// message.
void checkArgumentCount(Toplevel& toplevel, int32_t got, int32_t expected) {
    if (got >= expected) return;
    throwError(toplevel, BuiltinClassId::ArgumentError, playerError(PlayerError::TooFewArguments),
               toplevel.core()->intToString(got), toplevel.core()->intToString(expected));
}

// The table must end with a row whose name is null, or the search runs past it. Names match
// exactly, including case.
int32_t checkEnumValue(Toplevel& toplevel, const EnumEntry* table, const char* paramName, String* value) {
    checkNull(toplevel, value, paramName);
    for (const EnumEntry* row = table; row->name != nullptr; ++row) {
        if (equalsLatin1(value, row->name)) return row->value;
    }
    notAccepted(toplevel, paramName);
}

// The reverse of checkEnumValue(); if several rows share a value, the first one gives the name.
String* enumNameForValue(Toplevel& toplevel, const EnumEntry* table, const char* paramName, int32_t value) {
    for (const EnumEntry* row = table; row->name != nullptr; ++row) {
        if (row->value == value) return text(toplevel, row->name);
    }
    notAccepted(toplevel, paramName);
}

int32_t checkConstantEnumValue(Toplevel& toplevel, const ConstantEnumEntry* table, const char* paramName, String* value) {
    checkNull(toplevel, value, paramName);
    PlayerVmCore& core = playerCore(toplevel);
    // Interned strings with equal text are one object, so the rows can be compared by pointer
    // instead of by character.
    String* interned = core.internString(value);
    // A constant of 0 ends the table, so no real row may use that index.
    for (const ConstantEnumEntry* row = table; row->constant != 0; ++row) {
        if (core.constantString(row->constant) == interned) return row->value;
    }
    notAccepted(toplevel, paramName);
}

int32_t blendModeFromString(Toplevel& toplevel, String* name) {
    // The blend modes are consecutive constant strings in number order, from "opaque" to "shader".
    constexpr auto kFirst = static_cast<int32_t>(ConstantString::Opaque);
    constexpr auto kLast = static_cast<int32_t>(ConstantString::Shader);
    // This catches a mode added or removed on one side, but not two swapped: the order has to be
    // kept in step by hand.
    static_assert(kLast - kFirst + 1 == kBlendModeCount, "one constant string per blend mode");
    PlayerVmCore& core = playerCore(toplevel);
    checkNull(toplevel, name, "blendMode");
    String* interned = core.internString(name);
    for (int32_t index = kFirst; index <= kLast; ++index) {
        // The offset from the first constant is the mode's number: "opaque" gives 0 and "shader"
        // gives kBlendModeCount - 1.
        if (core.constantString(index) == interned) return index - kFirst;
    }
    notAccepted(toplevel, "blendMode");
}

// The null atom is tested separately because it can pass as an object atom yet has no object to
// ask. Any value that is not an array gives null.
vexcore::ArrayObject* asArray(vexcore::Atom value) {
    return vexcore::isObjectAtom(value) && !vexcore::isNullAtom(value) ? vexcore::atomObject(value)->asArray() : nullptr;
}

vexcore::ScriptObject* newRectangle(Toplevel& toplevel, double x, double y, double width, double height) {
    return construct(toplevel, ApiClass::Rectangle, {x, y, width, height});
}

// Edges 10, 20, 110, 70 become x 10, y 20, width 100, height 50. Reversed edges give a negative
// size, which is passed on unchanged.
vexcore::ScriptObject* newRectangleFromBounds(Toplevel& toplevel, double xmin, double ymin, double xmax, double ymax) {
    return newRectangle(toplevel, xmin, ymin, xmax - xmin, ymax - ymin);
}

vexcore::ScriptObject* newPoint(Toplevel& toplevel, double x, double y) {
    return construct(toplevel, ApiClass::Point, {x, y});
}

vexcore::ScriptObject* newMatrix(Toplevel& toplevel, const MATRIX& matrix) {
    // The translation is kept in twips; scripts see pixels.
    constexpr double kTwipsPerPixel = 20.0;
    // A tx of 400 twips arrives in script as 20 pixels; the four other terms are not scaled.
    return construct(toplevel, ApiClass::Matrix,
                     {matrix.getA(), matrix.getB(), matrix.getC(), matrix.getD(), matrix.tx / kTwipsPerPixel,
                      matrix.ty / kTwipsPerPixel});
}

vexcore::ScriptObject* newColorTransform(Toplevel& toplevel, const ColorTransform& transform) {
    // Multipliers are 8.8 fixed point (256 is 1.0); offsets are taken as they are.
    constexpr double kUnitMultiplier = 256.0;
    const auto& c = transform.channels;
    // The four multipliers come before the four offsets, filling all eight slots construct() has.
    // A stored multiplier of 128 becomes 0.5, while an offset of -255 stays -255.
    return construct(toplevel, ApiClass::ColorTransform,
                     {c.red.multiply / kUnitMultiplier, c.green.multiply / kUnitMultiplier,
                      c.blue.multiply / kUnitMultiplier, c.alpha.multiply / kUnitMultiplier, double(c.red.add),
                      double(c.green.add), double(c.blue.add), double(c.alpha.add)});
}

// The caller must provide room for count floats in out; all of them are written unless a throw
// ends the loop early.
void readColorMatrix(Toplevel& toplevel, vexcore::Atom value, float* out, int32_t count) {
    vexcore::ArrayObject* array = asArray(value);
    if (array == nullptr) {
        throwError(toplevel, BuiltinClassId::ArgumentError, playerError(PlayerError::ParameterWrongType),
                   text(toplevel, "0"), text(toplevel, "Array"));
    }
    // Elements past the array read as 0; elements past count are not read.
    const uint32_t length = array->getLength();
    for (int32_t i = 0; i < count; ++i) {
        const auto index = static_cast<uint32_t>(i);
        // With count 20 and an array of 15 elements, out[15] to out[19] become 0.
        out[i] = index < length ? static_cast<float>(toplevel.core()->atomToNumber(array->getUintProperty(index))) : 0.0f;
    }
}

// Accepts either bitmap data or a display object that shows some, and throws an ArgumentError for
// anything else.
NativeBitmapData& bitmapDataArgument(Toplevel& toplevel, vexcore::Atom value) {
    vexcore::ScriptObject* object = vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr;
    vexcore::BitmapDataObject* data = vexcore::BitmapDataObject::fromObject(object);
    // A BitmapObject stands for the data it shows; one without data leaves null here and is
    // refused below like a wrong type.
    if (auto* shown = dynamic_cast<vexcore::BitmapObject*>(object)) data = shown->bitmapData();
    if (data == nullptr) {
        throwError(toplevel, BuiltinClassId::ArgumentError, playerError(PlayerError::ParameterWrongType),
                   text(toplevel, "0"), text(toplevel, "BitmapData"));
    }
    return data->checkValid(toplevel, true);
}

}  // namespace lumio::native
