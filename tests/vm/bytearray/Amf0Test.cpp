// The AMF0 reader on the builtin toplevel: inputs that claim more than they hold, reference what does
// not exist or nest without end; the kinds it reads as undefined; and the base toplevel, which has no
// AMF0 serialiser of its own.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/DateObject.h"
#include "vm/bytearray/Amf0ScriptReader.h"
#include "vm/bytearray/Amf0ScriptWriter.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/bytearray/ToplevelStreamHost.h"

namespace vexcore::testing {
namespace {

class Amf0Test : public ToplevelTest {
protected:
    void SetUp() override {
        ToplevelTest::SetUp();
        host_ = std::make_unique<ToplevelStreamHost>(toplevel());
    }
    void TearDown() override {
        host_.reset();
        ToplevelTest::TearDown();
    }

    // Reads one value from the bytes into *value: the error id, or 0. A shareable array is read
    // through the stream's copying reads, any other in place.
    int32_t read(const std::vector<uint8_t>& input, Atom* value = nullptr, bool shareable = false) {
        ByteArray bytes(*host_);
        bytes.write(input.data(), static_cast<uint32_t>(input.size()));
        bytes.setPosition(0);
        bytes.setShareable(shareable);
        return readFrom(bytes, value);
    }

    // Reads one value from the array's position on: the error id, or 0.
    int32_t readFrom(ByteArray& bytes, Atom* value = nullptr) {
        int32_t id = 0;
        (void)catchScriptException(
            core(),
            [&] {
                Amf0ScriptReader reader(toplevel(), bytes);
                const Atom result = reader.readAtom();
                if (value != nullptr) *value = result;
            },
            [&](ScriptException* exception) { id = errorIdOf(exception->value()); });
        return id;
    }

    std::unique_ptr<ToplevelStreamHost> host_;
};

// Lengths and counts the input cannot hold end the read with EOFError before anything is allocated
// for them; a reference to an entry that does not exist is out of range.
TEST_F(Amf0Test, UntrustedLengthsCountsAndReferences) {
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        int32_t error;
    };
    const Case cases[] = {
        {"string of 65,535 bytes", {0x02, 0xFF, 0xFF, 0x61}, 2030},
        {"long string of 2^32 - 1 bytes", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0x61}, 2030},
        {"strict array of 2^32 - 1 elements", {0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0x05}, 2030},
        {"ECMA array of 2^32 - 1 without properties", {0x08, 0xFF, 0xFF, 0xFF, 0xFF}, 2030},
        {"XML document text", {0x0F, 0x7F, 0xFF, 0xFF, 0xFF, 0x3C}, 2030},
        {"property name", {0x03, 0x40, 0x00, 0x61}, 2030},
        {"typed object alias", {0x10, 0xFF, 0xFF}, 2030},
        {"number", {0x00, 0x3F, 0xF0}, 2030},
        {"date without its time zone", {0x0B, 0, 0, 0, 0, 0, 0, 0, 0}, 2030},
        {"reference into an empty list", {0x07, 0x00, 0x00}, 2006},
        {"reference past the list", {0x0A, 0x00, 0x00, 0x00, 0x01, 0x07, 0x00, 0x01}, 2006},
        {"nothing at all", {}, 2030},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.input), c.error) << c.what;
        EXPECT_EQ(read(c.input, nullptr, true), c.error) << c.what << " (shareable)";
    }
}

// Values read one after another from one array: each starts where the last ended, and one cut off by
// the end of the bytes fails as the stream's own read does, its marker consumed and nothing after it.
TEST_F(Amf0Test, ValueStraddlingTheEndOfAPartialStream) {
    for (const bool shareable : {false, true}) {
        ByteArray bytes(*host_);
        const std::vector<uint8_t> input = {0x02, 0x00, 0x02, 0x68, 0x69, 0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x02, 0x00};
        bytes.write(input.data(), static_cast<uint32_t>(input.size()));
        bytes.setPosition(0);
        bytes.setShareable(shareable);
        Atom value = kUndefinedAtom;
        ASSERT_EQ(readFrom(bytes, &value), 0);
        EXPECT_TRUE(isStringAtom(value));
        EXPECT_EQ(bytes.position(), 5u);
        ASSERT_EQ(readFrom(bytes, &value), 0);
        EXPECT_EQ(value, core().doubleToAtom(1.0));
        EXPECT_EQ(bytes.position(), 14u);
        EXPECT_EQ(readFrom(bytes), 2030);
        EXPECT_EQ(bytes.position(), 15u) << shareable;
    }
}

