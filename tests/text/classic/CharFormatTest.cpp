// Character formats: their font names by content version, copies, comparison and the cut links.
#include <gtest/gtest.h>

#include <string>

#include "text/classic/FieldFormats.h"

namespace lumio::classic {
namespace {

// In a new format -1 marks size and ascent as not set, while letter spacing simply starts at 0.
// The face is then set for content version 10, which stores it in name6, and the copy has to carry
// that slot along with the links and flags.
TEST(CharFormatTest, NewFormatsHaveTheDefaultsAndCopiesAreEqual) {
    ECharFormat format;
    EXPECT_EQ(format.color, 0xFF000000u);
    EXPECT_EQ(format.size, -1);
    EXPECT_EQ(format.letterSpacing, 0);
    EXPECT_EQ(format.ascent, -1);
    EXPECT_TRUE(format.font.name.empty() && format.font.name6.empty() && format.target.empty());
    format.setFace("Verdana", 10);
    format.setTarget("_blank");
    format.setURL("http://a.example/", true);
    format.styleFlags = ECharFormat::kBold | ECharFormat::kMetricsCached;
    const ECharFormat copy = format;
    EXPECT_TRUE(copy.equals(format));
    EXPECT_EQ(copy.font.name6, "Verdana");
}

// Each row changes one thing in a copy of the same base and states the answer of both comparisons.
// The target compares without letter case but the URL with it, and equalsIgnoringLinks passes over
// both. Setting the same face for version 5 makes the formats unequal although the name reads the
// same, because it lands in the other name slot.
TEST(CharFormatTest, EqualityRules) {
    struct Case {
        const char* what;
        void (*change)(ECharFormat&);
        bool equal;
        bool equalIgnoringLinks;
    } cases[] = {
        {"the cached-metrics bit", [](ECharFormat& f) { f.styleFlags |= ECharFormat::kMetricsCached; }, true, true},
        {"the target's letter case", [](ECharFormat& f) { f.setTarget("_BLANK"); }, true, true},
        {"the URL's letter case", [](ECharFormat& f) { f.setURL("HTTP://A.EXAMPLE/", true); }, false, true},
        {"the target", [](ECharFormat& f) { f.setTarget("_self"); }, false, true},
        {"the face given by old content", [](ECharFormat& f) { f.setFace("Verdana", 5); }, false, false},
        {"the colour", [](ECharFormat& f) { f.color = 0xFF000001; }, false, false},
        {"the letter spacing", [](ECharFormat& f) { f.letterSpacing = 20; }, false, false},
        {"the bold bit", [](ECharFormat& f) { f.styleFlags |= ECharFormat::kBold; }, false, false},
        {"the size", [](ECharFormat& f) { f.size = -260; }, false, false},
    };
    for (const Case& c : cases) {
        ECharFormat base;
        base.setFace("Verdana", 10);
        base.setTarget("_blank");
        base.setURL("http://a.example/", true);
        base.size = -240;
        ECharFormat changed = base;
        c.change(changed);
        EXPECT_EQ(changed.equals(base), c.equal) << c.what;
        EXPECT_EQ(changed.equalsIgnoringLinks(base), c.equalIgnoringLinks) << c.what;
        // Equal formats must hash alike, so "_BLANK" and "_blank" need one hash. Unequal formats
        // may collide, so nothing is asked of them.
        if (c.equal) {
            EXPECT_EQ(changed.hash(), base.hash()) << c.what;
        }
    }
}

TEST(CharFormatTest, NamesTargetsAndLinksAreCutAndClearTheMetrics) {
    ECharFormat format;
    format.ascent = 100;
    format.halfHeight = 50;
    format.styleFlags = ECharFormat::kMetricsCached;
    // Setting the target also returns the ascent to -1, its value in a new format, and clears the
    // cached bit, so old metrics are not taken for current ones.
    format.setTarget(std::string(40, 't'));
    EXPECT_EQ(format.target.size(), 31u);
    EXPECT_EQ(format.ascent, -1);
    EXPECT_EQ(format.styleFlags & ECharFormat::kMetricsCached, 0u);

    const std::string url(200, 'u');
    // The flag decides the cut: with false the 200 characters become 128, with true all 200 stay.
    format.setURL(url, false);
    EXPECT_EQ(format.url.size(), 128u);
    format.setURL(url, true);
    EXPECT_EQ(format.url.size(), 200u);
    // Characters are counted, not bytes: 130 two-byte characters keep 128 of them.
    std::string accented;
    for (int i = 0; i < 130; ++i) accented += "\xC3\xA9";
    format.setURL(accented, false);
    EXPECT_EQ(format.url, accented.substr(0, 256));

    // A face name keeps 127 bytes in its version's slot; a UTF-8 name is not cut inside a character.
    EFont font;
    // 126 bytes and a two-byte character make 128, one over the limit. Cutting at 127 would leave
    // half a character, so the whole character goes and 126 bytes remain.
    font.setName(std::string(126, 'n') + "\xC3\xA9", 6);
    EXPECT_EQ(font.name6, std::string(126, 'n'));
    EXPECT_TRUE(font.name.empty());
    // Setting a name for one version empties the other slot, so nameFor(6) gives an empty string
    // here.
    font.setName(std::string(200, 'o'), 5);
    EXPECT_EQ(font.name, std::string(127, 'o'));
    EXPECT_TRUE(font.name6.empty());
    EXPECT_EQ(font.nameFor(5), font.name);
    EXPECT_EQ(font.nameFor(6), font.name6);
}

}  // namespace
}  // namespace lumio::classic
