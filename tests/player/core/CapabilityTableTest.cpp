#include "player/core/CapabilityTable.h"

#include <gtest/gtest.h>

namespace lumio {
namespace {

// Each reader answers its empty result for a key that is missing or holds another kind of value, and a
// later write of a key replaces the earlier one.
TEST(CapabilityTableTest, ReadersTakeOnlyTheirKind) {
    CapabilityTable table;
    table.set("flag", true);
    table.set("number", 72.0);
    table.set("number", 132.0);
    table.set("text", std::string("color"));
    table.set("list", std::vector<std::string>{"fr-CA", "en"});
    for (const char* key : {"flag", "number", "text", "list", "missing"}) {
        EXPECT_EQ(table.boolean(key), std::string_view(key) == "flag") << key;
        EXPECT_EQ(table.number(key), std::string_view(key) == "number" ? 132 : 0) << key;
        EXPECT_EQ(table.text(key) != nullptr, std::string_view(key) == "text") << key;
        EXPECT_EQ(table.textList(key) != nullptr, std::string_view(key) == "list") << key;
    }
    EXPECT_EQ(*table.text("text"), "color");
    EXPECT_EQ(table.textList("list")->size(), 2U);
}

// The version escapes blanks and commas, the platform part only blanks; switches missing from the
// table read as false and the density is written whole.
TEST(CapabilityTableTest, ServerStringEscapesVersionAndPlatformPart) {
    CapabilityTable table;
    table.set("hasAudio", true);
    table.set("hasTLS", true);
    table.set("version", std::string("IOS 33,1,1,86"));
    table.set("playerType", std::string("Desktop"));
    table.set("maxLevelIDC", std::string("5.1"));
    table.set("screenDPI", 264.9);
    EXPECT_EQ(table.serverString("&M=Qorvane iOS&OS=iPhone OS 14.0 iPad8,1"),
              "A=t&SA=f&SV=f&EV=f&MP3=f&AE=f&VE=f&ACC=f&PR=f&SP=f&SB=f&DEB=f&V=IOS%2033%2C1%2C1%2C86"
              "&M=Qorvane%20iOS&OS=iPhone%20OS%2014.0%20iPad8,1&PT=Desktop&AVD=f&LFD=f&WD=f&TLS=t&ML=5.1&DP=264");
}

}  // namespace
}  // namespace lumio
