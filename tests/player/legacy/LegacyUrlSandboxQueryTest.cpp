/*
 * Calls native class 15, method 0, on an object that can broadcast, and watches both ends of the
 * query: the checks that pile up in loading() and the calls a listener records in heard. A query
 * with a URL on an object that has a security context leaves one pending check, and running its
 * completion later broadcasts the answer with the URL. The tests therefore query first and then
 * run the completions themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/legacy/natives/LegacyObjectNatives.h"
#include "tests/player/legacy/LegacyLoadingFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio::testing {
namespace {

constexpr uint32_t kSandboxQueryClass = 15;
constexpr uint32_t kObjectNativeClass = 101;

class LegacyUrlSandboxQueryTest : public LegacyLoadingFixture {
protected:
    // A broadcaster of a context (the objects' broadcast method as its "broadcastMessage") whose one
    // listener records both answers.
    ScriptObject* asker() {
        ScriptObject* object = newObject();
        ScriptAtom broadcast;
        EXPECT_TRUE(runtime().makeNativeFunction(
            kObjectNativeClass, static_cast<uint32_t>(LegacyObjectMethod::kBroadcastMessage), false, &broadcast));
        (void)object->setAtomVariable("broadcastMessage", broadcast, 0);
        // Without a context of its own the object's queries would add no checks, as the last test
        // shows with a bare object.
        object->setBaseSecurityContext(standInContext(0x2000));
        ScriptObject* listener = newObject();
        (void)listener->setAtomVariable("onResolveSuccess", objectValue(recorder("onResolveSuccess")), 0);
        (void)listener->setAtomVariable("onResolveFailure", objectValue(recorder("onResolveFailure")), 0);
        (void)object->setAtomVariable("_listeners", objectValue(newArray({objectValue(listener)})), 0);
        return object;
    }
};

TEST_F(LegacyUrlSandboxQueryTest, TheDecisionIsBroadcastWithTheUrl) {
    ScriptObject* object = asker();
    SecurityContext* running = runtime().currentSecurityContext();
    for (const char* url : {"http://a.example/x", "http://b.example/y"}) {
        EXPECT_TRUE(callNative(kSandboxQueryClass, 0, objectValue(object), {text(url)}).isUndefined());
    }
    ASSERT_EQ(loading().checks.size(), 2u);
    EXPECT_EQ(loading().checks[0].url, "http://a.example/x");
    EXPECT_TRUE(heard.empty()) << "nothing is heard before the decision";
    // The completions run in the opposite order to the queries, so each check has to carry its own
    // URL; one URL remembered per object would be reported twice.
    loading().checks[1].completion(false);
    loading().checks[0].completion(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"onResolveFailure(http://b.example/y)",
                                               "onResolveSuccess(http://a.example/x)"}));
    EXPECT_EQ(runtime().currentSecurityContext(), running) << "the asker's context is left again";
}

TEST_F(LegacyUrlSandboxQueryTest, QueriesWithoutAUrlOrAContextAreNotAsked) {
    // The four calls each lack one thing: a context, an argument, a string argument (the word 8 is
    // the integer 1) and an object as target.
    ScriptObject* contextless = newObject();
    (void)callNative(kSandboxQueryClass, 0, objectValue(contextless), {text("http://a.example/")});
    (void)callNative(kSandboxQueryClass, 0, objectValue(asker()), {});
    (void)callNative(kSandboxQueryClass, 0, objectValue(asker()), {ScriptAtom(8)});
    (void)callNative(kSandboxQueryClass, 0, text("primitive"), {text("http://a.example/")});
    EXPECT_TRUE(loading().checks.empty());
}

}  // namespace
}  // namespace lumio::testing
