/*
 * Drives a LegacyLoad by calling its completion callback directly with the verdict, so no real
 * check or transfer decides the outcome. A refusal is judged by which handlers of the target ran
 * and with what argument, an approval by what the runtime recorded as processed. Both paths must
 * leave the load without a target, and the load object itself outlives its completion, so each
 * test deletes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/legacy/LegacyLoad.h"
#include "player/legacy/ScriptObjectKind.h"
#include "tests/player/legacy/LegacyCallFixture.h"

namespace lumio::testing {
namespace {

class LegacyLoadTest : public LegacyCallFixture {
protected:
    // A target of the kind whose "onData" and "onStatus" record what they hear.
    ScriptObject* target(ScriptObjectKind kind) {
        ScriptObject* object = newObject();
        object->setKind(static_cast<uint8_t>(kind));
        for (const char* handler : {"onData", "onStatus"}) {
            // Captured by copy, because the handler runs long after this loop's locals are gone.
            const std::string label = handler;
            (void)object->setVariable(name(handler), objectValue(native([this, label](NativeCallRecord& call) {
                                          heard.push_back(label + "(" + shownArgument(call.arg(0)) + ")");
                                      })),
                                      0);
        }
        return object;
    }
    std::string shownArgument(ScriptAtom value) {
        if (value.isUndefined()) return "undefined";
        if (value.kind() != ScriptAtom::Kind::kObject) return "?";
        ScriptVariable* code = value.objectValue()->findSlotExact(name("code"));
        ScriptVariable* level = value.objectValue()->findSlotExact(name("level"));
        // Both slots must exist before either is read; an object lacking one shows as "object".
        if (code == nullptr || level == nullptr) return "object";
        char* codeText = code->value.toCString();
        char* levelText = level->value.toCString();
        std::string text = std::string(levelText) + " " + codeText;
        // toCString hands over a buffer that the caller frees; the text has already copied both.
        pelgc::systemFree(codeText);
        pelgc::systemFree(levelText);
        return text;
    }

    std::vector<std::string> heard;
};

TEST_F(LegacyLoadTest, ARefusedLoadTellsItsTargetByKind) {
    struct Case {
        ScriptObjectKind kind;
        int32_t requesterVersion;
        std::vector<std::string> expected;
    };
    // A refused kConnection load is silent for version 6 but reports from version 7: level "error"
    // and its code are joined by shownArgument into "onStatus(error
    // NetConnection.Call.Prohibited)".
    const Case cases[] = {
        {ScriptObjectKind::kXML, 6, {"onData(undefined)"}},
        {ScriptObjectKind::kLoadVars, 8, {"onData(undefined)"}},
        {ScriptObjectKind::kConnection, 6, {}},
        {ScriptObjectKind::kConnection, 7, {"onStatus(error NetConnection.Call.Prohibited)"}},
        {ScriptObjectKind::kObject, 9, {}},
    };
    for (const Case& c : cases) {
        // The fixture lives through all cases, so calls left from one would fail the next
        // comparison.
        heard.clear();
        auto* load = new LegacyLoad(runtime(), *target(c.kind), nullptr, "http://elsewhere.example/data.txt", 0,
                                    c.requesterVersion);
        load->completion()(false);
        EXPECT_EQ(heard, c.expected) << static_cast<int>(c.kind) << " v" << c.requesterVersion;
        EXPECT_EQ(load->target(), nullptr) << "the request let go of its target";
        // Handler calls must leave no values behind on the script stack.
        EXPECT_EQ(stack().top(), 0u);
        delete load;
    }
}

TEST_F(LegacyLoadTest, AnAllowedLoadStartsInsideTheRequestsContext) {
    auto* requester = standInContext(0x3000);
    // Taken before the completion runs, to show afterwards that any switch to the requester's
    // context was undone.
    SecurityContext* running = runtime().currentSecurityContext();
    auto* load = new LegacyLoad(runtime(), *target(ScriptObjectKind::kXML), requester, "data.xml", 0, 8);
    load->completion()(true);
    ASSERT_EQ(runtime().loadsProcessed.size(), 1u);
    EXPECT_EQ(runtime().loadsProcessed[0].first, "data.xml");
    EXPECT_EQ(runtime().loadsProcessed[0].second, requester);
    EXPECT_EQ(runtime().currentSecurityContext(), running);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(load->target(), nullptr);
    delete load;
}

}  // namespace
}  // namespace lumio::testing
