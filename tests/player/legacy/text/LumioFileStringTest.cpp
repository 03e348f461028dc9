#include "base/text/LumioFileString.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

TEST(LumioFileStringTest, ComponentsAndForms) {
    LumioFileString path("/a/b");
    path.appendComponent("c\xC3\xA9");
    EXPECT_STREQ(path.getUTF8(), "/a/b/c\xC3\xA9");
    EXPECT_EQ(std::u16string(path.getUTF16()), u"/a/b/c\u00E9");
    LumioFileString slashEnded("/x/");
    slashEnded.appendComponent("y");
    EXPECT_STREQ(slashEnded.getUTF8(), "/x/y");
    LumioFileString last;
    EXPECT_TRUE(path.splitParent(&last));
    EXPECT_STREQ(path.getUTF8(), "/a/b");
    EXPECT_EQ(std::u16string(path.getUTF16()), u"/a/b");
    EXPECT_STREQ(last.getUTF8(), "c\xC3\xA9");
    LumioFileString bare("name");
    EXPECT_FALSE(bare.splitParent());
    EXPECT_STREQ(bare.getUTF8(), "name");
    bare.clear();
    EXPECT_TRUE(bare.isEmpty());
    // A malformed byte is one U+FFFD; what follows it is still read.
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"/tmp/caf\xE9/x", u"/tmp/caf\uFFFD/x"},
        {"/a\xE2\x82", u"/a\uFFFD\uFFFD"},
        {"/\xA3/\xC0\xAF", u"/\uFFFD/\uFFFD\uFFFD"},  // a stray continuation byte; an overlong "/"
        {"/\xF0\x9F\x98\x80\xED\xA0\x80", u"/\U0001F600\uFFFD"},  // a pair; an encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(std::u16string(LumioFileString(c.utf8).getUTF16()), c.utf16) << c.utf8;
}

TEST(LumioFileStringTest, AppendComponentAddsOneSeparator) {
    const struct {
        const char* path;
        const char* joined;
    } cases[] = {{"/a", "/a/b"}, {"/a/", "/a/b"}, {"", "/b"}};
    for (const auto& c : cases) {
        LumioFileString path(c.path);
        path.appendComponent("b");
        EXPECT_STREQ(path.getUTF8(), c.joined) << c.path;
        EXPECT_TRUE(path.isUTF8Primary());
    }
    LumioFileString path("/a");
    EXPECT_FALSE(path.ensureTrailingChar('\0'));
    EXPECT_FALSE(path.ensureTrailingChar('\xE9'));
    EXPECT_TRUE(path.ensureTrailingChar('/'));
    EXPECT_FALSE(path.ensureTrailingChar('/'));
    path.prepend(LumioFileString("/root"));
    EXPECT_STREQ(path.getUTF8(), "/root/a/");
}

TEST(LumioFileStringTest, SplitParentAtTheLastSeparator) {
    const struct {
        const char* path;
        bool split;
        const char* parent;
        const char* name;
    } cases[] = {
        {"/a/b", true, "/a", "b"}, {"/a", true, "", "a"}, {"a/", true, "a", ""}, {"name", false, "name", "name"},
    };
    for (const auto& c : cases) {
        LumioFileString path(c.path);
        LumioFileString name("stale");
        EXPECT_EQ(path.splitParent(&name), c.split) << c.path;
        EXPECT_STREQ(path.getUTF8(), c.parent) << c.path;
        EXPECT_STREQ(name.getUTF8(), c.name) << c.path;
    }
    // A path split into itself keeps the parent.
    LumioFileString self("/x/y");
    EXPECT_TRUE(self.splitParent(&self));
    EXPECT_STREQ(self.getUTF8(), "/x");
}

TEST(LumioFileStringTest, FormsAreMadeOnceAndCopied) {
    LumioFileString empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_STREQ(empty.getUTF8(), "");
    empty.clear();  // the shared empty text is not freed
    LumioFileString path("/tmp/caf\xC3\xA9");
    path.setUTF8(path.getUTF8());  // setting a form from itself keeps the text
    EXPECT_STREQ(path.getUTF8(), "/tmp/caf\xC3\xA9");
    const char16_t* units = path.getUTF16();
    EXPECT_EQ(std::u16string(units), u"/tmp/caf\u00E9");
    EXPECT_EQ(path.getUTF16(), units);
    const LumioFileString copy(path);
    EXPECT_EQ(std::u16string(copy.getUTF16()), u"/tmp/caf\u00E9");
    EXPECT_NE(copy.getUTF16(), units);
    EXPECT_TRUE(copy == path);
    LumioFileString assigned;
    assigned = copy;
    const LumioFileString& alias = assigned;
    assigned = alias;
    EXPECT_TRUE(assigned == path);
    // The native form is the system code page text (Mac Roman, 0x8E for e acute).
    EXPECT_STREQ(path.getNative(), "/tmp/caf\x8E");
    path.setUTF16(u"/u\u00FC");
    EXPECT_STREQ(path.getUTF8(), "/u\xC3\xBC");
}

TEST(LumioFileStringTest, NativePrimaryStringsStayNative) {
    const LumioFileString parent("/dir");
    const LumioFileString name("caf\xC3\xA9");
    LumioFileString joined = LumioFileString::concat(parent, name, false);
    EXPECT_FALSE(joined.isUTF8Primary());
    EXPECT_STREQ(joined.getNative(), "/dircaf\x8E");
    EXPECT_STREQ(joined.getUTF8(), "/dircaf\xC3\xA9");  // read back in the system code page
    joined.appendComponent("x");
    EXPECT_FALSE(joined.isUTF8Primary());
    EXPECT_STREQ(joined.getUTF8(), "/dircaf\xC3\xA9/x");
    LumioFileString tail;
    EXPECT_TRUE(joined.splitParent(&tail));
    EXPECT_FALSE(tail.isUTF8Primary());
    EXPECT_STREQ(joined.getNative(), "/dircaf\x8E");
    EXPECT_STREQ(tail.getNative(), "x");
    joined.setPrimary("/n\x8E");
    EXPECT_STREQ(joined.getUTF8(), "/n\xC3\xA9");
    joined.setEmpty();
    EXPECT_TRUE(joined.isUTF8Primary());
    EXPECT_TRUE(joined.isEmpty());
}

}  // namespace
}  // namespace lumio
