#pragma once

#include <cstdint>
#include <memory>

#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"

namespace vexcore {
class FontDescriptionObject;
struct EmbeddedFontName;
class String;
class Toplevel;
}  // namespace vexcore

namespace lumio {
class EmbeddedFontOutlines;
namespace fonts {
class FontAllocator;
struct FontFace;
}  // namespace fonts
}  // namespace lumio

namespace lumio::textengine {

using native::ConstantEnumEntry;

// What the text engine's natives share: the lock errors of formats and descriptions, enumeration
// codes to the player's constant strings, and the composer's failures as script errors.

// The names of the quarter-turn codes of elements and atoms.
inline constexpr ConstantEnumEntry kQuarterTurnNames[] = {{static_cast<int32_t>(ConstantString::Rotate0), 0},
                                                          {static_cast<int32_t>(ConstantString::Rotate90), 3},
                                                          {static_cast<int32_t>(ConstantString::Rotate180), 2},
                                                          {static_cast<int32_t>(ConstantString::Rotate270), 1},
                                                          {0, 0}};

// IllegalOperationError of the player's table (2184, 2185) when the object is locked.
void checkUnlocked(vexcore::Toplevel& toplevel, bool locked, int32_t errorId);
// The string of the first row with the code, or null when none has it.
[[nodiscard]] vexcore::String* constantForCode(vexcore::Toplevel& toplevel, const ConstantEnumEntry* table,
                                               int32_t code);
// Error 1000 (memory), 2192 or 2161 for a composer status whose kind is set; nothing for 0.
void throwComposerStatus(vexcore::Toplevel& toplevel, int32_t status);
// The font a description asks for: with the embedded lookup, the calling movie's CFF font of that
// name and style (outlines keeps it open); else, or when the movie has none, the installed font of
// that name, the system font standing in for one that no installed font answers. None when memory
// is short. The caller holds the device font provider's composition lock. With character, an
// embedded face's font character gives its name and style there.
[[nodiscard]] fonts::FontFace* resolveFace(vexcore::Toplevel& toplevel,
                                           const vexcore::FontDescriptionObject* description,
                                           std::unique_ptr<EmbeddedFontOutlines>& outlines,
                                           fonts::FontAllocator& allocator,
                                           vexcore::EmbeddedFontName* character = nullptr);

}  // namespace lumio::textengine
