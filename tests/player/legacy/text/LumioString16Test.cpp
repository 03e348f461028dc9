#include "player/legacy/text/LumioString16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gc/GCWeakRef.h"
#include "platform/gc/SystemAlloc.h"
#include "base/text/LumioFileString.h"
#include "player/legacy/text/UTF16Builder.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio {
namespace {

struct String16TestFree {
    void operator()(void* block) const { pelgc::systemFree(block); }
};
using String16OwnedText = std::unique_ptr<char, String16TestFree>;

std::u16string textOf(const LumioString16& string) { return string.getBuffer(); }

// A name table of the test: one interned representation per text.
class TestInterner final : public StringInterner {
public:
    StringRep16* internString16(StringRep16* text) override {
        auto [entry, added] = names_.emplace(std::u16string(text->getBuffer()), text);
        ++calls;
        return entry->second;
    }
    int calls = 0;

private:
    std::map<std::u16string, StringRep16*> names_;
};

// Strings live through collections: every allocation runs collection work, and every final mark is
// checked for reachable objects left unmarked.
class LumioString16Test : public testing::PlayerFixture {
protected:
    pelgc::GCConfig config() const override {
        pelgc::GCConfig settings;
        settings.stress = true;
        settings.verifyMarking = true;
        return settings;
    }
    bool collectsOnItsOwn() const override { return true; }

    void SetUp() override {
        PlayerFixture::SetUp();
        player_ = &makePlayer();
    }

    LumioString16 text(const char* utf8, int32_t version = 6) { return LumioString16(player_, utf8, version); }

