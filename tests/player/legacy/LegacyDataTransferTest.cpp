/*
 * Runs the native load, send, sendAndLoad and decode methods on script objects and checks the
 * requests they leave in the fixture's loading double. A call either queues a request at once,
 * parks it as a check whose completion the test invokes, or answers false and leaves both lists
 * empty. Decode takes no part in that path: it writes variables straight onto the object. The body
 * text lives on the runtime rather than on the object, so an object has to be prepared before the
 * call that sends it. Both lists grow across calls, so loops that index element 0 clear them
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyDataTransfer.h"
#include "tests/player/legacy/LegacyLoadingFixture.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kDataTransferClass = 301;
// The enum values are held as int32_t so that tests can loop over several methods in one braced
// list and pass each to call().
constexpr int32_t kLoad = static_cast<int32_t>(LegacyDataTransferMethod::kLoad);
constexpr int32_t kSend = static_cast<int32_t>(LegacyDataTransferMethod::kSend);
constexpr int32_t kSendAndLoad = static_cast<int32_t>(LegacyDataTransferMethod::kSendAndLoad);
constexpr int32_t kDecode = static_cast<int32_t>(LegacyDataTransferMethod::kDecode);

class LegacyDataTransferTest : public LegacyLoadingFixture {
protected:
    // A LoadVars object whose text (its "toString", as the test runtime answers) is the body.
    ScriptObject* loadVars(const char* body = "a=1&b=2") {
        ScriptObject* object = newObject();
        object->setKind(static_cast<uint8_t>(ScriptObjectKind::kLoadVars));
        // This result belongs to the runtime, so the latest loadVars() call decides the body for
        // every object. Two objects with different bodies can't be prepared side by side.
        runtime().methodResult = text(body);
        return object;
    }
    ScriptAtom call(int32_t method, ScriptObject* self, const std::vector<ScriptAtom>& args) {
        return callNative(kDataTransferClass, method, objectValue(self), args);
    }
    ScriptAtom member(ScriptObject& object, const char* slotName) {
        // An absent slot and a slot holding undefined read the same here. A test that must prove
        // absence asks findSlotExact itself.
        ScriptVariable* slot = object.findSlotExact(name(slotName));
        return slot != nullptr ? ScriptAtom(slot->value.unwrapped()) : ScriptAtom::undefined();
    }
    std::string bodyOf(const LegacyPendingRequest& request) {
        // The body is compared as raw bytes, which lets a row expect text that is not valid UTF-8.
        return std::string(request.request.postData.begin(), request.request.postData.end());
    }
};

TEST_F(LegacyDataTransferTest, ALoadTargetsItsObjectAndResetsItsProgress) {
    // The three members start with the values of a finished load (true, 40, 40), so that the reset
    // to false, 0 and undefined can be seen.
    ScriptObject* vars = loadVars();
    (void)vars->setAtomVariable("loaded", ScriptAtom::boolean(true), 0);
    (void)vars->setAtomVariable("_bytesLoaded", ScriptAtom(40), 0);
    (void)vars->setAtomVariable("_bytesTotal", ScriptAtom(40), 0);
    EXPECT_TRUE(call(kLoad, vars, {text("data.txt")}).toBoolean(runtime()));
    // A fatal assertion, because the next line indexes the queue and would read past its end if
    // nothing had been queued.
    ASSERT_EQ(loading().queued.size(), 1u);
    const LegacyPendingRequest& pending = *loading().queued[0];
    EXPECT_EQ(pending.request.url, "data.txt");
    EXPECT_EQ(pending.request.flags, 0xc0);
    EXPECT_TRUE(pending.request.window.empty());
    // The object does have body text, "a=1&b=2", but a plain load sends none of it.
    EXPECT_TRUE(pending.request.postData.empty());
    EXPECT_EQ(pending.target(), vars);
    EXPECT_EQ(pending.request.securityContext, runtime().currentSecurityContext());
    // The kind is checked before the value because undefined also converts to false, so a lost
    // member would pass the second check alone.
    EXPECT_EQ(member(*vars, "loaded").kind(), ScriptAtom::Kind::kBoolean);
    EXPECT_FALSE(member(*vars, "loaded").toBoolean(runtime()));
    EXPECT_EQ(numberOf(member(*vars, "_bytesLoaded")), 0);
    EXPECT_TRUE(member(*vars, "_bytesTotal").isUndefined());
    // Hidden and permanent.
    EXPECT_FALSE(vars->deleteVariable(name("loaded")));
}

TEST_F(LegacyDataTransferTest, SendsChooseTheirMethodAndWindow) {
    struct Case {
        std::vector<ScriptAtom> extra;  // after the URL: window, method
        std::string url;
        int32_t flags;
        std::string window;
        std::string body;
    };
    // With "get", in either case, the body moves into the URL: "page.cgi" and "a=1&b=2" give
    // "page.cgi?a=1&b=2" and an empty post body. Anything else posts, including a missing method
    // and the near miss "gets". The flags end in 1 for the first group and in 2 for the second,
    // and 0x40 is added in the rows whose window is empty, whether it was null, undefined or left
    // out.
    const Case cases[] = {
        {{ScriptAtom::null(), text("get")}, "page.cgi?a=1&b=2", 0x41, "", ""},
        {{text("_blank"), text("GET")}, "page.cgi?a=1&b=2", 0x01, "_blank", ""},
        {{}, "page.cgi", 0x42, "", "a=1&b=2"},
        {{ScriptAtom::undefined(), text("post")}, "page.cgi", 0x42, "", "a=1&b=2"},
        {{text("frame"), text("gets")}, "page.cgi", 0x02, "frame", "a=1&b=2"},
    };
    for (const Case& c : cases) {
        loading().queued.clear();
        std::vector<ScriptAtom> args = {text("page.cgi")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_TRUE(call(kSend, loadVars(), args).toBoolean(runtime())) << c.url;
        ASSERT_EQ(loading().queued.size(), 1u);
        const LegacyPendingRequest& pending = *loading().queued[0];
        EXPECT_EQ(pending.request.url, c.url);
        EXPECT_EQ(pending.request.flags, c.flags) << c.window;
        EXPECT_EQ(pending.request.window, c.window);
        EXPECT_EQ(bodyOf(pending), c.body);
        EXPECT_EQ(pending.target(), nullptr) << "a send loads nothing back";
    }
    // The checks are not cleared in the loop, so this covers every row: a send without custom
    // headers is queued directly.
    EXPECT_TRUE(loading().checks.empty());
}

TEST_F(LegacyDataTransferTest, TheCodePageSwitchSendsTheBodyInTheSystemCodePage) {
    struct Case {
        int32_t version;
        bool useCodePage;
        std::string body;
    };
    // "caf\u00e9 \u20ac" in UTF-8, and in Windows-1252 (python3: "caf\u00e9 \u20ac".encode("cp1252")).
    const Case cases[] = {
        {10, false, "caf\xC3\xA9 \xE2\x82\xAC"},
        {10, true, "caf\xE9 \x80"},
        {6, true, "caf\xE9 \x80"},
        {5, true, "caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        loading().queued.clear();
        // Version and switch are set before the call because the body is encoded while the request
        // is being built.
        runtime().version = c.version;
        runtime().player().useCodePage = c.useCodePage;
        EXPECT_TRUE(call(kSend, loadVars("caf\xC3\xA9 \xE2\x82\xAC"), {text("page.cgi")}).toBoolean(runtime()));
        ASSERT_EQ(loading().queued.size(), 1u);
        EXPECT_EQ(bodyOf(*loading().queued[0]), c.body) << c.version << " " << c.useCodePage;
    }
    runtime().player().useCodePage = false;
}

TEST_F(LegacyDataTransferTest, SendAndLoadNeedsAnObjectTarget) {
    ScriptObject* vars = loadVars();
    // A string does not count as a target, even though it could name one, and neither does a
    // missing argument. Both calls are refused before anything is queued.
    EXPECT_FALSE(call(kSendAndLoad, vars, {text("page.cgi"), text("target")}).toBoolean(runtime()));
    EXPECT_FALSE(call(kSendAndLoad, vars, {text("page.cgi")}).toBoolean(runtime()));
    EXPECT_TRUE(loading().queued.empty());
    ScriptObject* answer = newObject();
    EXPECT_TRUE(call(kSendAndLoad, vars, {text("page.cgi"), objectValue(answer)}).toBoolean(runtime()));
    ASSERT_EQ(loading().queued.size(), 1u);
    // This is the 0xc0 of a plain load together with the 0x02 of a posted send.
    EXPECT_EQ(loading().queued[0]->request.flags, 0xc2);
    EXPECT_EQ(loading().queued[0]->target(), answer);
    EXPECT_EQ(bodyOf(*loading().queued[0]), "a=1&b=2");
    EXPECT_FALSE(member(*answer, "loaded").toBoolean(runtime()));
    // Asked of the slot directly, since member() would answer undefined for an absent slot too.
    EXPECT_EQ(vars->findSlotExact(name("loaded")), nullptr) << "the sender gets no progress";
}

TEST_F(LegacyDataTransferTest, ScriptCallUrlsAndMissingArgumentsAnswerFalse) {
    // The scheme is matched without regard to case, after leading spaces or a tab, and even with
    // nothing following the colon.
    for (const char* url : {"asfunction:go", "  AsFunction:go,1", "ASFUNCTION:", "\tasfunction:go"}) {
        for (int32_t method : {kLoad, kSend, kSendAndLoad}) {
            // The object argument gives sendAndLoad a valid target, so its false can only come
            // from the URL.
            const ScriptAtom result = call(method, loadVars(), {text(url), objectValue(newObject())});
            EXPECT_EQ(result.kind(), ScriptAtom::Kind::kBoolean) << url << " " << method;
            EXPECT_FALSE(result.toBoolean(runtime())) << url << " " << method;
        }
    }
    // Decode answers false here only because it has no argument; given a text it answers
    // undefined.
    for (int32_t method : {kLoad, kSend, kSendAndLoad, kDecode}) {
        const ScriptAtom result = call(method, loadVars(), {});
        EXPECT_EQ(result.kind(), ScriptAtom::Kind::kBoolean) << method;
        EXPECT_FALSE(result.toBoolean(runtime())) << method;
    }
    EXPECT_TRUE(loading().queued.empty());
    // A space inside the scheme is no script call.
    EXPECT_TRUE(call(kLoad, loadVars(), {text("as function:go")}).toBoolean(runtime()));
}

TEST_F(LegacyDataTransferTest, SendsIntoLevelsNeedTheRootMovie) {
    // With the root movie closed to scripts, both level windows are refused, while "_blank" still
    // goes through below.
    loading().rootScriptable = false;
    for (const char* window : {"_level0", "_level1"}) {
        EXPECT_FALSE(call(kSend, loadVars(), {text("movie.lmv"), text(window)}).toBoolean(runtime())) << window;
    }
    EXPECT_TRUE(loading().queued.empty());
    EXPECT_TRUE(call(kSend, loadVars(), {text("page.cgi"), text("_blank")}).toBoolean(runtime()));
    EXPECT_EQ(loading().queued.size(), 1u);
}

TEST_F(LegacyDataTransferTest, AHeaderListReadsABoundedNumberOfElements) {
    ScriptObject* vars = loadVars();
    ScriptObject* headers = newObject();
    (void)headers->setAtomVariable("length", text("2147483647"), 0);
    (void)vars->setAtomVariable("_customHeaders", objectValue(headers), 0);
    EXPECT_TRUE(call(kSend, vars, {text("http://host/post")}).toBoolean(runtime()));
    ASSERT_EQ(loading().queued.size(), 1u);
    // The array claims 2147483647 elements but holds none, so the call must stop early to finish
    // at all. The elements it does read add no header, which leaves just the default content type
    // and a request that needs no check.
    EXPECT_EQ(loading().queued[0]->request.headers, "Content-Type: application/x-www-form-urlencoded\n");
}

TEST_F(LegacyDataTransferTest, HeadersPassTheBuilderAndWaitForTheSandbox) {
    ScriptObject* vars = loadVars();
    (void)vars->setAtomVariable("contentType", text("text/xml"), 0);
    // The list is flat, each name followed by its value. Of the four pairs only X-Test survives;
    // Referer, Bad:Name and Sec-Token are dropped without failing the call.
    ScriptObject* headers = newArray({text("X-Test"), text("1"), text("Referer"), text("http://elsewhere/"),
                                      text("Bad:Name"), text("2"), text("Sec-Token"), text("3")});
    (void)vars->setAtomVariable("_customHeaders", objectValue(headers), 0);
    ScriptObject* answer = newObject();
    (void)answer->setAtomVariable("onData", objectValue(recorder("onData")), 0);
    // The user action the send is made in is kept for the rules read when it is queued.
    runtime().player().userInitiated = true;
    EXPECT_TRUE(call(kSendAndLoad, vars, {text("http://host/post"), objectValue(answer)}).toBoolean(runtime()));
    // Turned off before the completion runs, so the fromUserAction seen later must have been
    // captured during the call.
    runtime().player().userInitiated = false;
    EXPECT_TRUE(loading().queued.empty()) << "the request waits for its check";
    ASSERT_EQ(loading().checks.size(), 1u);
    EXPECT_EQ(loading().checks[0].url, "http://host/post");
    // The content type is not among the names to be checked, although it is part of the header
    // text sent later.
    EXPECT_EQ(loading().checks[0].headerNames, std::vector<std::string>{"X-Test"});

    // Allowed: the request goes on with its header text; refused: the target hears onData(undefined).
    loading().checks[0].completion(true);
    ASSERT_EQ(loading().queued.size(), 1u);
    EXPECT_EQ(loading().queued[0]->request.headers, "Content-Type: text/xml\nX-Test: 1\n");
    EXPECT_EQ(loading().queued[0]->target(), answer);
    EXPECT_TRUE(loading().queued[0]->request.fromUserAction);
    EXPECT_TRUE(heard.empty());

    EXPECT_TRUE(call(kSendAndLoad, vars, {text("http://host/post"), objectValue(answer)}).toBoolean(runtime()));
    // The first check is still in the list, so the second request is found at index 1.
    ASSERT_EQ(loading().checks.size(), 2u);
    loading().checks[1].completion(false);
    // The one entry is the request allowed earlier; the refused one never reaches the queue.
    EXPECT_EQ(loading().queued.size(), 1u);
    EXPECT_EQ(heard, std::vector<std::string>{"onData(undefined)"});
}

TEST_F(LegacyDataTransferTest, OnlyAProvenFormBodySkipsTheSandbox) {
    struct Case {
        const char* contentType;
        const char* body;
        bool checked;
        // The content type comes in the header list, not the object's contentType.
        bool inHeaderList = false;
    };
    // A multipart body passes unchecked when it splits into parts at the declared boundary and no
    // part names a file. A body without parts, a type without a boundary and a part with a
    // filename each lead to a check. The last row repeats the filename case with the type in the
    // header list, and the outcome is the same.
    const Case cases[] = {
        {nullptr, "a=1", false},
        {"application/x-www-form-urlencoded", "a=1", false},
        {"multipart/form-data; boundary=XX", "--XX\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--XX--\r\n",
         false},
        {"multipart/form-data; boundary=XX", "no parts at all", true},
        {"multipart/form-data", "--XX\r\n\r\n1\r\n--XX--\r\n", true},
        {"multipart/form-data; boundary=XX",
         "--XX\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\n\r\n1\r\n--XX--\r\n", true},
        {"multipart/form-data; boundary=XX",
         "--XX\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\n\r\n1\r\n--XX--\r\n", true, true},
    };
    for (const Case& c : cases) {
        loading().queued.clear();
        loading().checks.clear();
        ScriptObject* vars = loadVars(c.body);
        if (c.inHeaderList) {
            (void)vars->setAtomVariable("_customHeaders", objectValue(newArray({text("Content-Type"), text(c.contentType)})), 0);
        } else if (c.contentType != nullptr) {
            (void)vars->setAtomVariable("contentType", text(c.contentType), 0);
        }
        EXPECT_TRUE(call(kSend, vars, {text("http://host/up")}).toBoolean(runtime()));
        // Each row ends in exactly one of the two lists, so a request is never both waiting and
        // queued.
        EXPECT_EQ(loading().checks.size(), c.checked ? 1u : 0u) << c.body;
        EXPECT_EQ(loading().queued.size(), c.checked ? 0u : 1u) << c.body;
        if (c.checked) {
            // The name list is empty even when Content-Type came through the header list: here the
            // body causes the check, not a header name.
            EXPECT_EQ(loading().checks[0].headerNames, std::vector<std::string>{});
        } else {
            EXPECT_EQ(loading().queued[0]->request.headers,
                      std::string("Content-Type: ") +
                          (c.contentType != nullptr ? c.contentType : "application/x-www-form-urlencoded") + "\n");
        }
    }
}

TEST_F(LegacyDataTransferTest, DecodeSetsVariablesAsTheQueryParserReadsThem) {
    // Rows from python3's urllib.parse.parse_qsl(text, keep_blank_values=True); a repeated name keeps its
    // last value, as properties do.
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> variables;
    };
    // Pairs are split before escapes are decoded, so %26 in "h%C3%A9llo+w%26rld" becomes an
    // ampersand inside the value instead of starting a new variable. A plus sign becomes a space,
    // and "flag" without an equals sign gets an empty string.
    const Case cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"name=h%C3%A9llo+w%26rld&empty=&flag", {{"name", "h\xC3\xA9llo w&rld"}, {"empty", ""}, {"flag", ""}}},
        {"x=%41%42&x=second", {{"x", "second"}}},
        {"sp=a%20b+c&pct=100%25", {{"sp", "a b c"}, {"pct", "100%"}}},
    };
    for (const Case& c : cases) {
        for (const bool plain : {true, false}) {
            // Plain objects and LoadVars objects must decode alike, so every row runs on both.
            ScriptObject* target = plain ? newObject() : loadVars();
            EXPECT_TRUE(call(kDecode, target, {text(c.text)}).isUndefined());
            for (const auto& [variable, value] : c.variables) {
                EXPECT_EQ(textOf(member(*target, variable.c_str())), value) << c.text << " " << variable;
            }
            // The count shows that no extra slot was made: "x=%41%42&x=second" leaves a single x.
            EXPECT_EQ(target->slotCount(), c.variables.size()) << c.text;
        }
    }
    // Objects of other classes are left alone.
    ScriptObject* xml = newObject();
    xml->setKind(static_cast<uint8_t>(ScriptObjectKind::kXML));
    // The answer is undefined whether or not anything was decoded, so only the slot count below
    // shows that the object was skipped.
    EXPECT_TRUE(call(kDecode, xml, {text("a=1")}).isUndefined());
    EXPECT_EQ(xml->slotCount(), 0u);
    EXPECT_TRUE(loading().queued.empty());
}

}  // namespace
}  // namespace lumio::testing
