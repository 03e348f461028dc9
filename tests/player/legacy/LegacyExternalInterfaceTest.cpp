#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "player/legacy/natives/LegacyExternalInterface.h"
#include "tests/player/legacy/LegacyNativeCallFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio::testing {
namespace {

// The number each context stands in for.
std::map<const SecurityContext*, uintptr_t>& contextNumbers() {
    // Built on first use and kept for the whole process, so numbers registered by one test are
    // still there for the next.
    static std::map<const SecurityContext*, uintptr_t> numbers;
    return numbers;
}

// The tests compare a fresh context(0x5000) with a pointer recorded earlier, so they count on one
// number giving one pointer. Asking again then just writes the same number to the same entry.
SecurityContext* context(uintptr_t number) {
    SecurityContext* made = standInContext(number);
    contextNumbers()[made] = number;
    return made;
}

// A player whose container answers calls of the second kind, that lets contexts script the container
// by a set, and whose contexts may script those of the same thousand.
class ContainerRuntime final : public StageLegacyRuntime {
public:
    using StageLegacyRuntime::StageLegacyRuntime;

    // While scriptingRefused is null, every caller but a null one gets through. Setting it to a
    // context refuses that one alone.
    bool mayScriptContainer(const SecurityContext* caller) override { return caller != scriptingRefused; }
    bool canAccessContext(const SecurityContext& caller, const SecurityContext& target) override {
        // Integer division drops the low twelve bits: 0x1000 and 0x1800 both give 1 and may script
        // each other, while 0x5000 gives 5 and may not. A context that was never registered would
        // be entered as 0.
        return contextNumbers()[&caller] / 0x1000 == contextNumbers()[&target] / 0x1000;
    }
    bool callExternalContainer(int32_t kind, const std::string& text, std::string* answer) override {
        // Recorded before the kind is looked at, so calls the container does not answer are in the
        // list too.
        calls.push_back(std::to_string(kind) + ":" + text);
        // The answer is left untouched here; the false return is what the native turns into null.
        if (kind != 1) return false;
        *answer = "<string>" + text + "</string>";
        return true;
    }

    void reportSecurityViolation(int32_t messageId, const char*, const SecurityContext* caller,
                                 const SecurityContext* owner) override {
        violations.push_back({messageId, caller, owner});
    }

    const SecurityContext* scriptingRefused = nullptr;
    struct Violation {
        int32_t messageId;
        const SecurityContext* caller;
        const SecurityContext* owner;
    };
    std::vector<Violation> violations;
    std::vector<std::string> calls;
};

class LegacyExternalInterfaceTest : public LegacyNativeCallFixture {
protected:
    void SetUp() override {
        LegacyNativeCallFixture::SetUp();
        // The new runtime takes its player from the old one, so the base SetUp has to run first.
        // The argument is evaluated before the assignment lets go of the old runtime.
        runtime_ = std::make_unique<ContainerRuntime>(runtime_->player());
        services_->timelineEnds = &stageRuntime();
        stageRuntime().stage = stage_;
        // Calls run as 0x1000 until a test switches the context.
        runtime().setCurrentSecurityContext(context(0x1000));
    }