    CorePlayer* player_ = nullptr;
};

TEST_F(LumioString16Test, EmptyStringsShareOneRepresentation) {
    const LumioString16 empty(player_);
    EXPECT_EQ(&LumioString16(player_, "", 6).rep(), &empty.rep());
    EXPECT_EQ(&LumioString16(player_, static_cast<const char*>(nullptr), 6).rep(), &empty.rep());
    EXPECT_EQ(&LumioString16(player_, u"", 6).rep(), &empty.rep());
    EXPECT_EQ(&LumioString16(player_, static_cast<const vexcore::String*>(nullptr)).rep(), &empty.rep());
    EXPECT_EQ(&empty.toLowerCase().rep(), &empty.rep());
    EXPECT_EQ(empty.rep().toCString(), nullptr);
    EXPECT_EQ(empty.getBuffer()[0], 0);
}

TEST_F(LumioString16Test, MadeFromTextOfEachKind) {
    // Decoding on the stack (below 256 bytes) and on the heap.
    for (const size_t repeat : {50, 150}) {
        std::string utf8;
        std::u16string expected;
        for (size_t i = 0; i < repeat; ++i) {
            utf8 += "\xC3\xA9";
            expected += u'\u00E9';
        }
        const LumioString16 string = text(utf8.c_str());
        EXPECT_EQ(textOf(string), expected) << utf8.size() << " bytes";
        EXPECT_FALSE(string.rep().legacyCodePage());
        String16OwnedText back(string.rep().toCString());
        EXPECT_EQ(std::string(back.get()), utf8);
    }
    // Text that ends inside a sequence loses the sequence, not a character.
    EXPECT_EQ(textOf(text("ab\xE2\x82")), u"ab");
    // Older content keeps its bytes as code-page units, and gives them back as bytes.
    const LumioString16 older = text("caf\xE9", 5);
    EXPECT_TRUE(older.rep().legacyCodePage());
    EXPECT_EQ(textOf(older), u"caf\u00E9");
    String16OwnedText bytes(older.rep().toCString());
    EXPECT_STREQ(bytes.get(), "caf\xE9");
    String16OwnedText utf8(older.rep().toUTF8());
    EXPECT_STREQ(utf8.get(), "caf\xC3\xA9");
    // 16-bit text, zero-terminated or counted (the smaller count wins).
    EXPECT_EQ(textOf(LumioString16(player_, u"abcdef", 3, 6)), u"abc");
    EXPECT_EQ(textOf(LumioString16(player_, u"ab\0cd", 5, 6)), u"ab");
    EXPECT_TRUE(LumioString16(player_, u"x", 5).rep().legacyCodePage());
}

TEST_F(LumioString16Test, MadeFromVmStrings) {
    const auto owned = std::make_unique<vexcore::testing::TestCore>(&gc());
    vexcore::testing::TestCore& core = *owned;
    EXPECT_EQ(textOf(LumioString16(player_, core.newStringUTF16(u"x\u00E9\u20AC"))), u"x\u00E9\u20AC");
    EXPECT_EQ(textOf(LumioString16(player_, core.newStringLatin1("caf\xE9"))), u"caf\u00E9");
    EXPECT_FALSE(LumioString16(player_, core.newStringLatin1("x")).rep().legacyCodePage());
    EXPECT_EQ(&LumioString16(player_, core.newStringLatin1("")).rep(), &LumioString16(player_).rep());
    LumioFileString path(core.newStringUTF16(u"/p\u00E9"));
    EXPECT_STREQ(path.getUTF8(), "/p\xC3\xA9");
    path.setVMString(core.newStringLatin1(""));
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(LumioString16Test, CharCodeAtByKind) {
    const LumioString16 newer = text("ab");
    const LumioString16 older = text("ab", 5);
    EXPECT_EQ(newer.charCodeAt(1), 'b');
    EXPECT_TRUE(std::isnan(newer.charCodeAt(-1)));
    EXPECT_TRUE(std::isnan(older.charCodeAt(-1)));
    EXPECT_TRUE(std::isnan(newer.charCodeAt(2)));
    EXPECT_EQ(older.charCodeAt(2), 0.0);
}

TEST_F(LumioString16Test, ConcatenationIsLazyAndKeepsItsParts) {
    LumioString16 joined = text("ab");
    joined += text("cd");
    const LumioString16 middle = joined;
    joined += text("ef");
    EXPECT_FALSE(joined.rep().isFlat());
    EXPECT_EQ(joined.length(), 6u);
    // A collection between the appends and the read keeps every part of the chain.
    player_->heap().collect();
    EXPECT_EQ(textOf(joined), u"abcdef");
    EXPECT_TRUE(joined.rep().isFlat());
    EXPECT_EQ(textOf(middle), u"abcd");
    // Appending the empty string changes nothing; appending to it takes the other side.
    const StringRep16* before = &joined.rep();
    joined += LumioString16(player_);
    EXPECT_EQ(&joined.rep(), before);
    LumioString16 empty(player_);
    empty += middle;
    EXPECT_EQ(&empty.rep(), &middle.rep());
}

// "ab" + "cd" made in a frame of its own: only the joined handle and weak references to its left part
// and to a string nobody keeps outlive the frame.
[[gnu::noinline]] LumioString16 joinedInOwnFrame(CorePlayer* player, pelgc::GCWeakRef** left, pelgc::GCWeakRef** dropped) {
    LumioString16 joined(player, "ab", 6);
    *left = player->heap().getWeakRef(&joined.rep());
    joined += LumioString16(player, "cd", 6);
    *dropped = player->heap().getWeakRef(&LumioString16(player, "gone", 6).rep());
    return joined;
}

// Overwrites the stack below the caller, where the helper's frames left their pointers.
[[gnu::noinline]] void clobberStackBelow() {
    volatile char scratch[16384];
    for (char& byte : const_cast<char(&)[16384]>(scratch)) byte = 0;
}

TEST_F(LumioString16Test, PendingPartsAreTracedNotJustStacked) {
    pelgc::GCWeakRef* left = nullptr;
    pelgc::GCWeakRef* dropped = nullptr;
    const LumioString16 joined = joinedInOwnFrame(player_, &left, &dropped);
    clobberStackBelow();
    player_->heap().collect();
    EXPECT_EQ(dropped->get(), nullptr);  // what nothing holds goes
    EXPECT_NE(left->get(), nullptr);     // the left part lives through the pending concatenation
    EXPECT_EQ(textOf(joined), u"abcd");
}

// Sets one environment variable for the life of the guard.
class String16ScopedEnv {
public:
    String16ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr) old_ = old;
        setenv(name, value, 1);
    }
    ~String16ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(LumioString16Test, JoinedTextsOfBothKindsKeepTheirCharacters) {
    // Older content's bytes read as UTF-8 when the system uses it.
    const String16ScopedEnv locale("LC_ALL", "C.UTF-8");
    const struct {
        const char* left;
        int32_t leftVersion;
        const char* right;
        int32_t rightVersion;
        std::u16string joined;
        bool legacy;
    } cases[] = {
        {"ab", 5, "\xE2\x82\xAC", 6, u"ab\u20AC", false},        // the ASCII part takes the other's kind
        {"\xE2\x82\xAC", 6, "ab", 5, u"\u20ACab", false},
        {"ab", 6, "caf\xE9", 5, u"abcaf\u00E9", true},
        {"caf\xE9", 5, "ab", 6, u"caf\u00E9ab", true},
        {"\xC3\xA9", 5, "\xE2\x82\xAC", 6, u"\u00E9\u20AC", false},  // the code-page part is read
        {"\xE2\x82\xAC", 6, "\xC3\xA9", 5, u"\u20AC\u00E9", false},
    };
    for (const auto& c : cases) {
        LumioString16 joined = text(c.left, c.leftVersion);
        joined += text(c.right, c.rightVersion);
        EXPECT_EQ(textOf(joined), c.joined) << c.left << " + " << c.right;
        EXPECT_EQ(joined.rep().legacyCodePage(), c.legacy) << c.left << " + " << c.right;
    }
    LumioString16 euro = text("ab", 5);
    euro += text("\xE2\x82\xAC");
    EXPECT_TRUE(euro.equals(text("ab\xE2\x82\xAC")));
    String16OwnedText bytes(euro.rep().toCString());
    EXPECT_STREQ(bytes.get(), "ab\xE2\x82\xAC");
}

TEST_F(LumioString16Test, ComparisonAcrossVersions) {
    EXPECT_TRUE(text("abc", 5).equals(text("abc", 6)));
    EXPECT_FALSE(text("caf\xE9", 5).equals(text("caf\xC3\xA9", 6)));  // the same unit 0xE9 of two kinds
    EXPECT_EQ(LumioString16(player_).compare(text("x")), 1);
    EXPECT_EQ(text("x").compare(LumioString16(player_)), -1);
    EXPECT_EQ(text("abc").compare(text("abd")), -1);
    EXPECT_EQ(text("abc").rep().compare(nullptr), 3);
    StringRep16& flat = text("ab\xC3\xA9").rep();
    EXPECT_EQ(flat.compareChars(flat.getBuffer(), false), 0);
    EXPECT_EQ(flat.compareChars(u"ab\u00E9", false), 0);
    EXPECT_EQ(flat.compareChars(u"ab\u00E9", true), 1);
    EXPECT_EQ(flat.compareChars(u"", false), -1);
    EXPECT_EQ(flat.compareChars(nullptr, false), -1);
    EXPECT_EQ(LumioString16(player_).rep().compareChars(u"a", false), 1);
}

TEST_F(LumioString16Test, SubstringsAndRegions) {
    const LumioString16 abc = text("abc");
    EXPECT_EQ(textOf(abc.substring(1, -1)), u"bc");
    EXPECT_EQ(textOf(abc.substring(0, 2)), u"ab");
    for (const auto& [start, end] : {std::pair{2, 2}, {3, -1}, {-1, 2}, {1, 9}, {2, 1}}) {
        EXPECT_EQ(&abc.substring(start, end).rep(), &LumioString16(player_).rep()) << start << " " << end;
    }
    EXPECT_TRUE(abc.regionEquals(0, 2, text("ab")));
    EXPECT_TRUE(text("abc", 5).regionEquals(0, 2, text("ab")));
    EXPECT_FALSE(abc.regionEquals(0, 2, text("abc")));
    EXPECT_FALSE(abc.regionEquals(1, 3, text("bd")));
    EXPECT_TRUE(abc.regionEquals(3, -1, LumioString16(player_)));
    EXPECT_FALSE(abc.regionEquals(3, -1, text("c")));
    EXPECT_FALSE(abc.regionEquals(1, 5, text("bcde")));
}

TEST_F(LumioString16Test, SearchesAndPrefixes) {
    EXPECT_EQ(text("a:b").indexOfChar(u':', 0), 1);
    EXPECT_EQ(text("ab:").indexOfChar(u':', 0), -1);
    EXPECT_EQ(text("a:b:c").indexOfChar(u':', 2), 1);
    EXPECT_EQ(text("abc").indexOfChar(u':', 9), -1);
    EXPECT_EQ(text("a:b").indexOfChar(u'a', 0xFFFFFFFF), -1);  // a start whose successor wraps to 0
    const struct {
        const char* text;
        bool agrees;
    } cases[] = {{"xmlns:a", true}, {"xmlns", true}, {"xml", true}, {"xmlnt", false}};
    for (const auto& c : cases) EXPECT_EQ(text(c.text).prefixAgrees("xmlns"), c.agrees) << c.text;
    EXPECT_FALSE(text("\xC3\xA9").prefixAgrees("\xE9"));  // a byte of 128 or more never matches
}

TEST_F(LumioString16Test, CaseMappingAndLowerTwins) {
    EXPECT_EQ(textOf(text("Stra\xC3\x9F" "E \xC3\x89t\xC3\xA9").toUpperCase()), u"STRA\u00DFE \u00C9T\u00C9");
    EXPECT_EQ(textOf(text("MiXeD \xC3\x89T\xC3\x89").toLowerCase()), u"mixed \u00E9t\u00E9");
    EXPECT_TRUE(text("ABC", 5).toLowerCase().rep().legacyCodePage());
    // Code-page units of older content change only where they are ASCII letters: 0xE9, 0xFF and 0xC0
    // are characters of the system code page, not Latin-1.
    const struct {
        const char* bytes;
        bool upper;
        const char* mapped;
    } codePageCases[] = {{"ab\xE9\xFF", true, "AB\xE9\xFF"}, {"X\xC0\xDE", false, "x\xC0\xDE"}};
    for (const auto& c : codePageCases) {
        const LumioString16 source = text(c.bytes, 5);
        String16OwnedText bytes((c.upper ? source.toUpperCase() : source.toLowerCase()).rep().toCString());
        EXPECT_STREQ(bytes.get(), c.mapped) << c.bytes;
    }

    TestInterner interner;
    StringRep16& lower = text("plain_name").rep();
    lower.computeLowerTwin(interner);
    EXPECT_EQ(lower.lowerTwin(), &lower);
    EXPECT_EQ(interner.calls, 0);
    // Text that lower-casing leaves alone is its own twin, whatever its characters.
    for (const auto& [bytes, version] : {std::pair{"\xC3\xA9", 6}, {"\xE6\x97\xA5\xE6\x9C\xAC", 6}, {"\xC0", 5}}) {
        StringRep16& same = text(bytes, version).rep();
        same.computeLowerTwin(interner);
        EXPECT_EQ(same.lowerTwin(), &same) << bytes;
    }
    EXPECT_EQ(interner.calls, 0);
    StringRep16& accented = text("\xC3\x89").rep();
    accented.computeLowerTwin(interner);
    EXPECT_EQ(std::u16string(accented.lowerTwin()->getBuffer()), u"\u00E9");
    StringRep16& mixed = text("Name").rep();
    mixed.computeLowerTwin(interner);
    ASSERT_NE(mixed.lowerTwin(), nullptr);
    EXPECT_EQ(std::u16string(mixed.lowerTwin()->getBuffer()), u"name");
    EXPECT_EQ(mixed.lowerTwin()->lowerTwin(), mixed.lowerTwin());
    StringRep16& other = text("NAME").rep();
    other.computeLowerTwin(interner);
    EXPECT_EQ(other.lowerTwin(), mixed.lowerTwin());  // one interned twin per lower-case text
    EXPECT_EQ(mixed.cachedInteger(), nullptr);
    mixed.setCachedInteger(42);
    ASSERT_NE(mixed.cachedInteger(), nullptr);
    EXPECT_EQ(*mixed.cachedInteger(), 42);
}

TEST_F(LumioString16Test, BuilderGrowsAndAppends) {
    UTF16Builder builder(1);
    for (char16_t c : std::u16string(u"abc")) builder.push(c);
    builder.append(u"de", 2);
    LumioString16 joined = text("fg");
    joined += text("h");
    builder.append(joined);
    EXPECT_EQ(std::u16string(builder.units(), builder.count()), u"abcdefgh");
    EXPECT_GT(builder.capacity(), builder.count());
    builder.reserve(64);
    EXPECT_EQ(std::u16string(builder.units(), builder.count()), u"abcdefgh");
}

}  // namespace
}  // namespace lumio
