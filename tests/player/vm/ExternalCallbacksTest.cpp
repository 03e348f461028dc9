// The functions content offers its container by name: a name is replaced only by content that may
// script the content that registered it, in its record's place, records are newest first, a
// closure stays alive while any record, standing or retired, holds it, although nothing else may
// reference it, and the container's call answers the closure's result as text (XML as its markup).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/ExternalCallbacks.h"
#include "player/vm/PinnedObjects.h"
#include "api/external/ScriptExternalCallback.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::testing {
namespace {

class ExternalCallbacksTest : public PlayerVmFixture {};

std::vector<std::string> namesAndOwners(const ExternalCallbacks& callbacks) {
    std::vector<std::string> listed;
    for (const auto& record : callbacks.records()) {
        listed.push_back(record->name + " " + record->owner->urlResolution().url.c_str());
    }
    return listed;
}

TEST_F(ExternalCallbacksTest, ANameIsReplacedOnlyByContentThatMayScriptItsOwner) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  SecurityContextTable& table = core.securityContextTable();
                  const SecurityContext& application = core.securityContext();
                  const SecurityContext* site = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true,
                                                                    SecurityContextTable::kUseNetwork);
                  const SecurityContext* other = table.contextForURL(UrlResolution("http://other.lan/m.lmv"), 9,
                                                                     true, SecurityContextTable::kUseNetwork);
                  ASSERT_NE(site, nullptr);
                  ASSERT_NE(other, nullptr);
                  ExternalCallbacks callbacks;
                  const struct {
                      const SecurityContext* caller;
                      const char* name;
                      const SecurityContext* refusedBy;
                  } steps[] = {
                      {&application, "ping", nullptr},
                      {site, "ping", &application},  // remote content may not script the application's
                      {site, "pong", nullptr},
                      {site, "pong", nullptr},        // its own record
                      {other, "pong", site},          // another site's
                      {&application, "pong", nullptr},  // the application's content may script any
                      {site, "pong", &application},
                      {&application, "ping", nullptr},  // an older name keeps its place
                  };
                  for (const auto& step : steps) {
                      SCOPED_TRACE(std::string(step.name) + " from " + step.caller->urlResolution().url.c_str());
                      EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), *step.caller, step.name, nullptr, true), step.refusedBy);
                  }
                  EXPECT_EQ(namesAndOwners(callbacks), (std::vector<std::string>{"pong app:/", "ping app:/"}));
                  EXPECT_EQ(callbacks.retiredCount(), 3u);
              }),
              "");
}

TEST_F(ExternalCallbacksTest, AClosureLivesWhileAnyRecordHoldsIt) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  const SecurityContext& application = core.securityContext();
                  vexcore::ScriptObject* closure = core.engineToplevel()->newArray(nullptr, 0);
                  vexcore::ScriptObject* kept = core.engineToplevel()->newArray(nullptr, 0);
                  pelgc::GCWeakRef* refs[] = {core.gc()->getWeakRef(closure), core.gc()->getWeakRef(kept)};
                  pelgc::GCRoot refsRoot(core.gc(), refs, sizeof(refs));
                  ExternalCallbacks callbacks;
                  // Another owner's pin of the same closure ends without ending the records' hold.
                  core.pinnedObjects().pin(closure);
                  EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "a", closure, false), nullptr);
                  EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "b", closure, false), nullptr);
                  EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "c", kept, false), nullptr);
                  core.pinnedObjects().unpin(closure);
                  // A reap without the stack scan frees whatever only the stack holds.
                  core.gc()->reap(false);
                  EXPECT_FALSE(refs[0]->isNull());
                  EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "a", nullptr, true), nullptr);
                  EXPECT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "b", nullptr, true), nullptr);
                  core.gc()->reap(false);
                  EXPECT_FALSE(refs[0]->isNull()) << "retired records hold it: the container may be inside its call";
                  callbacks.removeMovieCallbacks(nullptr, true);
                  core.gc()->reap(false);
                  EXPECT_TRUE(refs[0]->isNull());
                  EXPECT_FALSE(refs[1]->isNull());
                  EXPECT_EQ(namesAndOwners(callbacks), (std::vector<std::string>{"c app:/"}));
              }),
              "");
}

TEST_F(ExternalCallbacksTest, TheContainersCallRunsTheClosureWithItsRequest) {
    EXPECT_EQ(withCore([](PlayerVmCore& core) {
                  const SecurityContext& application = core.securityContext();
                  // The String class called as a function answers its first argument's text, the XML
                  // class the XML value its markup makes.
                  vexcore::ScriptObject* echo = core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::String);
                  vexcore::ScriptObject* xml = core.engineToplevel()->builtinClass(vexcore::BuiltinClassId::XML);
                  ExternalCallbacks callbacks;
                  ASSERT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "echo", echo, false), nullptr);
                  ASSERT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "xml", xml, false), nullptr);
                  ASSERT_EQ(ScriptExternalCallback::add(callbacks, core.gc(), application, "none", nullptr, true), nullptr);
                  const struct {
                      const char* name;
                      std::string request;
                      std::optional<std::string> answer;
                  } rows[] = {
                      {"echo", "<invoke name=\"echo\"/>", "<invoke name=\"echo\"/>"},
                      {"echo", "caf\xC3\xA9", "caf\xC3\xA9"},
                      {"echo", "bad \xFF byte", std::nullopt},  // not UTF-8: no script runs
                      {"none", "<invoke/>", std::nullopt},       // made without a closure
                      // An XML result answers its markup, not its text content.
                      {"xml", "<a>hi</a>", "<a>hi</a>"},
                      {"missing", "<invoke/>", std::nullopt},    // no record of the name
                  };
                  for (const auto& row : rows) {
                      SCOPED_TRACE(row.request);
                      EXPECT_EQ(callbacks.invoke(row.name, row.request), row.answer);
                  }
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
