#pragma once

#include <string_view>

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {
class ArrayObject;
class ScriptObject;
class String;
class Toplevel;
}  // namespace vexcore

namespace lumio {

class NativeBitmapData;
class PlayerToplevel;
struct ColorTransform;
struct MATRIX;
class ScriptPlayer;
class SecurityContext;

// What the natives of the API classes share: the running code's sandbox and movie, argument checks
// that raise the numbered errors scripts see, enumeration strings to numbers and back, and the small
// geometry objects natives hand out. Every failure throws; none returns after raising.
namespace native {

// One row of an enumeration's name table; a table ends with a row whose name is null.
struct EnumEntry {
    const char* name;
    int32_t value;
};

// One row of an enumeration over the player's constant strings; a table ends with a row whose
// constant is 0 (the empty string).
struct ConstantEnumEntry {
    int32_t constant;
    int32_t value;
};

// The sandbox and movie of the running code; SecurityError 2000 when no script code runs.
[[nodiscard]] SecurityContext& securityContext(vexcore::Toplevel& toplevel);
[[nodiscard]] ScriptPlayer* scriptPlayer(vexcore::Toplevel& toplevel);
// The player's toplevel the code runs in; Error 3731 on a core that belongs to no player (the
// command-line runner's), whose natives are the same.
[[nodiscard]] PlayerToplevel& playerToplevel(vexcore::Toplevel& toplevel);
// The content version of the running code's movie (the root movie's without one).
[[nodiscard]] int32_t callerContentVersion(vexcore::Toplevel& toplevel);

// Application content: the privileged context of content under the application root, or a realm of
// the application or runtime sandbox. Code on a core that belongs to no player (the command-line
// runner's) is no application's.
[[nodiscard]] bool isApplicationContent(vexcore::Toplevel& toplevel);
// Whether code of context is application content: privileged, or of the application or runtime sandbox.
[[nodiscard]] bool isApplicationContext(const SecurityContext& context);
// SecurityError 3205 for code that is not application content.
void checkApplicationContent(vexcore::Toplevel& toplevel);
// The player's file-access hook: whether the running code holds a privilege (a name of
// lumio.system.SecurityPrivilege), else SecurityError with the privilege's name as its message. Runtime
// content holds every privilege, application content all but "fileWriteResource", other content none.
void checkFileAccess(vexcore::Toplevel& toplevel, std::string_view privilege);
// IllegalOperationError 3731 in a worker's core: features only the main player offers.
void checkMainPlayerOnly(vexcore::Toplevel& toplevel);
// IllegalOperationError 2176 unless the caller is privileged or a user's input is being handled: for
// calls that open a dialog.
void checkUserInitiated(vexcore::Toplevel& toplevel);
// Whether the running code may reach the content that owns the stage (the root movie's; the
// application's while none plays). A probe: refusals are not reported.
[[nodiscard]] bool mayAccessStage(vexcore::Toplevel& toplevel);
// SecurityError 2070, naming the caller's and the owner's URLs, unless it may.
void checkStageOwner(vexcore::Toplevel& toplevel);
// TypeError 2007 naming the parameter when the value is null.
void checkNull(vexcore::Toplevel& toplevel, const void* value, const char* paramName);
// RangeError 2027 naming the parameter and the value when it is negative.
void checkNonNegative(vexcore::Toplevel& toplevel, int32_t value, const char* paramName);
// ArgumentError 2001 with both counts when fewer arguments came than expected.
void checkArgumentCount(vexcore::Toplevel& toplevel, int32_t got, int32_t expected);

// The value of the first row named value; TypeError 2007 for a null value, ArgumentError 2008
// naming the parameter when no row has the name.
[[nodiscard]] int32_t checkEnumValue(vexcore::Toplevel& toplevel, const EnumEntry* table, const char* paramName,
                                     vexcore::String* value);
// The name of the first row of the value; ArgumentError 2008 when no row has it.
[[nodiscard]] vexcore::String* enumNameForValue(vexcore::Toplevel& toplevel, const EnumEntry* table,
                                                const char* paramName, int32_t value);
// As checkEnumValue, comparing the interned value with the rows' constant strings by identity.
[[nodiscard]] int32_t checkConstantEnumValue(vexcore::Toplevel& toplevel, const ConstantEnumEntry* table,
                                             const char* paramName, vexcore::String* value);
// The blend mode of a name ("opaque" 0 to "shader" 15); ArgumentError 2008 "blendMode" otherwise.
[[nodiscard]] int32_t blendModeFromString(vexcore::Toplevel& toplevel, vexcore::String* name);

// The value's Array object, or null.
[[nodiscard]] vexcore::ArrayObject* asArray(vexcore::Atom value);

// New geometry objects, built by their classes' constructors.
[[nodiscard]] vexcore::ScriptObject* newRectangle(vexcore::Toplevel& toplevel, double x, double y, double width,
                                                  double height);
[[nodiscard]] vexcore::ScriptObject* newRectangleFromBounds(vexcore::Toplevel& toplevel, double xmin, double ymin,
                                                            double xmax, double ymax);
[[nodiscard]] vexcore::ScriptObject* newPoint(vexcore::Toplevel& toplevel, double x, double y);
// A Matrix of the transform, its translation from twips to pixels.
[[nodiscard]] vexcore::ScriptObject* newMatrix(vexcore::Toplevel& toplevel, const MATRIX& matrix);
// A ColorTransform of the record: red, green, blue and alpha multipliers (over 256), then offsets.
[[nodiscard]] vexcore::ScriptObject* newColorTransform(vexcore::Toplevel& toplevel, const ColorTransform& transform);

// Reads count numbers of an Array into out (elements past its length read 0); ArgumentError 2005
// ("0", "Array") when the value is no Array.
void readColorMatrix(vexcore::Toplevel& toplevel, vexcore::Atom value, float* out, int32_t count);
// The pixels of a BitmapData, or of a Bitmap's BitmapData, where a native wants pixels (made the
// bitmap's own); ArgumentError 2005 ("0", "BitmapData") otherwise, ArgumentError 2015 when it has none.
[[nodiscard]] NativeBitmapData& bitmapDataArgument(vexcore::Toplevel& toplevel, vexcore::Atom value);

}  // namespace native
}  // namespace lumio