    // The cast holds because SetUp always stores a ContainerRuntime in runtime_.
    ContainerRuntime& container() { return static_cast<ContainerRuntime&>(*runtime_); }
    ScriptAtom call(LegacyExternalMethod method, const std::vector<ScriptAtom>& args) {
        return callNative(kExternalInterfaceClass, static_cast<int32_t>(method), ScriptAtom::undefined(), args);
    }
    // The result of a text method as "null" or its text in brackets.
    std::string textResult(LegacyExternalMethod method, const std::vector<ScriptAtom>& args) {
        // The brackets keep an empty string, "[]", apart from a null result, "null".
        const ScriptAtom result = call(method, args);
        if (result.isNull()) return "null";
        return "[" + textOf(result) + "]";
    }
};

TEST_F(LegacyExternalInterfaceTest, TextConversions) {
    struct Case {
        LegacyExternalMethod method;
        const char* input;
        const char* expected;
    };
    using M = LegacyExternalMethod;
    // Expected texts carry the brackets of textResult. In the first quoting row the input is two
    // characters, a backslash and a quote, and each gains a backslash, which makes four. An
    // apostrophe stays as it is.
    const Case cases[] = {
        {M::kEscapeXml, "a<b>&\"c'", "[a&lt;b&gt;&amp;&quot;c&apos;]"},
        {M::kEscapeXml, "plain", "[plain]"},
        // Only the five entities come back; an escaped entity keeps its inner text.
        {M::kUnescapeXml, "&lt;&gt;&amp;&quot;&apos;", "[<>&\"']"},
        {M::kUnescapeXml, "&amp;lt;", "[&lt;]"},
        {M::kUnescapeXml, "&nbsp; &#65; & &am", "[&nbsp; &#65; & &am]"},
        {M::kUnescapeXml, "&lt", "[&lt]"},
        {M::kQuoteScriptString, "\\\"", "[\\\\\\\"]"},
        {M::kQuoteScriptString, "a\nb\rc'd", "[a\\nb\\rc'd]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textResult(c.method, {text(c.input)}), c.expected) << c.input;
    }
    // Escaping and its inverse round-trip any text of the five characters.
    const std::string mixed = "<<&&>>\"'&amp;x";
    // The text already holds "&amp;", which escapes to "&amp;amp;". An inverse that scanned its
    // own output again would shrink it to "&" and fail here.
    EXPECT_EQ(unescapeExternalXml(escapeExternalXml(mixed)), mixed);
}

TEST_F(LegacyExternalInterfaceTest, EmptyTextsAreNullUpToVersion8) {
    for (const auto method : {LegacyExternalMethod::kEscapeXml, LegacyExternalMethod::kUnescapeXml,
                              LegacyExternalMethod::kQuoteScriptString}) {
        // Set on every pass, because the body leaves the version at 9.
        runtime().version = 8;
        EXPECT_EQ(textResult(method, {text("")}), "null");
        EXPECT_EQ(textResult(method, {}), "null") << "no argument works on the empty text";
        runtime().version = 9;
        EXPECT_EQ(textResult(method, {text("")}), "[]");
    }
    // An object argument is taken by its text.
    EXPECT_EQ(textResult(LegacyExternalMethod::kEscapeXml, {objectValue(newObject())}), "[[type Object]]");
}

TEST_F(LegacyExternalInterfaceTest, CallbacksRegisterByNameAndContext) {
    ScriptObject* first = newObject();
    ScriptObject* second = newObject();
    using M = LegacyExternalMethod;
    EXPECT_EQ(call(M::kAddCallback, {text("go"), objectValue(first)}), ScriptAtom::boolean(true));
    EXPECT_EQ(runtime().externalCallbacks().find("go"), first);
    // A context of the same owner replaces it; one of another owner may not.
    runtime().setCurrentSecurityContext(context(0x1800));
    // 0x1800 / 0x1000 is 1, the same as for 0x1000, so the replacement is allowed.
    EXPECT_EQ(call(M::kAddCallback, {text("go"), objectValue(second)}), ScriptAtom::boolean(true));
    EXPECT_EQ(runtime().externalCallbacks().find("go"), second);
    runtime().setCurrentSecurityContext(context(0x5000));
    EXPECT_EQ(call(M::kAddCallback, {text("go"), objectValue(first)}), ScriptAtom::boolean(false));
    EXPECT_EQ(runtime().externalCallbacks().find("go"), second);
    ASSERT_EQ(container().violations.size(), 1u);
    EXPECT_EQ(container().violations[0].messageId, 2059);
    EXPECT_EQ(container().violations[0].caller, context(0x5000));
    // The owner reported is 0x1800 and not 0x1000: replacing a callback also hands it to the
    // replacing context.
    EXPECT_EQ(container().violations[0].owner, context(0x1800));
    // Refused forms: no function, an empty or non-text name, a third argument, no container access.
    const std::vector<std::vector<ScriptAtom>> refused = {
        {text("f"), LegacyNativeCallFixture::number(3)},
        {text(""), objectValue(first)},
        {LegacyNativeCallFixture::number(7), objectValue(first)},
        {text("f"), objectValue(first), LegacyNativeCallFixture::number(1)},
        {text("f")},
    };
    // These run as 0x5000 under a name nobody owns, so the shape of the arguments is what refuses
    // them.
    for (const auto& args : refused) EXPECT_EQ(call(M::kAddCallback, args), ScriptAtom::boolean(false));
    container().scriptingRefused = context(0x5000);
    // The arguments are a well-formed pair now, which leaves the container's refusal as the only
    // reason for false. The lookup after it also shows that none of the refused forms left an
    // entry behind.
    EXPECT_EQ(call(M::kAddCallback, {text("f"), objectValue(first)}), ScriptAtom::boolean(false));
    EXPECT_EQ(runtime().externalCallbacks().find("f"), nullptr);
}

TEST_F(LegacyExternalInterfaceTest, ContainerCallsAnswerNullWithoutAnAnswer) {
    using M = LegacyExternalMethod;
    EXPECT_TRUE(call(M::kCallContainer, {text("<invoke/>")}).isNull());
    EXPECT_EQ(textResult(M::kCallContainerScript, {text("f()")}), "[<string>f()</string>]");
    // Both attempts are listed in order, the unanswered kind 0 included.
    EXPECT_EQ(container().calls, (std::vector<std::string>{"0:<invoke/>", "1:f()"}));
    EXPECT_EQ(call(M::kAvailable, {}), ScriptAtom::boolean(false));
    EXPECT_EQ(call(M::kNetworkingQuery, {}), ScriptAtom::boolean(false));
    EXPECT_TRUE(call(M::kObjectId, {}).isNull());
    // Read before the call, so that the true after it can only come from kInitialize, whose own
    // result is just undefined.
    EXPECT_FALSE(runtime().externalCallbacks().initialized);
    EXPECT_TRUE(call(M::kInitialize, {}).isUndefined());
    EXPECT_TRUE(runtime().externalCallbacks().initialized);
}

}  // namespace
}  // namespace lumio::testing
