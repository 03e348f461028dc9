#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/containers/StringKeyHashTable.h"
#include "base/text/CharsetTable.h"
#include "services/filesystem/FileOperations.h"

namespace lumio {
namespace {

// Sets LC_ALL for the test's life and puts back what was there.
class ScopedLocaleVariable {
public:
    explicit ScopedLocaleVariable(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLocaleVariable() {
        if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> saved_;
};

TEST(SystemCharsetTest, NamesTheSystemCodePageFromTheCharsetTable) {
    const struct {
        const char* locale;
        int32_t codePage;
    } cases[] = {
        {"C.UTF-8", 65001}, {"ja_JP.SJIS", 932}, {"de_DE.ISO-8859-1", 28591}, {"C", 20127},
        // A codeset the table has no name for falls back to Mac Roman, which it has.
        {"xx_XX.NO-SUCH-CODESET", 10000},
    };
    for (const auto& c : cases) {
        const ScopedLocaleVariable locale(c.locale);
        const char* name = systemCharsetName(charsetTable());
        ASSERT_NE(name, nullptr) << c.locale;
        EXPECT_EQ(charsetTable().codePageForName(name), c.codePage) << c.locale << " gave " << name;
    }
}

// The failure behind File.systemCharset's error 2014: a table without a name for the system's code page.
TEST(SystemCharsetTest, TableWithoutTheSystemCodePageNamesNone) {
    const ScopedLocaleVariable locale("C.UTF-8");
    StringKeyHashTable others(3);
    others.insert("shift_jis", 932);
    EXPECT_EQ(systemCharsetName(others), nullptr);
    EXPECT_EQ(systemCharsetName(StringKeyHashTable(3)), nullptr);
}

}  // namespace
}  // namespace lumio
