/*
 * Checks that a text event can carry a native key record, and that the record behaves as a private
 * copy. Script source in kEvents creates the events as package globals, and each test fetches them
 * by name and works on the native objects behind them. A key with distinctive values goes in
 * through setKeyRecord, and a field-by-field comparison checks what comes out, either from the
 * same event or from a script clone. The security context is the one field that must not survive
 * the copy.
 */
#include "api/events/TextEventObject.h"

#include <gtest/gtest.h>

#include "player/core/LumioKey.h"
#include "tests/api/events/EventScriptHost.h"

namespace lumio::testing {
namespace {

using vexcore::ScriptObject;
using vexcore::Toplevel;

class TextEventObjectTest : public EventScriptHost {};

// A key press with every field set, received by some content's security context.
LumioKey typedKey() {
    // The final argument uses both 32-bit halves, so a copy that narrowed it to 32 bits would no
    // longer match.
    LumioKey key('a', true, false, true, false, true, false, (uint64_t{0xfffffff9} << 32) | 1);
    key.cachedKeyCode = 65;
    // Static, so the address stays valid after the return. These tests just compare the pointer
    // with null, so the int behind it is never used as a context.
    static int contentMarker = 0;
    key.securityContext = reinterpret_cast<SecurityContext*>(&contentMarker);
    return key;
}

void expectSameFields(const LumioKey* copy, const LumioKey& key) {
    // ASSERT_NE returns from this helper alone, not from the calling test. It is here to stop the
    // dereferences below when there is no record.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->key, key.key);
    EXPECT_EQ(copy->cachedKeyCode, key.cachedKeyCode);
    const bool copyFlags[] = {copy->isSpecial, copy->flag2, copy->flag3, copy->flag4,
                              copy->flag5, copy->numPad, copy->flag7, copy->flag8};
    const bool keyFlags[] = {key.isSpecial, key.flag2, key.flag3, key.flag4, key.flag5, key.numPad, key.flag7, key.flag8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(copyFlags[i], keyFlags[i]) << "flag " << i;
    EXPECT_EQ(copy->extra, key.extra);
    // The source key has a non-null context, so null here shows that the copy dropped it.
    EXPECT_EQ(copy->securityContext, nullptr);
}

constexpr const char* kEvents =
    "package { public var typed:*, scriptMade:*, data:*, error:*; }\n"
    "import lumio.events.*;\n"
    "typed = new TextEvent('textInput', false, false, 'a');\n"
    "scriptMade = new TextEvent('link');\n"
    "data = new DataEvent('data', false, false, 'x');\n"
    "error = new IOErrorEvent('ioError', false, false, 'failed', 2032);\n";

TEST_F(TextEventObjectTest, TheRecordIsACopyWithoutTheSecurityContext) {
    runWith(kEvents, [&](Toplevel& toplevel, ScriptObject& script) {
        auto* typed = global<vexcore::TextEventObject>(toplevel, script, "typed");
        EXPECT_EQ(typed->keyRecord(), nullptr);
        const LumioKey key = typedKey();
        typed->setKeyRecord(key);
        EXPECT_NE(typed->keyRecord(), &key);
        expectSameFields(typed->keyRecord(), key);
        // Setting it from the record it holds replaces it with an equal copy.
        typed->setKeyRecord(*typed->keyRecord());
        expectSameFields(typed->keyRecord(), key);
    });
}

TEST_F(TextEventObjectTest, ACloneOwnsACopyOfTheRecord) {
    runWith(kEvents, [&](Toplevel& toplevel, ScriptObject& script) {
        auto* typed = global<vexcore::TextEventObject>(toplevel, script, "typed");
        const LumioKey key = typedKey();
        typed->setKeyRecord(key);
        auto* copy = callMethod<vexcore::TextEventObject>(toplevel, *typed, "clone");
        expectSameFields(copy->keyRecord(), key);
        EXPECT_NE(copy->keyRecord(), typed->keyRecord());
        // Replacing the source's record leaves the clone's alone.
        LumioKey other = key;
        other.key = 'z';
        typed->setKeyRecord(other);
        EXPECT_EQ(copy->keyRecord()->key, 'a');
    });
}

TEST_F(TextEventObjectTest, ASourceWithoutARecordChangesNothing) {
    runWith(kEvents, [&](Toplevel& toplevel, ScriptObject& script) {
        auto* typed = global<vexcore::TextEventObject>(toplevel, script, "typed");
        auto* scriptMade = global<vexcore::TextEventObject>(toplevel, script, "scriptMade");
        const LumioKey key = typedKey();
        typed->setKeyRecord(key);
        // Copying from an event without a record keeps the record already held instead of clearing
        // it.
        typed->copyNativeData(*scriptMade);
        expectSameFields(typed->keyRecord(), key);
        EXPECT_EQ(callMethod<vexcore::TextEventObject>(toplevel, *scriptMade, "clone")->keyRecord(), nullptr);
    });
}

// The subclasses share the text event object; only TextEvent's own clone carries the record.
TEST_F(TextEventObjectTest, SubclassClonesDoNotCarryTheRecord) {
    runWith(kEvents, [&](Toplevel& toplevel, ScriptObject& script) {
        for (const char* name : {"data", "error"}) {
            auto* event = global<vexcore::TextEventObject>(toplevel, script, name);
            // The key is a temporary that dies at the end of this statement, so the event has to
            // keep its own copy.
            event->setKeyRecord(typedKey());
            auto* copy = callMethod<vexcore::TextEventObject>(toplevel, *event, "clone");
            EXPECT_EQ(copy->keyRecord(), nullptr) << name;
            EXPECT_NE(event->keyRecord(), nullptr) << name;
        }
    });
}

}  // namespace
}  // namespace lumio::testing
