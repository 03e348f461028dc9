#pragma once

#include "player/legacy/ScriptAtom.h"

namespace lumio {

// A ScriptAtom used as a counted holder: an object or bound value stored into it gains a count, which
// it loses again when the holder is overwritten or released. Empty is undefined. Fields inside collected
// objects are written through storeWithBarrier (or ScriptAtom::assignInObject), which also keeps the
// collector's marking sound.
class RCScriptAtom : public ScriptAtom {
public:
    RCScriptAtom() = default;
    RCScriptAtom(const RCScriptAtom&) = delete;
    RCScriptAtom& operator=(const RCScriptAtom&) = delete;

    // Drops the count of an object or bound value; the holder becomes undefined.
    void release();
    // Counts the new value, then releases the old one (which may be what keeps the new one alive) and
    // copies; storing the word already held changes nothing.
    void assign(const ScriptAtom& value);

    // Release, then store (counting what makes a counted value).
    void setStringRep(const StringRep16* string);
    void setString(LegacyRuntime& runtime, const LumioString& text, int32_t lmvVersion);
    // Null text below version 6 leaves the holder undefined.
    void setCString(LegacyRuntime& runtime, const char* text, int32_t lmvVersion);
    void setNumber(LegacyRuntime& runtime, double value);
    void setInt(int32_t value, LegacyRuntime& runtime);
    void setBoolean(bool value);
    void setNull();
    // Assigns the object's value: null leaves the holder undefined; an object value (not a clip value)
    // is counted.
    void setObject(ScriptObject* object);
    void newObject(LegacyRuntime& runtime);
    void newArray(LegacyRuntime& runtime);

    // Sets a field inside a collected object to undefined through assignInObject.
    void clearInObject(pelgc::GC* gc) { assignInObject(gc, this, undefined()); }
    void destroy(pelgc::GC* gc) { clearInObject(gc); }

    // The store for every value field inside a collected object: the old value loses its count, the
    // new one gains one, and while the collector marks incrementally a new pointer value turns the
    // container grey again. Integers and specials need neither count nor barrier.
    static void storeWithBarrier(pelgc::GC* gc, const void* container, ScriptAtom* slot, ScriptAtom value);

    // Counting of the object or bound value a value points to; other values are left alone.
    static void countTarget(ScriptAtom value);
    static void uncountTarget(ScriptAtom value);
};

// A counted holder on the native stack that lets go of its count when it goes, on every path out of
// its scope (a script error leaving as an exception too).
class ScopedRCScriptAtom : public RCScriptAtom {
public:
    ScopedRCScriptAtom() = default;
    ~ScopedRCScriptAtom() { release(); }
    ScopedRCScriptAtom(const ScopedRCScriptAtom&) = delete;
    ScopedRCScriptAtom& operator=(const ScopedRCScriptAtom&) = delete;
};

static_assert(sizeof(RCScriptAtom) == sizeof(ScriptAtom), "the counted holder is the same word");

}  // namespace lumio
