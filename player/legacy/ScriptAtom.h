#pragma once

#include <cstdint>

namespace pelgc {
class GC;
}

namespace lumio {

class ByteOutputBuffer;
class LegacyRuntime;
class LumioString;
class LumioString16;
class ScriptBoundValue;
class ScriptObject;
class ScriptObjectHandle;
class ScriptThread;
class StringRep16;

// A value of the legacy script runtime: one 64-bit word whose low three bits are its tag.
//
//   tag 0  integer: a signed 29-bit value times 8
//   tag 1  number: a collected block holding one double
//   tag 2  special: the whole word is undefined (0x02), null (0x0a), false (0x12) or true (0x32)
//   tag 3  movie clip: the ScriptObjectHandle of a timeline's legacy object
//   tag 4  string, tag 5 interned name: the string layer's StringRep16
//   tag 6  object: a ScriptObject
//   tag 7  bound value: a ScriptBoundValue holding a value and the text-field variable that mirrors it
//
// The word itself counts nothing (RCScriptAtom is the counted holder). Tags with bit 0 or bit 2 set
// carry a collected pointer; tags 6 and 7 carry a reference-counted one.
class ScriptAtom {
public:
    enum Tag : uint32_t {
        kIntegerTag = 0,
        kNumberTag = 1,
        kSpecialTag = 2,
        kMovieClipTag = 3,
        kStringTag = 4,
        kNameTag = 5,
        kObjectTag = 6,
        kBoundTag = 7,
    };
    // What the rest of the system switches on: the tag, the special word's low five bits for tag 2,
    // and the held value's kind for a bound value.
    enum class Kind : uint32_t {
        kInteger = 0,
        kNumber = 1,
        kUndefined = 2,
        kMovieClip = 3,
        kString = 4,
        kName = 5,
        kObject = 6,
        kNull = 10,
        kBoolean = 18,
    };

    static constexpr uint64_t kTagMask = 7;
    static constexpr uint64_t kUndefinedWord = 0x02;
    static constexpr uint64_t kNullWord = 0x0a;
    static constexpr uint64_t kFalseWord = 0x12;
    static constexpr uint64_t kTrueWord = 0x32;
    static constexpr uint64_t kTruthBit = 0x20;
    static constexpr int32_t kMinInteger = -(1 << 28);
    static constexpr int32_t kMaxInteger = (1 << 28) - 1;

    constexpr ScriptAtom() = default;
    constexpr explicit ScriptAtom(uint64_t word) : word_(word) {}

    [[nodiscard]] static constexpr ScriptAtom undefined() { return ScriptAtom(kUndefinedWord); }
    [[nodiscard]] static constexpr ScriptAtom null() { return ScriptAtom(kNullWord); }
    [[nodiscard]] static constexpr ScriptAtom boolean(bool value) { return ScriptAtom(value ? kTrueWord : kFalseWord); }
    // Whether the integer fits the 29-bit integer form.
    [[nodiscard]] static constexpr bool fitsInteger(int32_t value) {
        return ((static_cast<uint32_t>(value) + (1u << 28)) >> 29) == 0;
    }
    // A pointer value; the pointer is 8-byte aligned.
    [[nodiscard]] static ScriptAtom tagged(const void* pointer, Tag tag) {
        return ScriptAtom(reinterpret_cast<uintptr_t>(pointer) | tag);
    }

    [[nodiscard]] constexpr uint64_t word() const { return word_; }
    [[nodiscard]] constexpr uint32_t tag() const { return static_cast<uint32_t>(word_ & kTagMask); }
    [[nodiscard]] Kind kind() const;
    [[nodiscard]] static constexpr bool isPointerTag(uint32_t tag) { return (tag & 5) != 0; }
    [[nodiscard]] static constexpr bool isCountedTag(uint32_t tag) { return tag >= kObjectTag; }
    [[nodiscard]] constexpr bool carriesPointer() const { return isPointerTag(tag()); }
    [[nodiscard]] constexpr bool isCounted() const { return isCountedTag(tag()); }
    // A word below 8 carries no payload (undefined, the integer 0, a null pointer of any tag).
    [[nodiscard]] constexpr bool hasPayload() const { return word_ >= 8; }
    [[nodiscard]] constexpr bool isUndefined() const { return word_ == kUndefinedWord; }
    [[nodiscard]] constexpr bool isNull() const { return word_ == kNullWord; }
    [[nodiscard]] constexpr bool operator==(const ScriptAtom& other) const { return word_ == other.word_; }

    // The payload pointer with the tag cleared, as stored (a bound value's holder for tag 7).
    [[nodiscard]] void* untagged() const { return reinterpret_cast<void*>(word_ & ~kTagMask); }
    // The held value of a bound value; any other value itself.
    [[nodiscard]] ScriptAtom unwrapped() const;
    // The untagged payload pointer after unwrapping a bound value.
    [[nodiscard]] void* pointer() const { return unwrapped().untagged(); }