TEST_F(Amf0Test, NestingIsBounded) {
    // Strict arrays of one element, each holding the next.
    auto nested = [](uint32_t depth) {
        std::vector<uint8_t> input;
        for (uint32_t i = 0; i < depth; ++i) input.insert(input.end(), {0x0A, 0x00, 0x00, 0x00, 0x01});
        input.push_back(0x05);
        return input;
    };
    EXPECT_EQ(read(nested(amf3::kMaxNestingDepth + 1)), 2004);
    EXPECT_EQ(read(nested(amf3::kMaxNestingDepth)), 0);
}

TEST_F(Amf0Test, KindsScriptsCannotHoldReadAsUndefined) {
    for (const uint8_t marker : {0x04, 0x06, 0x09, 0x0D, 0x0E, 0x11, 0x12, 0xFF}) {
        Atom value = kNullObjectAtom;
        EXPECT_EQ(read({marker}, &value), 0) << int{marker};
        EXPECT_TRUE(isUndefinedAtom(value)) << int{marker};
    }
}

TEST_F(Amf0Test, ObjectsTakeTheirPlaceBeforeTheirProperties) {
    // An empty object, then a strict array holding it and a reference to it (index 1: the array is 0).
    Atom value = kNoAtom;
    ASSERT_EQ(read({0x0A, 0x00, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x09, 0x07, 0x00, 0x01}, &value), 0);
    ScriptObject* array = atomObject(value);
    EXPECT_EQ(array->getUintProperty(0), array->getUintProperty(1));
    // An object whose property refers to itself (index 0).
    ASSERT_EQ(read({0x03, 0x00, 0x01, 0x73, 0x07, 0x00, 0x00, 0x00, 0x00, 0x09}, &value), 0);
    EXPECT_EQ(toplevel().getPublicProperty(value, core().internConstantStringLatin1("s")), value);
    // An XML document, undefined without a document class, still takes its place (index 1), so the
    // object after it is index 2.
    ASSERT_EQ(read({0x0A, 0x00, 0x00, 0x00, 0x03, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x3C, 0x03, 0x00, 0x00, 0x09, 0x07, 0x00,
                    0x02},
                   &value),
              0);
    array = atomObject(value);
    EXPECT_TRUE(isUndefinedAtom(array->getUintProperty(0)));
    EXPECT_EQ(array->getUintProperty(1), array->getUintProperty(2));
}

// An ECMA array's names that spell array indices are its elements; other names, "01" or 2^32 - 1
// among them, are properties of that name.
TEST_F(Amf0Test, EcmaArrayNamesThatSpellIndicesAreElements) {
    std::vector<uint8_t> input = {0x08, 0x00, 0x00, 0x00, 0x00};
    const char* names[] = {"0", "7", "01", "4294967295", "-1", "x"};
    for (uint8_t n = 0; n < std::size(names); ++n) {
        const std::string name = names[n];
        input.insert(input.end(), {0x00, static_cast<uint8_t>(name.size())});
        input.insert(input.end(), name.begin(), name.end());
        // The number 2^(n + 1).
        input.insert(input.end(), {0x00, 0x40, static_cast<uint8_t>(n << 4), 0, 0, 0, 0, 0, 0});
    }
    input.insert(input.end(), {0x00, 0x00, 0x09});
    Atom value = kNoAtom;
    ASSERT_EQ(read(input, &value), 0);
    auto* array = atomObject(value)->asArray();
    ASSERT_NE(array, nullptr);
    // "7" set the length as an element does; 2^32 - 1 is no index.
    EXPECT_EQ(array->arrayLength(), 8u);
    for (uint8_t n = 0; n < std::size(names); ++n) {
        const Atom read = toplevel().getPublicProperty(value, core().internConstantStringLatin1(names[n]));
        EXPECT_EQ(numericAtomValue(read), std::ldexp(1.0, n + 1)) << names[n];
    }
}

