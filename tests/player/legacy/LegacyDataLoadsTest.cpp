#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/core/ProcessGlobals.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/text/LumioString16.h"
#include "player/legacy/xml/LegacyXmlDocument.h"
#include "player/legacy/xml/LegacyXmlNatives.h"
#include "player/legacy/LegacyLoadedText.h"
#include "tests/player/legacy/LegacyLoadsFixture.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kXmlClassId = 253;
constexpr uint32_t kDataTransferClassId = 301;

// Answers loaded into LoadVars and XML objects on a real player, from the loopback server.
class LegacyDataLoadsTest : public LegacyServedLoadsFixture {
protected:
    void SetUp() override {
        LegacyServedLoadsFixture::SetUp();
        loadMovie(8);
        remote_ = contextOf("http://site.lan/m.lmv");
    }
    // Writes the file the server answers at /name, its bytes made by python3 from the expression.
    void serve(const std::string& name, const std::string& pythonBytes) {
        const std::string command = "python3 -c \"import sys; open(sys.argv[1], 'wb').write(" + pythonBytes + ")\" " +
                                    (server_.folder() / name).string();
        ASSERT_EQ(std::system(command.c_str()), 0) << pythonBytes;
    }
    // A new object of the class's constructor (LoadVars or XML), held by the holder.
    ScriptObject* newDataObject(LegacyXmlMethod constructor, RCScriptAtom& holder) {
        const ScriptAtom object = construct(kXmlClassId, static_cast<uint32_t>(constructor));
        holder.assign(object);
        return NativeCallRecord::objectOfValue(object);
    }
    // object.load(server + path) from the remote movie's context, then the messages until "onLoad" or
    // "onData" is heard.
    void load(ScriptObject& object, const std::string& path) { loadFrom(object, server_.url() + path, remote_); }
    // object.load(url) from the sender's context, then the messages until "onLoad" or "onData" is heard.
    void loadFrom(ScriptObject& object, const std::string& url, SecurityContext* sender) {
        ScriptAtom self;
        self.makeObject(&object);
        runtime().setCurrentSecurityContext(sender);
        const ScriptAtom started = callNative(kDataTransferClassId, static_cast<uint32_t>(LegacyDataTransferMethod::kLoad),
                                              self, {text(url.c_str())});
        runtime().setCurrentSecurityContext(nullptr);
        EXPECT_TRUE(started.toBoolean(runtime())) << url;
        runUntilHeard({"onLoad", "onData"});
    }

    SecurityContext* remote_ = nullptr;
};

// A LoadVars without an "onData" of its own decodes the text into members, whatever its encoding says,
// counts its bytes and hears "onLoad" (true).
TEST_F(LegacyDataLoadsTest, ALoadVarsAnswerIsDecodedIntoMembers) {
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"plain.txt", "b'a=1&b=hello%20world'"},
        {"utf8mark.txt", "'\\ufeffa=1&b=hello world'.encode('utf-8')"},
        {"utf16le.txt", "'\\ufeffa=1&b=hello world'.encode('utf-16-le')"},
        {"utf16be.txt", "'\\ufeffa=1&b=hello world'.encode('utf-16-be')"},
    };
    for (const auto& row : rows) {
        serve(row.name, row.bytes);
        const auto size = std::filesystem::file_size(server_.folder() / row.name);
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* vars = newDataObject(LegacyXmlMethod::kLoadVarsConstructor, holder);
        ASSERT_NE(vars, nullptr);
        listen(*vars, "onLoad");
        listen(*vars, "onHTTPStatus");
        load(*vars, std::string("/") + row.name);
        EXPECT_EQ(heard(), (std::vector<std::string>{"onHTTPStatus(200)", "onLoad(true)"})) << row.name;
        EXPECT_EQ(member(*vars, "a"), "'1'") << row.name;
        EXPECT_EQ(member(*vars, "b"), "'hello world'") << row.name;
        EXPECT_EQ(member(*vars, "loaded"), "true") << row.name;
        EXPECT_EQ(member(*vars, "_bytesLoaded"), std::to_string(size)) << row.name;
        EXPECT_EQ(member(*vars, "_bytesTotal"), std::to_string(size)) << row.name;
    }
}

// An XML object parses the answer and keeps the parse's status; a malformed text still loads.
TEST_F(LegacyDataLoadsTest, AnXmlAnswerIsParsedWithItsStatus) {
    const struct {
        const char* name;
        std::string bytes;
        int32_t status;
        const char* firstChild;
    } rows[] = {
        {"good.xml", "b'<list><item id=\\x221\\x22>one</item></list>'", 0, "list"},
        // An element left open.
        {"open.xml", "b'<list><item>one</item>'", -9, "list"},
    };
    for (const auto& row : rows) {
        serve(row.name, row.bytes);
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* xml = newDataObject(LegacyXmlMethod::kXMLConstructor, holder);
        ASSERT_NE(xml, nullptr);
        listen(*xml, "onLoad");
        load(*xml, std::string("/") + row.name);
        EXPECT_EQ(heard(), (std::vector<std::string>{"onLoad(true)"})) << row.name;
        EXPECT_EQ(member(*xml, "loaded"), "true") << row.name;
        auto* document = static_cast<LegacyXmlDocument*>(LegacyXmlNode::fromObject(xml));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->getStatus(), row.status) << row.name;
        ASSERT_NE(document->firstChild(), nullptr) << row.name;
        const std::optional<LumioString16> name = document->firstChild()->getNodeName();
        ASSERT_TRUE(name.has_value()) << row.name;
        char* bytes = name->rep().toUTF8();
        EXPECT_STREQ(bytes, row.firstChild) << row.name;
        pelgc::systemFree(bytes);
    }
}

