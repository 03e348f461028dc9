/*
 * Checks the text that the writer's methods produce for characters, numbers, strings, atoms and
 * message patterns, and which stream receives it. Most tests write through a TextBuilder, which
 * collects the output as UTF-8 and can turn it into a string. The write calls return the writer,
 * so one chain builds a whole line that is compared at once. The stream test uses capturing
 * streams to see where each piece went.
 */
#include "vm/core/TextWriter.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/TextBuilder.h"

namespace vexcore {
namespace {

using testing::CapturingStream;
using testing::CoreTest;

TEST_F(CoreTest, CharactersAndCodePoints) {
    TextBuilder out(&core());
    // The two zeros write nothing, so the expected text starts at 'a'.
    out.writeChar(0).writeCodePoint(0).writeChar('a').writeCodePoint(0xE9).writeCodePoint(0x20AC);
    // Values past U+10FFFF are not refused: 0x200000 takes the old five-byte form and 0x4000000
    // the six-byte form.
    out.writeCodePoint(0x1F600).writeCodePoint(0x200000).writeCodePoint(0x4000000);
    EXPECT_EQ(out.text(),
              "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80");
    TextBuilder pair(&core());
    // Surrogates are written one by one, not paired.
    const char16_t units[] = {u'x', 0xD83D, 0xDE00};
    // Each surrogate takes three bytes of its own, ED A0 BD and ED B8 80, where the paired code
    // point U+1F600 would take four.
    pair.writeUtf16(units, 3);
    EXPECT_EQ(pair.text(), "x\xED\xA0\xBD\xED\xB8\x80");
}

TEST_F(CoreTest, Numbers) {
    TextBuilder out(&core());
    // The smallest integers have no positive counterpart in their type, so a writer that simply
    // negates them would overflow.
    out.writeInt(-7).writeChar(' ').writeInt(std::numeric_limits<int32_t>::min()).writeChar(' ');
    out.writeUint(4294967295u).writeChar(' ').writeInt64(std::numeric_limits<int64_t>::min()).writeChar(' ');
    out.writeUint64(0).writeUint64(1).writeChar(' ').writeUint64(18446744073709551615ull).writeChar(' ');
    // writeHex uses lower case without padding. writeHex64 pads to 16 upper-case digits, and the
    // nibble, byte and word forms below pad to 1, 2 and 4.
    out.writeHex(0).writeChar(' ').writeHex(0xbeef).writeChar(' ').writeHex64(255).writeChar(' ');
    out.writeHexNibble(0xA).writeChar(' ').writeHexByte(0x5).writeChar(' ').writeHexWord(0xBEEF).writeChar(' ');
    out.writeDouble(0.1).writeChar(' ').writeDouble(-0.0).writeChar(' ').writeDouble(1e21);
    EXPECT_EQ(out.text(),
              "-7 -2147483648 4294967295 -9223372036854775808 01 18446744073709551615 0 beef 00000000000000FF "
              "A 05 BEEF 0.1 0 1e+21");
}

TEST_F(CoreTest, StringsAndAtoms) {
    TextBuilder out(&core());
    out.writeString(latin1("abc")).writeChar('|').writeString(latin1("caf\xE9")).writeChar('|');
    // A null string pointer prints as "(null)", but the null string atom in the list below prints
    // as "null".
    out.writeString(wide(u"\u4E2D")).writeChar('|').writeString(nullptr);
    EXPECT_EQ(out.text(), "abc|caf\xC3\xA9|\xE4\xB8\xAD|(null)");

    testing::FakeObject object;
    object.text = latin1("[object X]");
    Namespace* ns = core().newNamespaceFromString(latin1("http://n"), Namespace::kPublic);
    TextBuilder atoms(&core());
    // String atoms are printed in quotes, unlike writeString. The last atom prints nothing, which
    // leaves two semicolons together at the end of the expected text.
    for (Atom atom : {kNoAtom, kNullStringAtom, str("abc"), VmCore::intToAtom(-3), integerAtom(int64_t{1} << 50),
                      boxed(2.5), kTrueAtom, kFalseAtom, kUndefinedAtom, namespaceAtom(ns), testing::atomOf(object),
                      Atom{8}}) {
        atoms.writeAtom(atom).writeChar(';');
    }
    EXPECT_EQ(atoms.text(), "null;null;\"abc\";-3;1125899906842624;2.5;true;false;undefined;http://n;[object X];;");
    TextBuilder nullObject(&core());
    nullObject.writeObject(nullptr).writeChar(' ').writeNamespaceSet(nullptr).writeChar(' ').writeMethodFilter(nullptr);
    EXPECT_EQ(nullObject.text(), "null null null");
}

TEST_F(CoreTest, FormattedMessages) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%1 cannot extend %2.", "Base cannot extend ."},
        {"100%% sure: %3", "100 sure: "},
        {"%x%1%", "Base"},
        {"no arguments", "no arguments"},
    };
    // A number without an argument prints nothing. So does a percent sign followed by another
    // character, which is dropped with it: "%%" does not print a percent sign, and "%x" vanishes
    // whole. A percent sign at the end is dropped too.
    for (const auto& c : cases) {
        TextBuilder out(&core());
        out.writeFormatted(c.pattern, latin1("Base"));
        EXPECT_EQ(out.text(), c.expected) << c.pattern;
    }
    TextBuilder three(&core());
    three.writeFormatted("%3-%2-%1", latin1("a"), latin1("b"), latin1("c"));
    EXPECT_EQ(three.text(), "c-b-a");
}

TEST_F(CoreTest, StreamsChooseThePrimaryFirst) {
    // With neither stream set, every kind of write is accepted and discarded.
    TextWriter silent(&core());
    silent.writeCString("nothing").writeInt(5).writeString(latin1("at all")).writeFormatted("%1", latin1("x"));
    EXPECT_EQ(silent.primaryStream(), nullptr);

    CapturingStream secondary;
    CapturingStream primary;
    TextWriter writer(&core(), &secondary);
    writer.writeCString("one ");
    // Setting a primary stream also clears the secondary one, so "two" reaches the primary alone.
    writer.setPrimaryStream(&primary);
    EXPECT_EQ(writer.secondaryStream(), nullptr);
    writer.writeCString("two");
    EXPECT_EQ(secondary.captured, "one ");
    EXPECT_EQ(primary.captured, "two");

    CapturingStream console;
    core().setConsoleStream(&console);
    core().console().writeCString("to the console");
    EXPECT_EQ(console.captured, "to the console");
}

TEST_F(CoreTest, BuilderMakesAString) {
    TextBuilder out(&core());
    // An empty builder returns the shared empty string itself, not a new one.
    EXPECT_EQ(out.toString(), core().emptyString());
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        out.writeInt(i).writeChar(',');
        expected += std::to_string(i) + ",";
    }
    out.writeCodePoint(0x4E2D);
    String* made = out.toString();
    // The numbers and commas make 10 * 2 + 90 * 3 + 400 * 4 = 1890 units. The last character is
    // three bytes in the builder but one unit in the string, so the length is 1891, not 1893.
    EXPECT_EQ(made->length(), static_cast<int32_t>(expected.size()) + 1);
    EXPECT_EQ(made->codeUnitAt(made->length() - 1), 0x4E2D);
    EXPECT_EQ(made->codeUnitAt(0), u'0');
}

}  // namespace
}  // namespace vexcore