    // Payload readers; each expects its tag (after unwrapping).
    [[nodiscard]] int32_t integerValue() const { return static_cast<int32_t>(static_cast<int64_t>(word_) >> 3); }
    [[nodiscard]] double numberValue() const { return *static_cast<const double*>(untagged()); }
    [[nodiscard]] bool booleanValue() const { return (word_ & kTruthBit) != 0; }
    [[nodiscard]] ScriptObject* objectValue() const { return static_cast<ScriptObject*>(untagged()); }
    [[nodiscard]] ScriptObjectHandle* handleValue() const { return static_cast<ScriptObjectHandle*>(untagged()); }
    [[nodiscard]] StringRep16* stringValue() const { return static_cast<StringRep16*>(untagged()); }
    [[nodiscard]] ScriptBoundValue* boundValue() const { return static_cast<ScriptBoundValue*>(untagged()); }

    // ---- Making values (each writes this word; nothing is counted) --------------------------------

    // The integer form when the double is exactly a 29-bit integer (-0.0 gives 0), else a boxed double.
    void makeNumber(LegacyRuntime& runtime, double value);
    // The integer form in range, else a boxed double.
    void makeInt(int32_t value, LegacyRuntime& runtime);
    void makeBoolean(bool value) { *this = boolean(value); }
    // A string of C text decoded by the content version (UTF-8 from 6 on). Null text leaves the word as
    // it was below version 6 and gives the empty string from 6 on.
    void makeString(LegacyRuntime& runtime, const char* text, int32_t lmvVersion);
    void makeStringFromLumioString(LegacyRuntime& runtime, const LumioString& text, int32_t lmvVersion);
    // The string's representation (tag 4).
    void makeString16(const LumioString16& string);
    // An interned name (tag 5).
    void makeName(const StringRep16* name) { *this = tagged(name, kNameTag); }
    // Undefined for null and for an object the running script may not access; the movie-clip value of
    // the timeline an object stands for; else the object value.
    void makeObject(ScriptObject* object);
    // The handle of the timeline's legacy object (made on first use by the player), tagged 3.
    void makeMovieClip(LegacyRuntime& runtime, ScriptThread* timeline);
    // A new plain Object or Array of the player, through makeObject.
    void newObject(LegacyRuntime& runtime);
    void newArray(LegacyRuntime& runtime);

    // ---- Questions ---------------------------------------------------------------------------------

    // The truth value by the current movie's version rules (LegacyValueConversions.cpp).
    [[nodiscard]] bool toBoolean(LegacyRuntime& runtime) const;
    // A name value of non-zero length.
    [[nodiscard]] bool isName() const;
    // The name a bound value is bound under; undefined for other values.
    [[nodiscard]] ScriptAtom boundName() const;
    // The timeline a movie-clip or object value stands for, or null.
    [[nodiscard]] ScriptThread* toScriptThread() const;
    // Newly allocated 8-bit copies of a string or name value (the caller frees them with systemFree);
    // a word below 8 gives an empty text. Callers convert other kinds first.
    [[nodiscard]] char* toCString() const;
    [[nodiscard]] char* toUTF8() const;
    // The same name, or (case-insensitively) the same lower-case twin.
    [[nodiscard]] static bool namesEqual(ScriptAtom a, ScriptAtom b, bool caseSensitive);

    // ---- Fields inside collected objects ---------------------------------------------------------

    // Stores a value into a field of a collected object when it differs from the stored one (bound
    // values compared by what they hold): counted, and barriered while marking.
    static void assignInObject(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom value);
    // The counted field setters built on assignInObject.
    static void setIntWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, int32_t value);
    static void setNumberWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, double value);
    static void setStringRepWithBarrier(pelgc::GC* gc, ScriptAtom* slot, const StringRep16* string);
    static void setStringWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, const char* text, int32_t lmvVersion);
    static void setLumioStringWithBarrier(LegacyRuntime& runtime, ScriptAtom* slot, const LumioString& text,
                                          int32_t lmvVersion);
    static void setObjectWithBarrier(pelgc::GC* gc, ScriptAtom* slot, ScriptObject* object);
    // Wraps the field's value (unwrapped first) in a new bound value under the name and stores the
    // holder, counted.
    static void bindName(pelgc::GC* gc, ScriptAtom* slot, ScriptAtom name);

    // Reports the value's collected pointer to the marker.
    void trace(pelgc::GC* gc) const;

private:
    uint64_t word_ = kUndefinedWord;
};

static_assert(sizeof(ScriptAtom) == 8, "a legacy value is one word");

// Compares two values after unwrapping bound values: equal words are equal; unless identityOnly, an
// object value and a movie-clip value of the same object are equal too.
[[nodiscard]] bool compareScriptAtomTargets(ScriptAtom a, ScriptAtom b, bool identityOnly);

// Writes a string or name value's UTF-8 text (a bound value's held value) and a zero byte; any other
// value writes one zero byte.
void putScriptAtomText(ByteOutputBuffer& buffer, ScriptAtom value);

}  // namespace lumio
