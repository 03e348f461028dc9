#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class String;
class StringContext;
class Toplevel;
class VmCore;

// The class object of String, and the operations behind its natives. A string value is never an
// object: calling or constructing the class converts a value to a string. The operations take the
// receiver string explicitly, clamp out-of-range positions (they never fail on a position) and
// leave their arguments' conversion to the native glue.
class StringClass final : public ClassClosure {
public:
    // Registers itself as its toplevel's String class and gets a plain prototype.
    explicit StringClass(DispatchTable* classTable);

    // The empty string without argument, else ToString of the first argument.
    Atom call(int32_t argc, Atom* argv) override;
    Atom construct(int32_t argc, Atom* argv) override;

    // ---- Positions given as Number -----------------------------------------------------------------

    [[nodiscard]] static int32_t indexOf(const String* self, const String* sub, double position);
    [[nodiscard]] static int32_t lastIndexOf(const String* self, const String* sub, double position);
    // The empty string outside the text.
    [[nodiscard]] static String* charAt(StringContext* core, const String* self, double position);
    // NaN outside the text.
    [[nodiscard]] static double charCodeAt(const String* self, double position);
    [[nodiscard]] static String* substring(String* self, double start, double end);
    [[nodiscard]] static String* slice(String* self, double start, double end);
    // A negative count counts the end from the end of the text.
    [[nodiscard]] static String* substr(String* self, double start, double count);

    // ---- Positions given as int (the class's private natives) --------------------------------------

    [[nodiscard]] static String* substringInt(String* self, int32_t start, int32_t end);
    // A count of 2147483647 means up to the end.
    [[nodiscard]] static String* substrInt(String* self, int32_t start, int32_t count);

    // ---- Other natives -----------------------------------------------------------------------------

    // The string of the low 16 bits of each value's ToUint32, in order.
    [[nodiscard]] static String* fromCharCode(VmCore& core, const Atom* codes, int32_t count);
    // The code-unit ordering of self against other's string form (no locale). A null or undefined
    // other gives 1 for an empty self and 0 otherwise, unless the running content's switch 13 is on.
    [[nodiscard]] static int32_t localeCompare(VmCore& core, String* self, Atom other);

    // ---- Pattern operations (StringClassPatterns.cpp) ----------------------------------------------
    // A RegExp pattern does the work itself; any other pattern is the regular expression of its
    // string form with no flags (match, search) or a plain text (replace, split).

    // The match array (index, input, the groups, the named groups) of the first match, or null.
    [[nodiscard]] static Atom match(Toplevel& toplevel, String* subject, Atom pattern);
    // The index of the first match, or -1.
    [[nodiscard]] static int32_t search(Toplevel& toplevel, String* subject, Atom pattern);
    // The first occurrence of the pattern's text replaced, literally, by the replacement's text or
    // by the string form of what a replacement function answers for (text, index, subject).
    [[nodiscard]] static String* replace(Toplevel& toplevel, String* subject, Atom pattern, Atom replacement);
    // The Array of the pieces between the separators, at most limit of them.
    [[nodiscard]] static Atom split(Toplevel& toplevel, String* subject, Atom separator, uint32_t limit);
};

}  // namespace vexcore
