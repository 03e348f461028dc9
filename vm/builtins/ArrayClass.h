#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"

namespace vexcore {

class ArrayObject;
class String;
class Toplevel;

// The class object of Array: the one maker of arrays for the whole VM (newArray), the creation
// procedure of Array and its subclasses, and the static natives of the class. The statics take their
// receiver `o` as an ordinary argument and work on any object through the object protocol, so that
// the same code serves arrays, subclasses and array-like objects; for arrays they first try the
// dense fast paths of ArrayObject. A receiver that is no object gives each method's neutral result.
class ArrayClass final : public ClassClosure {
public:
    // Sort option bits (the class constants of Array).
    static constexpr uint32_t kCaseInsensitive = 1;
    static constexpr uint32_t kDescending = 2;
    static constexpr uint32_t kUniqueSort = 4;
    static constexpr uint32_t kReturnIndexedArray = 8;
    static constexpr uint32_t kNumeric = 16;

    // The class object over its dispatch table; its prototype is a new empty array.
    explicit ArrayClass(DispatchTable* classTable);
    // Allocated for the class traits, as native class tables make class objects.
    [[nodiscard]] static ArrayClass* create(DispatchTable* classTable);

    // ---- Making arrays -------------------------------------------------------------------------------

    // The Array class of a toplevel.
    [[nodiscard]] static ArrayClass& of(Toplevel& toplevel);
    // An empty array with room for capacity elements (a hint: very large requests reserve less).
    [[nodiscard]] ArrayObject* newArray(uint32_t capacity = 0);
    // The array of the count values.
    [[nodiscard]] ArrayObject* newArrayFromValues(uint32_t count, const Atom* values);
    // The creation procedure of Array and its subclasses: an ordinary array for Array and dynamic
    // subclasses; for sealed subclasses, an array without element storage, or, for content whose
    // compatibility record lacks the array-subclass switch, the restricted array of older content.
    static ScriptObject* createArrayInstance(ClassClosure* classObject);

    // Calling the class does what new does.
    Atom call(int32_t argc, Atom* argv) override;

    // ---- Static natives: editing -------------------------------------------------------------------

    Atom pop(Atom o);
    Atom reverse(Atom o);
    Atom shift(Atom o);
    [[nodiscard]] ArrayObject* concat(Atom o, ArrayObject* args);
    [[nodiscard]] ArrayObject* slice(Atom o, double start, double end);
    uint32_t unshift(Atom o, ArrayObject* args);
    [[nodiscard]] ArrayObject* splice(Atom o, ArrayObject* args);

    // ---- Static natives: search and text ---------------------------------------------------------------

    [[nodiscard]] int32_t indexOf(Atom o, Atom element, int32_t fromIndex);
    [[nodiscard]] int32_t lastIndexOf(Atom o, Atom element, int32_t fromIndex);
    // The elements' texts joined by separator ("," when undefined); null and undefined elements add
    // nothing. A null or undefined receiver throws TypeError #1009 or #1010.
    [[nodiscard]] String* join(Atom o, Atom separator);

    // ---- Static natives: callbacks (callback may be null) ------------------------------------------------

    bool every(Atom o, ScriptObject* callback, Atom thisObject);
    [[nodiscard]] ArrayObject* filter(Atom o, ScriptObject* callback, Atom thisObject);
    void forEach(Atom o, ScriptObject* callback, Atom thisObject);
    [[nodiscard]] ArrayObject* map(Atom o, ScriptObject* callback, Atom thisObject);
    bool some(Atom o, ScriptObject* callback, Atom thisObject);

    // ---- Static natives: sorting ------------------------------------------------------------------------

    // The sorted o, the array of sorted indices, the number 0 (a failed unique sort) or undefined.
    Atom sort(Atom o, ArrayObject* args);
    Atom sortOn(Atom o, Atom names, Atom options);

    // The ArrayObject o holds, or null.
    [[nodiscard]] static ArrayObject* toArrayObject(Atom o);
    // TypeError #1034: the value cannot be converted to type.
    [[noreturn]] void throwCoercionFailed(Atom value, const char* type);

private:
    // Appends the elements of source to result: the dense fast path, else one by one.
    static void appendElements(ArrayObject* result, ScriptObject* source);
    // The one loop of the callback statics: every and some stop at the first deciding result; the
    // others visit every element.
    enum class Iteration { kEvery, kSome, kForEach, kFilter, kMap };
    Atom iterate(Iteration mode, Atom o, ScriptObject* callback, Atom thisObject);
};

}  // namespace vexcore