// Property names read again and again (every object of a kind repeats them), names whose UTF-8
// decodes to 8-bit text spelling another name's bytes, and more distinct names than the reader keeps
// at hand: each property lands under the name its own bytes spell.
TEST_F(Amf0Test, RepeatedAndLookalikeNamesKeepTheirOwnStrings) {
    // "\xC3\x83\xC2\xA9" decodes to the two units 0xC3 0xA9, which are the bytes of the other name,
    // itself one unit (0xE9).
    const std::string lookalike = "\xC3\x83\xC2\xA9";
    const std::string accented = "\xC3\xA9";
    constexpr uint32_t kObjects = 1500;
    std::vector<uint8_t> input = {0x0A, 0, 0, kObjects >> 8, kObjects & 0xFF};
    auto property = [&input](const std::string& name, double number) {
        input.insert(input.end(), {0x00, static_cast<uint8_t>(name.size())});
        input.insert(input.end(), name.begin(), name.end());
        const auto bits = std::bit_cast<uint64_t>(number);
        input.push_back(0x00);
        for (int shift = 56; shift >= 0; shift -= 8) input.push_back(static_cast<uint8_t>(bits >> shift));
    };
    for (uint32_t i = 0; i < kObjects; ++i) {
        input.push_back(0x03);
        // The two lookalikes in either order, a name of this object alone, and one every object has.
        if (i % 2 == 0) {
            property(lookalike, 1);
            property(accented, 2);
        } else {
            property(accented, 2);
            property(lookalike, 1);
        }
        property("p" + std::to_string(i), i);
        property("shared", -static_cast<double>(i));
        input.insert(input.end(), {0x00, 0x00, 0x09});
    }
    Atom value = kNoAtom;
    ASSERT_EQ(read(input, &value), 0);
    ScriptObject* array = atomObject(value);
    auto utf8Name = [this](const std::string& bytes) {
        return core().internStringUTF8(bytes.data(), static_cast<int32_t>(bytes.size()));
    };
    String* const lookalikeName = utf8Name(lookalike);
    String* const accentedName = utf8Name(accented);
    ASSERT_NE(lookalikeName, accentedName);
    for (uint32_t i = 0; i < kObjects; ++i) {
        const Atom object = array->getUintProperty(i);
        EXPECT_EQ(numericAtomValue(toplevel().getPublicProperty(object, lookalikeName)), 1) << i;
        EXPECT_EQ(numericAtomValue(toplevel().getPublicProperty(object, accentedName)), 2) << i;
        EXPECT_EQ(numericAtomValue(toplevel().getPublicProperty(object, utf8Name("p" + std::to_string(i)))), i);
        EXPECT_EQ(numericAtomValue(toplevel().getPublicProperty(object, utf8Name("shared"))), -static_cast<double>(i));
    }
}

// A name longer than a u16 length can say is cut to what it can say, never inside a character.
TEST_F(Amf0Test, OverlongNamesAreCutAtACharacterBoundary) {
    std::string twoByteText;
    for (int i = 0; i < 40000; ++i) twoByteText += "\xc3\xa9";
    const struct {
        std::string text;
        uint32_t kept;
    } cases[] = {{std::string(70000, 'n'), 65535}, {twoByteText, 65534}};
    for (const auto& c : cases) {
        ByteArray bytes(*host_);
        Amf0ScriptWriter writer(toplevel(), bytes);
        writer.writeShortUtf(core().newStringUTF8(c.text.data(), static_cast<int32_t>(c.text.size())));
        ASSERT_EQ(bytes.length(), 2 + c.kept);
        EXPECT_EQ(uint32_t{bytes.data()[0]} << 8 | bytes.data()[1], c.kept);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 2, c.kept), c.text.substr(0, c.kept));
    }
}

TEST_F(Amf0Test, DatesOutOfRangeAreInvalid) {
    struct Case {
        std::vector<uint8_t> input;
        double time;
    };
    const Case cases[] = {
        {{0x0B, 0x43, 0x3F, 0xF9, 0x73, 0xCA, 0xFA, 0x80, 0x00, 0x00, 0x00}, std::nan("")},  // 9e15
        {{0x0B, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0x00, 0x00}, 1.0},                              // 1.5, truncated
        {{0x0B, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}, 0.0},                                 // -0
    };
    for (const Case& c : cases) {
        Atom value = kNoAtom;
        ASSERT_EQ(read(c.input, &value), 0);
        const double time = static_cast<DateObject*>(atomObject(value))->time();
        if (std::isnan(c.time)) {
            EXPECT_TRUE(std::isnan(time));
        } else {
            EXPECT_EQ(time, c.time);
            EXPECT_FALSE(std::signbit(time));
        }
    }
}

TEST_F(Amf0Test, BaseToplevelRefusesEncodingsBelowThree) {
    ByteArray bytes(*host_);
    bytes.setObjectEncoding(0);
    int32_t id = 0;
    (void)catchScriptException(
        core(), [&] { ObjectSerialization::writeObject(toplevel(), bytes, kTrueAtom); },
        [&](ScriptException* exception) { id = errorIdOf(exception->value()); });
    EXPECT_EQ(id, 1508);
    EXPECT_EQ(bytes.length(), 0u);
}

}  // namespace
}  // namespace vexcore::testing
