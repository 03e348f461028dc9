/*
 * Checks the AMF0 serialiser in both directions against a fixture runtime that is replaced for
 * every test. Values are built as script objects and written by an Amf0Writer, and the bytes are
 * compared with what a python3 program prints, or are read back through a second Amf0Writer made
 * over those bytes. Two results are watched separately: the buffer's failed flag, and what the
 * value holder contains afterwards. The tests share state through the runtime (its version, its
 * maps and its counters) and through the sharedObjectMark that a writer leaves on objects, so the
 * order of steps inside a test matters. Later tests cover broken input, a collection in the middle
 * of a read, and the limits on references, name length and nesting.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "tests/player/legacy/Amf0TestRuntime.h"

namespace lumio {
namespace {

using testing::hexOf;

// Takes two digits at a time, so "0f01" gives the bytes 15 and 1. An odd last digit is dropped and
// an empty string gives no bytes, which the broken-input cases use for an empty stream. std::stoi
// throws if a pair does not start with a hex digit.
std::vector<uint8_t> bytesOf(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class Amf0WriterTest : public testing::Amf0Fixture {
protected:
    // Makes the atom from a double, so that negative zero, NaN and fractions can be asked for; the
    // cases use integer() where a whole number is meant.
    [[nodiscard]] ScriptAtom number(double value) {
        ScriptAtom atom;
        atom.makeNumber(runtime(), value);
        return atom;
    }
    [[nodiscard]] ScriptAtom text(const char* value) {
        ScriptAtom atom;
        atom.makeString(runtime(), value, 10);
        return atom;
    }
    // Returns void because ASSERT_NE needs it. A failed assertion leaves this helper but not the
    // test that called it, so the test goes on with the member missing and is still reported as
    // failed.
    void set(ScriptObject* object, const char* property, ScriptAtom value, uint16_t flags = 0) {
        ASSERT_NE(object->setVariable(name(property), value, flags), nullptr) << property;
    }
    // A missing member and a member that holds undefined both come back as undefined, so a test
    // cannot tell the two apart with this.
    [[nodiscard]] ScriptAtom get(ScriptObject* object, const char* property) {
        ScriptVariable* slot = object->findSlot(name(property));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
    // A new object whose two members hold the value.
    [[nodiscard]] ScriptAtom holdingTwice(const char* first, const char* second, ScriptAtom value) {
        // Both members refer to the same object when the value is an object, which is what makes
        // the writer meet it a second time.
        ScriptObject* object = newObject();
        set(object, first, value);
        set(object, second, value);
        return objectValue(object);
    }
    // The time is kept in the runtime's dateTimes map and not in the object. A Date without an
    // entry there makes dateTime() return false, so both calls are needed.
    [[nodiscard]] ScriptObject* newDate(double milliseconds) {
        ScriptObject* date = amf().constructDate();
        amf().setDateTime(*date, milliseconds);
        return date;
    }
    // A function object registered as the class of that name, with a "prototype" object.
    [[nodiscard]] ScriptObject* registerClass(const char* className) {
        // The class is entered in two maps because the two directions look it up differently:
        // classNames leads from the function to the name when writing, registry leads from the
        // name to the function when reading. With one of them left out, typed objects would work
        // in one direction at most.
        ScriptObject* function = Amf0Writer::objectValueOf(newFunction([](ScriptObject&, const ScriptAtom*, int) {
            return ScriptAtom::undefined();
        }));
        // The links between prototype and constructor are set with kDontEnum so that they do not
        // turn up as inherited entries in the bytes of an instance.
        ScriptObject* prototype = newObject();
        set(function, "prototype", objectValue(prototype), kDontEnum);
        set(prototype, "constructor", objectValue(function), kDontEnum);
        amf().classNames[function] = className;
        amf().registry[className] = function;
        return function;
    }
    // The bytes of one value written alone.
    [[nodiscard]] std::string written(ScriptAtom value, int32_t strictArrayMode = 0, bool fails = false) {
        // A fresh writer for each call starts its reference numbering at 0, so the expected bytes
        // do not depend on what was written before. Passing true clears the references once the
        // value is out.
        Amf0Writer writer(runtime(), strictArrayMode);
        writer.writeAtomNoResult(value, true);
        EXPECT_EQ(writer.buffer().failed(), fails);
        return hexOf(writer.buffer().bytes());
    }
    // Reads one value from the bytes into a holder that starts as the text "keep".
    struct ReadResult {
        uint8_t marker;
        bool failed;
    };
    // The holder starts with a recognisable text so that "nothing was stored" can be told from
    // "undefined was stored". The value is copied back even after a failure, since a container cut
    // short is expected to stay in the holder with what it had read so far.
    ReadResult read(const std::vector<uint8_t>& bytes, RCScriptAtom& value) {
        value.assign(text("keep"));
        Amf0Writer reader(runtime(), bytes.data(), bytes.size(), 0);
        Amf0Value holder;
        holder.value.assign(value);
        const uint8_t marker = reader.serializeValue(holder, false);
        value.assign(holder.value);
        return {marker, reader.buffer().failed()};
    }
    [[nodiscard]] bool keeps(const RCScriptAtom& value) {
        // toCString() hands over memory that must go back through pelgc::systemFree, so the
        // comparison is made before the release. A value that is not a string counts as not kept.
        char* held = value.kind() == ScriptAtom::Kind::kString ? value.toCString() : nullptr;
        const bool same = held != nullptr && std::string(held) == "keep";
        pelgc::systemFree(held);
        return same;
    }
};

// The names tie the two tables together: each case needs a show() line with the same name, and the
// loop stops at the first case without one. The negativeZero case expects the bytes of plain 0.0,
// with the sign gone, and longText is 70000 bytes so that it passes the 65535 a 16-bit length can
// hold and needs the 0x0c form.
TEST_F(Amf0WriterTest, ValuesAreWrittenAsAnIndependentEncoderWritesThem) {
    const auto expected = testing::pythonHexTable(std::string(testing::kPythonAmf0) + R"py(
show('integer', num(5))
show('double', num(1.5))
show('negativeZero', num(0.0))
show('nan', num(float('nan')))
show('true', boolean(True))
show('false', boolean(False))
show('null', NULL)
show('undefined', UNDEFINED)
show('text', string('h\u00e9llo \u2603'))
show('longText', string('x' * 70000))
show('object', obj([('a', num(1)), ('b', string('x'))]))
show('inherited', obj([('a', num(1)), ('p', num(2))]))
show('prototypeLoop', obj([('x', num(1)), ('y', num(2))]))
show('self', obj([('me', ref(0)), ('n', NULL)]))
show('shared', obj([('x', obj([('v', num(1))])), ('y', ref(1))]))
show('ecmaArray', ecma(2, [('0', num(1)), ('1', string('two')), ('tag', boolean(True))]))
show('strictArray', strict([num(1), UNDEFINED, string('z')]))
show('strictModeSparse', ecma(1000000000, [('0', num(1))]))
show('strictModeEcma', ecma(1, [('0', num(1)), ('x', num(2))]))
show('strictModeHoles', strict([UNDEFINED, UNDEFINED, UNDEFINED, num(1)]))
show('strictModeLeadingZero', ecma(1, [('0', num(1)), ('007', num(2))]))
show('arrayOutsideStrictMode', ecma(3, [('0', num(1)), ('2', string('z'))]))
show('dates', obj([('d', date(1.5e12, -60)), ('e', date(1.5e12, -60))]))
show('typed', typed('Point', [('x', num(1))]))
show('xml', xml('<a b="1"/>'))
show('unsupported', UNSUPPORTED)
show('function', UNDEFINED)
show('vmValue', UNDEFINED)
)py");
    // The table is empty when python3 could not be started or ended with a nonzero status; there
    // is then nothing to compare with.
    if (expected.empty()) GTEST_SKIP() << "python3 is not available";

    struct Case {
        const char* name;
        // A function and not a finished value, so that the object is built when its turn comes and
        // goes straight into the holder of the loop. It also keeps side effects, such as the
        // methodResult set by the xml case, out of the earlier cases.
        std::function<ScriptAtom()> make;
        int32_t strictArrayMode = 0;
        bool fails = false;  // the value could not go as asked, and the buffer says so
    };
    // [1, (hole), "z"]
    const auto sparseArray = [&] {
        // The length is 3 and index 1 was never set. In strict mode the hole is written as
        // undefined to keep "z" at position 2; outside it the array goes out as ECMA entries "0"
        // and "2" with a count of 3, and the hole is left out.
        ScriptObject* array = runtime().newArrayObject();
        array->setElement(0, integer(1));
        array->setElement(2, text("z"));
        return objectValue(array);
    };
    const std::vector<Case> cases = {
        {"integer", [&] { return integer(5); }},
        {"double", [&] { return number(1.5); }},
        {"negativeZero", [&] { return number(-0.0); }},
        {"nan", [&] { return number(std::numeric_limits<double>::quiet_NaN()); }},
        {"true", [] { return ScriptAtom::boolean(true); }},
        {"false", [] { return ScriptAtom::boolean(false); }},
        {"null", [] { return ScriptAtom::null(); }},
        {"undefined", [] { return ScriptAtom::undefined(); }},
        {"text", [&] { return text("h\xc3\xa9llo \xe2\x98\x83"); }},
        {"longText", [&] { return text(std::string(70000, 'x').c_str()); }},
        {"object",
         [&] {
             // Four members go in and two are expected: the function member "f" and the member
             // "hidden", marked kDontEnum, are left out without the buffer being marked as failed.
             ScriptObject* object = newObject();
             set(object, "a", integer(1));
             set(object, "b", text("x"));
             set(object, "f", newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); }));
             set(object, "hidden", integer(3), kDontEnum);
             return objectValue(object);
         }},
        {"inherited",
         [&] {
             // Members of the prototype are written after the object's own. The own "a" hides the
             // inherited one, so the bytes hold a = 1 once and never the 9.
             ScriptObject* prototype = newObject();
             set(prototype, "a", integer(9));
             set(prototype, "p", integer(2));
             ScriptObject* object = newObject();
             EXPECT_TRUE(object->setPrototype(objectValue(prototype), 0));
             set(object, "a", integer(1));
             return objectValue(object);
         }},
        {"prototypeLoop",
         [&] {
             // Each object is the other's prototype, so a walk up the chain does not end by
             // itself. The expected bytes have x and y once each, which means the walk must stop
             // when it comes back to the first object.
             ScriptObject* first = newObject();
             ScriptObject* second = newObject();
             set(first, "x", integer(1));
             set(second, "y", integer(2));
             EXPECT_TRUE(first->setPrototype(objectValue(second), 0));
             EXPECT_TRUE(second->setPrototype(objectValue(first), 0));
             return objectValue(first);
         }},
        {"self",
         [&] {
             // The object must have its index before its members are written: "me" is expected as
             // reference 0, the object that is still open.
             ScriptObject* object = newObject();
             set(object, "me", objectValue(object));
             set(object, "n", ScriptAtom::null());
             return objectValue(object);
         }},
        {"shared",
         [&] {
             // The holder takes index 0 and the inner object index 1, so the second member is the
             // three bytes 07 00 01.
             ScriptObject* inner = newObject();
             set(inner, "v", integer(1));
             return holdingTwice("x", "y", objectValue(inner));
         }},
        {"ecmaArray",
         [&] {
             // The count in the header is the array's length, 2, although three entries follow;
             // "tag" is a named member and does not count.
             ScriptObject* array = runtime().newArrayObject();
             array->push(integer(1), 0);
             array->push(text("two"), 0);
             set(array, "tag", ScriptAtom::boolean(true));
             return objectValue(array);
         }},
        {"strictArray", sparseArray, 1},
        {"strictModeSparse",
         [&] {
             // One element in a length of 1000000000. The strict form would need an undefined byte
             // for nearly every position, about a gigabyte, so even in strict mode the ECMA form
             // is expected, and the buffer is marked as failed because the value did not go out as
             // asked.
             ScriptObject* array = runtime().newArrayObject();
             array->setElement(0, integer(1));
             array->setLength(1000000000, false);
             return objectValue(array);
         },
         1, true},
        {"strictModeHoles",
         [&] {
             // Setting index 3 alone gives a length of 4. So few holes are filled in: three
             // undefined values and then the 1.
             ScriptObject* array = runtime().newArrayObject();
             array->setElement(3, integer(1));
             return objectValue(array);
         },
         1},
        {"strictModeLeadingZero",
         [&] {
             // "007" is a name and not the index 7, because an index has no leading zeros. A named
             // member has no place in the strict form, so the array falls back to ECMA with a
             // count of 1, and this is no failure.
             ScriptObject* array = runtime().newArrayObject();
             array->push(integer(1), 0);
             set(array, "007", integer(2));
             return objectValue(array);
         },
         1},
        {"strictModeEcma",
         [&] {
             ScriptObject* array = runtime().newArrayObject();
             array->push(integer(1), 0);
             set(array, "x", integer(2));
             return objectValue(array);
         },
         1},
        {"arrayOutsideStrictMode", sparseArray},
        // The same Date twice: dates never become references.
        {"dates", [&] { return holdingTwice("d", "e", objectValue(newDate(1.5e12))); }},
        {"typed",
         [&] {
             // The writer gets from the object's "constructor" to the registered name "Point". The
             // member is set with kDontEnum, so it chooses the typed form without becoming an
             // entry beside x.
             ScriptObject* point = registerClass("Point");
             ScriptObject* object = newObject();
             set(object, "constructor", objectValue(point), kDontEnum);
             set(object, "x", integer(1));
             return objectValue(object);
         }},
        {"xml",
         [&] {
             // The object holds no text of its own; the string in the expected bytes is the one
             // placed in methodResult.
             ScriptObject* document = newObject();
             document->setKind(static_cast<uint8_t>(ScriptObjectKind::kXML));
             runtime().methodResult = text("<a b=\"1\"/>");
             return objectValue(document);
         }},
        {"unsupported",
         [&] {
             // A kind with no AMF0 form of its own is written as the unsupported marker 0x0d,
             // which is a complete value, so the buffer is not marked as failed.
             ScriptObject* sound = newObject();
             sound->setKind(static_cast<uint8_t>(ScriptObjectKind::kSound));
             return objectValue(sound);
         }},
        {"function", [&] { return newFunction([](ScriptObject&, const ScriptAtom*, int) { return ScriptAtom::undefined(); }); }},
        {"vmValue",
         [&] {
             // The base writer puts undefined for a value of the newer machine. SwitchingWriter
             // below shows what changes when serializeAmf3Switch is overridden.
             ScriptObject* wrapper = newObject();
             wrapper->setKind(static_cast<uint8_t>(ScriptObjectKind::kVmValue));
             return objectValue(wrapper);
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(expected.count(c.name)) << c.name;
        RCScriptAtom value;
        value.assign(c.make());
        EXPECT_EQ(written(value, c.strictArrayMode, c.fails), expected.at(c.name)) << c.name;
    }
}

// Follows sharedObjectMark through its life: -1 while no serialiser lists the object, otherwise
// its index in the serialiser that met it last.
TEST_F(Amf0WriterTest, ReferencesAreClearedAndStaleMarksAreNotReferences) {
    ScriptObject* inner = newObject();
    set(inner, "v", integer(1));
    RCScriptAtom held;
    held.assign(objectValue(inner));
    {
        Amf0Writer writer(runtime(), 0);
        // Passing false keeps the reference table after the call. The object was the first one
        // met, so its mark stays at 0.
        writer.writeAtomNoResult(held, false);
        EXPECT_EQ(inner->auxiliaryData().sharedObjectMark, 0);
        // Another serialiser meets the object while the first still lists it: written in full, and the
        // first one's index comes back afterwards.
        EXPECT_EQ(written(held), "0300017600" "3ff0000000000000" "000009");
        EXPECT_EQ(inner->auxiliaryData().sharedObjectMark, 0);
        // The same writer still lists the object, so this is a reference. Passing true then
        // empties the table and puts the mark back to -1.
        EXPECT_EQ(writer.writeAtom(held, true), 0x07);
        EXPECT_EQ(inner->auxiliaryData().sharedObjectMark, -1);
        // With the references cleared the next value starts a new numbering.
        EXPECT_EQ(writer.writeAtom(held, false), 0x03);
    }
    // The last write kept its references, so it was the writer's destructor that reset the mark.
    // Without that, a later serialiser would find an index that belongs to a table already gone.
    EXPECT_EQ(inner->auxiliaryData().sharedObjectMark, -1);
}

TEST_F(Amf0WriterTest, ValuesSurviveARoundTrip) {
    ScriptObject* root = newObject();
    // The inner object is reachable both as element 1 of the array and as "again". The checks on
    // the copy compare pointers, because equal contents would not show that the sharing survived.
    ScriptObject* inner = newObject();
    ScriptObject* array = runtime().newArrayObject();
    set(inner, "k", ScriptAtom::boolean(true));
    array->push(integer(1), 0);
    array->push(objectValue(inner), 0);
    set(root, "n", number(2.5));
    set(root, "s", text("\xc3\xbc"));
    set(root, "arr", objectValue(array));
    set(root, "again", objectValue(inner));
    set(root, "self", objectValue(root));
    set(root, "nothing", ScriptAtom::null());
    set(root, "date", objectValue(newDate(-1234.5)));
    RCScriptAtom held;
    held.assign(objectValue(root));
    Amf0Writer writer(runtime(), 0);
    writer.writeAtomNoResult(held, true);

    RCScriptAtom value;
    const ReadResult result = read(writer.buffer().bytes(), value);
    ASSERT_FALSE(result.failed);
    EXPECT_EQ(result.marker, 0x03);
    ScriptObject* copy = Amf0Writer::objectValueOf(value);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    EXPECT_EQ(atomToNumber(runtime(), get(copy, "n")), 2.5);
    char* s = get(copy, "s").toCString();
    EXPECT_STREQ(s, "\xc3\xbc");
    pelgc::systemFree(s);
    // The cycle must close on the new object and not on the source, so the reader has to list the
    // copy before it reads the copy's members.
    EXPECT_EQ(Amf0Writer::objectValueOf(get(copy, "self")), copy);
    EXPECT_TRUE(get(copy, "nothing").isNull());
    ScriptObject* arrayCopy = Amf0Writer::objectValueOf(get(copy, "arr"));
    ASSERT_NE(arrayCopy, nullptr);
    EXPECT_EQ(arrayCopy->kind(), ScriptObjectKind::kArray);
    EXPECT_EQ(arrayCopy->getLength(), 2);
    RCScriptAtom element;
    arrayCopy->getElement(1, element);
    EXPECT_EQ(Amf0Writer::objectValueOf(element), Amf0Writer::objectValueOf(get(copy, "again")));
    ScriptObject* date = Amf0Writer::objectValueOf(get(copy, "date"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(amf().dateTimes.at(date), -1234.5);
    EXPECT_EQ(runtime().objectsGone, 0);

    // Every shorter stream is cut short, and says so.
    const std::vector<uint8_t>& whole = writer.buffer().bytes();
    // Covers every cut from the empty stream up to the one that lacks just the final 0x09, so a
    // missing end marker is a failure too and not a quiet end of input.
    for (size_t length = 0; length < whole.size(); ++length) {
        ASSERT_TRUE(read(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)), value).failed)
            << length;
    }
}

// Counts what the reader asks of the runtime. An unknown class name still gives an object, but
// newPlainObject() is called for it at version 8 and not at version 7, while an anonymous object
// uses it even at version 6.
TEST_F(Amf0WriterTest, TypedObjectsAndDocumentsAreRebuiltThroughThePlayer) {
    ScriptObject* point = registerClass("Point");
    ScriptObject* prototype = Amf0Writer::objectValueOf(get(point, "prototype"));
    struct Case {
        const char* label;
        int32_t version;
        std::string hex;  // the value read
        bool typed;
        int plainObjects;
        const char* instancesMade;
    } cases[] = {
        {"registered class", 10, "10000550" "6f696e74" "00017800" "3ff0000000000000" "000009", true, 0, ""},
        {"unknown class, newer content", 8, "1000044e6f7065" "000009", false, 1, ""},
        {"unknown class, older content", 7, "1000044e6f7065" "000009", false, 0, ""},
        {"anonymous object", 6, "03000009", false, 1, ""},
        {"document", 10, "0f00000004" "3c612f3e", false, 0, "XML;"},
    };
    for (const Case& c : cases) {
        // All cases share one runtime, so the version and the counters are set again for each.
        // xmlTexts is not cleared, and the check after the loop therefore covers all five cases
        // together.
        runtime().version = c.version;
        amf().plainObjects = 0;
        amf().constructorsRun = 0;
        amf().instancesMade.clear();
        RCScriptAtom value;
        ASSERT_FALSE(read(bytesOf(c.hex), value).failed) << c.label;
        ScriptObject* object = Amf0Writer::objectValueOf(value);
        ASSERT_NE(object, nullptr) << c.label;
        EXPECT_EQ(amf().plainObjects, c.plainObjects) << c.label;
        EXPECT_EQ(amf().instancesMade, c.instancesMade) << c.label;
        EXPECT_EQ(amf().constructorsRun, c.typed ? 1 : 0) << c.label;
        EXPECT_EQ(Amf0Writer::objectValueOf(get(object, "constructor")) == point, c.typed) << c.label;
        EXPECT_EQ(object->getPrototype() == prototype, c.typed) << c.label;
        if (c.typed) {
            EXPECT_EQ(atomToNumber(runtime(), get(object, "x")), 1.0);
        }
    }
    // setClassByName() returns false in this runtime, yet the document is expected to be parsed
    // all the same, from the text after the 32-bit length.
    EXPECT_EQ(amf().xmlTexts.size(), 1u);
    EXPECT_EQ(amf().xmlTexts.begin()->second, u"<a/>");
    // A document that does not parse is no value.
    amf().xmlParses = false;
    RCScriptAtom value;
    EXPECT_FALSE(read(bytesOf("0f000000023c61"), value).failed);
    EXPECT_TRUE(keeps(value));
}

// The two flags are independent. A stream that ends too early sets failed, while a complete value
// that cannot be used, such as reference 5 with an empty table, leaves the holder alone without
// failing. Simple values are stored when they are complete; objects and arrays are already in the
// holder when an entry breaks off.
TEST_F(Amf0WriterTest, BrokenAndHostileInputEndsCleanly) {
    struct Case {
        const char* label;
        std::string hex;
        bool failed;
        bool keepsValue;  // the holder still has what it had
    } cases[] = {
        {"nothing", "", true, true},
        {"number cut short", "003ff000", true, true},
        {"date cut short", "0b3ff0000000", true, true},
        {"string longer than the input", "02ffff41", true, true},
        {"long string longer than the input", "0cfffffff041", true, true},
        {"XML longer than the input", "0ffffffff03c", true, true},
        {"reference past the table", "070005", false, true},
        {"the newer machine's switch", "110a0b01", true, true},
        {"marker past the format", "12", false, true},
        {"record set", "0e", false, true},
        {"typed object's name cut short", "100005506f", true, true},
        {"huge count, no entries", "08ffffffff000009", false, false},
        {"huge strict count, one value", "0affffffff" "003ff0000000000000", true, false},
        {"object cut short in its second entry", "03000161" "003ff0000000000000" "00016200", true, false},
    };
    for (const Case& c : cases) {
        RCScriptAtom value;
        const ReadResult result = read(bytesOf(c.hex), value);
        EXPECT_EQ(result.failed, c.failed) << c.label;
        EXPECT_EQ(keeps(value), c.keepsValue) << c.label;
    }
    RCScriptAtom value;
    // The count ffffffff is 4294967295, and one number follows. Element 0 is kept, and the length
    // is expected as 2147483647, the largest signed 32-bit value, instead of turning negative.
    read(bytesOf("0affffffff" "003ff0000000000000"), value);
    ScriptObject* array = Amf0Writer::objectValueOf(value);
    ASSERT_NE(array, nullptr);
    RCScriptAtom first;
    array->getElement(0, first);
    EXPECT_EQ(atomToNumber(runtime(), first), 1.0);
    EXPECT_EQ(array->getLength(), 0x7fffffff);
    // What an object read before the cut stays in it.
    read(bytesOf("03000161" "003ff0000000000000" "00016200"), value);
    ASSERT_NE(Amf0Writer::objectValueOf(value), nullptr);
    EXPECT_EQ(atomToNumber(runtime(), get(Amf0Writer::objectValueOf(value), "a")), 1.0);
    // The name "b" and the number marker were there but the eight bytes of the number were not, so
    // no value may appear under that name.
    EXPECT_TRUE(get(Amf0Writer::objectValueOf(value), "b").isUndefined());

    // Nesting past the limit stops the reader.
    std::string deep;
    // Each four bytes open an object and name its member "a", whose value is the next object, so
    // 20000 bytes ask for 5000 levels. The read fails, but the outermost object is already in the
    // holder.
    for (int i = 0; i < 5000; ++i) deep += "03000161";
    EXPECT_TRUE(read(bytesOf(deep), value).failed);
    EXPECT_NE(Amf0Writer::objectValueOf(value), nullptr);
}

// A typed object's constructor may run a full collection in the middle of a read: what the reader
// holds only in its table (an object a later entry replaced, a Date made and replaced) lives on, and
// a later reference still finds it.
TEST_F(Amf0WriterTest, ACollectionInsideAReadKeepsWhatTheReaderHolds) {
    ScriptObject* point = registerClass("P");
    // The hook runs inside constructInstanceOf(), at the entry "t", when the first "a" object and
    // the Date have been replaced by numbers and no member refers to them any more.
    amf().duringConstruction = [&] { gc().collect(); };
    // The root has index 0 and the first object under "a" has index 1. The final 07 00 01 must
    // still find {x: 1}, although "a" itself has held a number since the second entry.
    const std::string hex = "03"
                            "000161" "03" "000178" "003ff0000000000000" "000009"  // a: {x: 1}
                            "000161" "003ff0000000000000"                         // a: 1
                            "000164" "0b" "4000000000000000" "0000"               // d: a Date
                            "000164" "003ff0000000000000"                         // d: 1
                            "000174" "10" "000150" "000009"                       // t: a typed P
                            "000162" "070001"                                     // b: reference 1
                            "000009";
    RCScriptAtom value;
    ASSERT_FALSE(read(bytesOf(hex), value).failed);
    amf().duringConstruction = nullptr;
    // Shows that the collection really ran once during the read; without it the check that no
    // object is gone would prove nothing.
    EXPECT_EQ(amf().constructorsRun, 1);
    EXPECT_EQ(runtime().objectsGone, 0);
    ScriptObject* copy = Amf0Writer::objectValueOf(value);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Amf0Writer::objectValueOf(get(Amf0Writer::objectValueOf(get(copy, "t")), "constructor")), point);
    ScriptObject* shared = Amf0Writer::objectValueOf(get(copy, "b"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(atomToNumber(runtime(), get(shared, "x")), 1.0);
}

// Past the last reference index no reference can name an object met again: the writer puts undefined
// there and says so, so that shared objects are not copied without end and a cycle still ends.
TEST_F(Amf0WriterTest, PastTheLastIndexObjectsMetAgainBecomeUndefined) {
    // A tree four levels deep below the root, sixteen members to a node: more objects than indices.
    const char* const members[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "p", "q"};
    // The lambda calls itself through the captured reference, which is why its type is spelled out
    // and not auto. tree(4) makes 1 + 16 + 256 + 4096 + 65536 = 69905 objects, more than the 65536
    // that a 16-bit index can tell apart.
    const std::function<ScriptObject*(int)> tree = [&](int levels) {
        ScriptObject* node = newObject();
        for (int i = 0; levels > 0 && i < 16; ++i) set(node, members[i], objectValue(tree(levels - 1)));
        return node;
    };
    ScriptObject* root = newObject();
    ScriptObject* fill = tree(4);
    ScriptObject* shared = newObject();
    set(shared, "v", integer(1));
    ScriptObject* cycle = newObject();
    set(cycle, "a", objectValue(cycle));
    set(cycle, "b", objectValue(cycle));
    set(root, "fill", objectValue(fill));
    set(root, "x", objectValue(shared));
    set(root, "y", objectValue(shared));
    set(root, "o", objectValue(cycle));
    RCScriptAtom held;
    held.assign(objectValue(root));
    Amf0Writer writer(runtime(), 0);
    writer.writeAtomNoResult(held, true);
    // The flag reports that values were replaced, not that the stream is broken: the read that
    // follows must succeed on the same bytes.
    EXPECT_TRUE(writer.buffer().failed());

    RCScriptAtom value;
    ASSERT_FALSE(read(writer.buffer().bytes(), value).failed);
    ScriptObject* copy = Amf0Writer::objectValueOf(value);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(atomToNumber(runtime(), get(Amf0Writer::objectValueOf(get(copy, "x")), "v")), 1.0);
    // "fill" is written first and uses up the indices. The shared object is then written in full
    // under "x", and under "y", where a reference would be needed, it becomes undefined.
    EXPECT_TRUE(get(copy, "y").isUndefined());
    ScriptObject* cycleCopy = Amf0Writer::objectValueOf(get(copy, "o"));
    ASSERT_NE(cycleCopy, nullptr);
    // Both members lead back to an object still being written, so undefined here is what ends the
    // recursion.
    EXPECT_TRUE(get(cycleCopy, "a").isUndefined());
    EXPECT_TRUE(get(cycleCopy, "b").isUndefined());
}

// A serialiser of the newer machine's values writes their switch and payload itself.
class SwitchingWriter final : public Amf0Writer {
public:
    using Amf0Writer::Amf0Writer;
    // Whatever is put in the buffer here becomes the value itself, so it must be a whole one,
    // marker included. The return value is the marker that was written.
    uint8_t serializeAmf3Switch(Amf0Value&) override {
        buffer().writeU8(0x11);
        buffer().writeU8(0x01);
        return 0x11;
    }
};

TEST_F(Amf0WriterTest, NewerValuesAndOverlongNamesKeepTheStreamWellFormed) {
    ScriptObject* wrapper = newObject();
    wrapper->setKind(static_cast<uint8_t>(ScriptObjectKind::kVmValue));
    ScriptObject* object = newObject();
    set(object, "v", objectValue(wrapper));
    RCScriptAtom held;
    held.assign(objectValue(object));
    SwitchingWriter switching(runtime(), 0);
    EXPECT_EQ(switching.writeAtom(held, true), 0x03);
    // The two bytes of the override stand where the value of "v" belongs, and the object's end
    // marker follows them directly.
    EXPECT_EQ(hexOf(switching.buffer().bytes()), "03" "000176" "1101" "000009");

    // A name longer than its 16-bit length can say is cut to what it can say, never inside a character.
    std::string twoByteName;
    for (int i = 0; i < 40000; ++i) twoByteName += "\xc3\xa9";
    const struct {
        std::string name;
        size_t kept;
    } names[] = {{std::string(70000, 'n'), 65535}, {twoByteName, 65534}};
    // For 70000 one-byte letters 65535 bytes are kept. In the other name each character takes two
    // bytes, so a cut at 65535 would split one, and 65534 bytes or 32767 characters remain.
    for (const auto& c : names) {
        ScriptObject* named = newObject();
        set(named, c.name.c_str(), integer(1));
        held.assign(objectValue(named));
        Amf0Writer writer(runtime(), 0);
        writer.writeAtomNoResult(held, true);
        const std::vector<uint8_t>& bytes = writer.buffer().bytes();
        ASSERT_GT(bytes.size(), 3u);
        // Byte 0 is the object marker; bytes 1 and 2 are the length of the first name, high byte
        // first.
        EXPECT_EQ(size_t{bytes[1]} << 8 | bytes[2], c.kept);
        RCScriptAtom value;
        ASSERT_FALSE(read(bytes, value).failed) << c.kept;
        ScriptObject* copy = Amf0Writer::objectValueOf(value);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(atomToNumber(runtime(), get(copy, c.name.substr(0, c.kept).c_str())), 1.0) << c.kept;
    }
}

TEST_F(Amf0WriterTest, TheWriterPutsUndefinedForObjectsNestedTooDeep) {
    ScriptObject* outer = newObject();
    RCScriptAtom held;
    held.assign(objectValue(outer));
    ScriptObject* current = outer;
    // Makes a chain of 1501 objects with the outer one, each the member "a" of the one before.
    // Holding the outer object in an RCScriptAtom keeps the whole chain reachable.
    for (int i = 0; i < 1500; ++i) {
        ScriptObject* next = newObject();
        set(current, "a", objectValue(next));
        current = next;
    }
    Amf0Writer writer(runtime(), 0);
    writer.writeAtomNoResult(held, true);
    EXPECT_TRUE(writer.buffer().failed());
    // What was written is well formed: it reads back whole, as deep as the limit.
    RCScriptAtom value;
    EXPECT_FALSE(read(writer.buffer().bytes(), value).failed);
    int depth = 0;
    // Ends at the first "a" that is not an object. The outermost object counts as level 1, so 1024
    // objects come back and the place of the next one holds undefined.
    for (ScriptObject* object = Amf0Writer::objectValueOf(value); object != nullptr;
         object = Amf0Writer::objectValueOf(get(object, "a"))) {
        ++depth;
    }
    EXPECT_EQ(depth, 1024);
}

}  // namespace
}  // namespace lumio