// A missing file: the status, then "onData" with undefined, or, through the default one, "onLoad"
// (false); the members of an earlier load stay, and the object is not marked loaded.
TEST_F(LegacyDataLoadsTest, AMissingAnswerGivesUndefinedDataAndAFailedLoad) {
    for (const bool ownOnData : {true, false}) {
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* vars = newDataObject(LegacyXmlMethod::kLoadVarsConstructor, holder);
        ASSERT_NE(vars, nullptr);
        (void)vars->setStringVariable("kept", "yes");
        listen(*vars, "onLoad");
        listen(*vars, "onHTTPStatus");
        if (ownOnData) listen(*vars, "onData");
        load(*vars, "/missing.txt");
        const std::vector<std::string> expected =
            ownOnData ? std::vector<std::string>{"onHTTPStatus(404)", "onData(undefined)"}
                      : std::vector<std::string>{"onHTTPStatus(404)", "onLoad(false)"};
        EXPECT_EQ(heard(), expected) << ownOnData;
        EXPECT_EQ(member(*vars, "loaded"), "false");
        EXPECT_EQ(member(*vars, "kept"), "'yes'");
    }
}

// A load redirected to a port the URL rules refuse carries its sender's trust: trusted local content
// follows the redirect to the answer there, remote content stops at the redirect's status, as a failed
// load.
TEST_F(LegacyDataLoadsTest, ARedirectToARefusedPortIsFollowedForTrustedContentOnly) {
    const struct {
        const char* sender;
        std::vector<std::string> heard;
    } rows[] = {
        {"file:///trusted/m.lmv", {"onHTTPStatus(200)", "onData('answered on a refused port')"}},
        {"http://site.lan/m.lmv", {"onHTTPStatus(302)", "onData(undefined)"}},
    };
    for (const auto& row : rows) {
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* vars = newDataObject(LegacyXmlMethod::kLoadVarsConstructor, holder);
        ASSERT_NE(vars, nullptr);
        listen(*vars, "onHTTPStatus");
        listen(*vars, "onData");
        loadFrom(*vars, server_.url() + "/to-refused-port", contextOf(row.sender));
        if (!heard().empty() && heard().front() == "onHTTPStatus(404)") {
            GTEST_SKIP() << "every refused port the server tries is taken";
        }
        EXPECT_EQ(heard(), row.heard) << row.sender;
    }
}

// While the administrator's LocalFileReadDisable is on, local content loading a local file into a
// LoadVars fails as a refused load does ("onLoad" false, nothing decoded); with the switch off it loads.
TEST_F(LegacyDataLoadsTest, LocalFileReadDisableRefusesALocalFile) {
    serve("local.txt", "b'a=1'");
    const std::string url = "file://" + (server_.folder() / "local.txt").string();
    SecurityContext* local = contextOf("file:///d/m.lmv");
    ProcessSettings& settings = player_->globals().settings();
    for (const bool disabled : {true, false}) {
        settings.localFileReadDisabled = disabled;
        heard().clear();
        ScopedRCScriptAtom holder;
        ScriptObject* vars = newDataObject(LegacyXmlMethod::kLoadVarsConstructor, holder);
        ASSERT_NE(vars, nullptr);
        listen(*vars, "onLoad");
        loadFrom(*vars, url, local);
        EXPECT_EQ(heard(), std::vector<std::string>{disabled ? "onLoad(false)" : "onLoad(true)"}) << disabled;
        EXPECT_EQ(member(*vars, "a"), disabled ? "undefined" : "'1'") << disabled;
    }
    settings.localFileReadDisabled = false;
}

// Text as data objects hear it: marks decide the encoding from version 6 on; without one the bytes are
// UTF-8, or Windows-1252 with the code-page switch; older content keeps its bytes.
TEST(LegacyLoadedText, DecodesByMarkVersionAndCodePage) {
    const struct {
        std::vector<uint8_t> bytes;
        int32_t version;
        bool useCodePage;
        std::string text;
    } rows[] = {
        {{0xFF, 0xFE, 'h', 0, 0xE9, 0}, 8, true, "h\xC3\xA9"},
        {{0xFE, 0xFF, 0, 'h', 0, 0xE9}, 8, false, "h\xC3\xA9"},
        // An odd byte at the end of UTF-16 text pairs with a zero.
        {{0xFF, 0xFE, 'h', 0, 'i'}, 8, false, "hi"},
        {{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}, 8, true, "h\xC3\xA9"},
        {{'h', 0xC3, 0xA9}, 8, false, "h\xC3\xA9"},
        {{'h', 0xE9, 0x80}, 8, true, "h\xC3\xA9\xE2\x82\xAC"},
        {{'h', 0xE9}, 5, true, "h\xE9"},
        {{}, 8, false, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(decodeLoadedText(row.bytes, row.version, row.useCodePage), row.text)
            << row.bytes.size() << " " << row.version;
    }
}

}  // namespace
}  // namespace lumio::testing
