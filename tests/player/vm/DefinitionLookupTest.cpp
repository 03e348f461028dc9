/*
 * Checks how names are resolved to definitions and how each movie is given the toplevel, domain
 * and code context its lookups run in. The first tests split qualified names and look them up in
 * the engine's own domain; the later ones start from a movie, whose URL decides its security
 * context and with it the toplevel and content domain it shares. The tests then follow that link
 * through refusal, failed setup, a domain named by the load, and unloading. Script errors are
 * turned into text and compared like results. Most of the checks depend on order, since the first
 * request for a movie settles what later ones see.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/security/SecurityContext.h"
#include "net/security/SecurityContextTable.h"
#include "net/url/UrlResolution.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/ScriptPlayer.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "api/system/ApplicationDomainObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerTimelineScripts.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/ScriptEnv.h"

namespace lumio::testing {
namespace {

using ::testing::UnorderedElementsAre;

// Adds to the VM fixture what the lookups need: script results and script errors as comparable
// text, and a host for real movies.
class DefinitionLookupTest : public PlayerVmFixture {
protected:
    // Gives the call's text, or the description of the script exception it threw, so one table of
    // expected strings can cover both successes and errors.
    static std::string outcome(PlayerVmCore& core, const std::function<std::string()>& call) {
        std::string out;
        (void)vexcore::catchScriptException(
            core, [&] { out = call(); }, [&](vexcore::ScriptException* e) { out = describe(core, e); });
        return out;
    }
    static std::string shown(PlayerVmCore& core, vexcore::Atom value) { return text(core.atomToString(value)); }

    // Stand-ins for two movies where the lookups only need their identities.
    ScriptPlayer* movie(int32_t which = 0) { return reinterpret_cast<ScriptPlayer*>(&movieTags_[which]); }

    // Every ScriptPlayer here is built on this host. As a member it outlives them, since they are
    // locals of the test bodies.
    RecordingMovieHost movieHost_;

private:
    // Only the two distinct addresses matter. No ScriptPlayer lies there, so a pointer made from
    // them must not be dereferenced.
    char movieTags_[2] = {};
};

TEST_F(DefinitionLookupTest, QualifiedNamesSplitAtTheirLastSeparator) {
    // The checks run inside a lambda, so a failed ASSERT leaves only the lambda, not the test
    // function.
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  // The uri and local columns are the expected halves. The first two rows must
                  // give the same pair whichever separator is used, and a name without a separator
                  // gets the empty uri, not a null namespace.
                  const struct {
                      const char* name;
                      const char* uri;
                      const char* local;
                  } cases[] = {
                      {"lumio.display::Sprite", "lumio.display", "Sprite"},
                      {"lumio.display.Sprite", "lumio.display", "Sprite"},
                      // "::" is looked for before '.'.
                      {"a.b::c.d", "a.b", "c.d"},
                      {"Plain", "", "Plain"},
                      {"", "", ""},
                  };
                  for (const auto& c : cases) {
                      vexcore::Multiname name;
                      PlayerToplevel::multinameFromQualifiedName(core, core.newStringLatin1(c.name), name);
                      ASSERT_NE(name.singleNamespace(), nullptr) << c.name;
                      EXPECT_EQ(text(name.singleNamespace()->uri()), c.uri) << c.name;
                      EXPECT_EQ(name.singleNamespace()->kind(), vexcore::Namespace::kPublic) << c.name;
                      EXPECT_EQ(text(name.name()), c.local) << c.name;
                      EXPECT_TRUE(name.isQualified() && !name.isAttribute()) << c.name;
                  }
              }),
              "");
}

TEST_F(DefinitionLookupTest, DefinitionsAndVectorTypesAreFoundInADomain) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerToplevel& top = *core.engineToplevel();
                  vexcore::DomainEnv* engine = top.domainEnv();
                  // Takes the environment as a parameter and passes a null name on as a null
                  // string, so that both kinds of missing argument can be tried with the same
                  // helper.
                  auto lookUp = [&](const char* name, vexcore::DomainEnv* env) {
                      return outcome(core, [&] {
                          return shown(core, top.getDefinitionByNameIn(env, name != nullptr ? core.newStringLatin1(name) : nullptr));
                      });
                  };
                  // The expected texts also show how the name was understood: "no.such.Thing"
                  // comes back as "no.such::Thing", already split into namespace and local name,
                  // and a dotted type argument is printed with "::" in the class name.
                  const struct {
                      const char* name;
                      const char* expected;
                  } cases[] = {
                      {"lumio.geom.Point", "[class Point]"},
                      {"lumio.geom::Point", "[class Point]"},
                      {"Vector.<String>", "[class Vector.<String>]"},
                      // A nested vector type resolves recursively.
                      {"Vector.<Vector.<int>>", "[class Vector.<__LS3__.vec::Vector.<int>>]"},
                      {"Vector.<lumio.geom.Point>", "[class Vector.<lumio.geom::Point>]"},
                      // Too short for a type argument: a plain name (split at its '.'), which nothing defines.
                      {"Vector.<>", "ReferenceError: Error #1065: Variable Vector::<> is not defined."},
                      {"no.such.Thing", "ReferenceError: Error #1065: Variable no.such::Thing is not defined."},
                      {nullptr, "ArgumentError: Error #1507: Argument name cannot be null."},
                  };
                  for (const auto& c : cases) EXPECT_EQ(lookUp(c.name, engine), c.expected) << (c.name ? c.name : "null");
                  // The engine's domain defines this name, so the different error comes from the
                  // null environment alone. Its text has just the local name, "Point".
                  EXPECT_EQ(lookUp("lumio.geom.Point", nullptr),
                            "ReferenceError: Error #2131: Definition Point cannot be found.");

                  // These calls are not wrapped in outcome, so an undefined name has to come back
                  // as false and not as a script exception. A vector type counts as present only
                  // if its argument does: "Vector.<no.Such>" is false although Vector exists.
                  const struct {
                      const char* name;
                      bool found;
                  } presence[] = {{"lumio.geom.Point", true}, {"Vector.<lumio.geom.Point>", true},
                                  {"Vector.<no.Such>", false}, {"no.Such", false}};
                  for (const auto& c : presence) {
                      EXPECT_EQ(top.hasDefinitionIn(engine, core.newStringLatin1(c.name)), c.found) << c.name;
                  }

                  // The result is dereferenced at once, so a failed class lookup must throw rather
                  // than return null.
                  auto classOf = [&](const char* name) {
                      return outcome(core, [&] { return shown(core, top.getClassByNameIn(engine, core.newStringLatin1(name))->toAtom()); });
                  };
                  EXPECT_EQ(classOf("lumio.geom.Rectangle"), "[class Rectangle]");
                  // Two failures are kept apart: a name that is defined but is no class gives
                  // #1014 with the name as it was asked, while a name that nothing defines gives
                  // #1065 with the name split.
                  EXPECT_EQ(classOf("lumio.utils.getTimer"),
                            "ReferenceError: Error #1014: Class lumio.utils.getTimer could not be found.");
                  EXPECT_EQ(classOf("lumio.utils.Missing"),
                            "ReferenceError: Error #1065: Variable lumio.utils::Missing is not defined.");
                  // Outside script code there is no domain to look in.
                  EXPECT_EQ(outcome(core, [&] { (void)top.currentDomainEnv(); return std::string("found"); }),
                            "SecurityError: Error #2000: No active security context.");
                  // With no script running, this form returns the null object instead of throwing,
                  // even for a name the engine defines.
                  EXPECT_EQ(top.getDefinitionByName(core.newStringLatin1("lumio.geom.Point")), vexcore::kNullObjectAtom);
              }),
              "");
}

TEST_F(DefinitionLookupTest, AMoviesDomainDefinesItsNamesAndRunsTheirScriptOnFirstLookup) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  EXPECT_EQ(core.toplevelForPlayer(nullptr), nullptr);
                  // The code context reads the movie's URL for its sandbox: these movies are real.
                  auto first = std::make_unique<ScriptPlayer>(movieHost_, "app:/first.lmv");
                  // The four movies form two pairs by URL: first and third belong to the
                  // application, second and fourth to one remote site. Each pair must share its
                  // toplevel and domain, and the pairs must not mix.
                  auto second = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/second.lmv");
                  auto third = std::make_unique<ScriptPlayer>(movieHost_, "app:/third.lmv");
                  auto fourth = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/fourth.lmv");
                  // Hides the fixture's function of the same name: in this test movie() is first
                  // and movie(1) is second, both real players.
                  auto movie = [&](int32_t which = 0) { return which == 0 ? first.get() : second.get(); };
                  // The application's movie is asked first and takes the engine's toplevel. That
                  // is why sandboxCount is still 0 afterwards: it counts the toplevels made beside
                  // the engine's.
                  PlayerToplevel* top = core.toplevelForPlayer(movie());
                  ASSERT_EQ(top, core.engineToplevel());
                  // Every movie of the sandbox shares the toplevel and the domain.
                  EXPECT_EQ(core.toplevelForPlayer(third.get()), top);
                  vexcore::DomainEnv* env = core.domainEnvForMovie(movie());
                  ASSERT_NE(env, nullptr);
                  EXPECT_EQ(core.domainEnvForMovie(third.get()), env);
                  // Movies define into a content domain, not into the toplevel's own domain, which
                  // holds the engine's classes.
                  EXPECT_NE(env, top->domainEnv());
                  // Another sandbox's movies share a toplevel of their own, with builtin and API classes
                  // of its own over the same traits, and a content domain in it.
                  EXPECT_EQ(core.sandboxCount(), 0U);
                  PlayerToplevel* remoteTop = core.toplevelForPlayer(movie(1));
                  ASSERT_NE(remoteTop, nullptr);
                  EXPECT_NE(remoteTop, top);
                  EXPECT_EQ(core.toplevelForPlayer(fourth.get()), remoteTop);
                  EXPECT_EQ(core.sandboxCount(), 1U);
                  // The class closures are separate objects, yet their instance traits are the
                  // same pointer. Instances are thus described once, while the state held by a
                  // class belongs to one sandbox.
                  EXPECT_NE(remoteTop->objectClass(), top->objectClass());
                  EXPECT_EQ(remoteTop->objectClass()->instanceTraits(), top->objectClass()->instanceTraits());
                  EXPECT_NE(remoteTop->codeContext(), nullptr);
                  // The toplevel keeps the movie it was made for: fourth has been asked for since,
                  // and second is still the answer.
                  EXPECT_EQ(remoteTop->movie(), movie(1));
                  vexcore::DomainEnv* remoteEnv = core.domainEnvForMovie(movie(1));
                  ASSERT_NE(remoteEnv, nullptr);
                  EXPECT_EQ(remoteEnv->toplevel(), remoteTop);
                  EXPECT_EQ(core.domainEnvForMovie(fourth.get()), remoteEnv);
                  // Two builtin classes and one API class, all looked up through the movies'
                  // content domains, so the lookup must also reach what the domains above them
                  // define.
                  const std::string classNames[] = {"Object", "Array", "lumio.display.Sprite"};
                  for (const std::string& name : classNames) {
                      vexcore::String* text = core.newStringLatin1(name.c_str());
                      vexcore::ClassClosure* ours = nullptr;
                      vexcore::ClassClosure* theirs = nullptr;
                      EXPECT_EQ(core.runScriptEntry([&] {
                                    ours = top->getClassByNameIn(env, text);
                                    theirs = remoteTop->getClassByNameIn(remoteEnv, text);
                                }),
                                nullptr)
                          << name;
                      ASSERT_NE(ours, nullptr) << name;
                      EXPECT_NE(ours, theirs) << name;
                      // A shared prototype would let a property set on it by one sandbox's script
                      // show up in the other.
                      EXPECT_NE(ours->prototypePtr(), theirs->prototypePtr()) << name;
                      EXPECT_EQ(ours->instanceTraits(), theirs->instanceTraits()) << name;
                  }
                  PlayerCodeContext* context = core.codeContextForMovie(movie(), 10);
                  ASSERT_NE(context, nullptr);
                  EXPECT_EQ(context->movie(), movie());
                  EXPECT_EQ(context->domainEnv(), env);
                  // Each movie's code runs under the context of its own URL.
                  EXPECT_EQ(context->securityContext(), &core.securityContext());
                  // Kept as a raw pointer and read again after the movie is forgotten: the context
                  // outlives that step and only loses its link to the player.
                  const SecurityContext* remote = core.codeContextForMovie(movie(1), 10)->securityContext();
                  ASSERT_NE(remote, nullptr);
                  EXPECT_FALSE(remote->isPrivileged());
                  EXPECT_STREQ(remote->sandboxName(), "remote");
                  EXPECT_EQ(remote->getScriptPlayer(), movie(1));
                  EXPECT_EQ(core.decidedSecurityContext(*movie(1)), remote);

                  // The block is defined in the movie's domain but not run.
                  const std::vector<uint8_t> bytes = blockFile(playerVmBlockPath("debugger").c_str());
                  // The entry's global object tells whether the script has run: null after
                  // prepareBlock, set once a lookup has needed one of its names.
                  vexcore::ScriptEnv* entry = nullptr;
                  EXPECT_EQ(core.runScriptEntry([&] { entry = core.prepareBlock(bytes.data(), bytes.size(), top, env, context); }),
                            nullptr);
                  ASSERT_NE(entry, nullptr);
                  EXPECT_EQ(entry->global(), nullptr);
                  // Lookups go from a domain to its parents, not down: the engine's domain must
                  // not see a class that was defined in the movie's domain.
                  EXPECT_FALSE(top->hasDefinitionIn(top->domainEnv(), core.newStringLatin1("Square")));
                  // The lowercase name is a variable, distinct from the class Square. Its value
                  // exists only after the script has run, so getting an object back already proves
                  // that the lookup ran it.
                  EXPECT_EQ(outcome(core, [&] { return shown(core, top->getDefinitionByNameIn(env, core.newStringLatin1("square"))); }),
                            "[object Square]");
                  // The lookup ran the defining script.
                  EXPECT_NE(entry->global(), nullptr);
                  std::vector<std::string> names;
                  (void)outcome(core, [&] {
                      // The list is a script object, so its length is read as a public property
                      // and converted from an atom. An exception here would be dropped with
                      // outcome's text, but it would leave names short and fail the match below.
                      vexcore::ScriptObject* list = top->qualifiedDefinitionNames(env);
                      const vexcore::Multiname length = top->publicName(core.internStringLatin1("length"));
                      const int32_t count = static_cast<int32_t>(
                          core.atomToNumber(top->getproperty(list->toAtom(), &length, list->vtable())));
                      for (int32_t i = 0; i < count; ++i) names.push_back(shown(core, list->getUintProperty(static_cast<uint32_t>(i))));
                      return std::string();
                  });
                  // Only the domain's own five names are listed; inherited ones such as Object are
                  // absent. The order is left open.
                  EXPECT_THAT(names, UnorderedElementsAre("Shape", "Square", "square", "halt", "fail"));
                  // All four are forgotten while the players still exist; the unique_ptrs destroy
                  // them when the lambda ends.
                  core.forgetMovie(movie());
                  core.forgetMovie(movie(1));
                  core.forgetMovie(third.get());
                  core.forgetMovie(fourth.get());
                  // The decision made for the movie's URL goes with the movie, so nothing is left
                  // recorded for this player.
                  EXPECT_EQ(core.decidedSecurityContext(*movie(1)), nullptr);
                  EXPECT_EQ(remote->getScriptPlayer(), nullptr);
              }),
              "");
}

// A movie whose URL's security context is refused (here: a URL first seen as holding other script
// content) has no security record: it gets no toplevel, domain or code context, and nothing is made or
// set up for it, also when it is the core's first movie.
TEST_F(DefinitionLookupTest, AMovieWithoutASecurityRecordGetsNoToplevel) {
    // In the first round the refused movie is the first one the core is asked about; in the second
    // the application's movie already holds the engine's toplevel.
    for (const bool first : {true, false}) {
        EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                      auto application = std::make_unique<ScriptPlayer>(movieHost_, "app:/first.lmv");
                      auto refused = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/refused.lmv");
                      // Enters the URL in the table with the opposite script kind to the movie's
                      // own, through the negated isScriptVersion3(). This first entry is accepted,
                      // hence the non-null check. It must come before any request for the movie,
                      // or the movie's own kind would be the one recorded.
                      ASSERT_NE(core.securityContextTable().contextForURL(UrlResolution(refused->url()),
                                                                          SecurityContextTable::kUnknownContentVersion,
                                                                          !refused->isScriptVersion3(),
                                                                          SecurityContextTable::kUseLocalFiles),
                                nullptr);
                      if (!first) {
                          ASSERT_EQ(core.toplevelForPlayer(application.get()), core.engineToplevel());
                      }
                      EXPECT_EQ(core.securityContextForMovie(*refused), nullptr) << first;
                      EXPECT_EQ(core.toplevelForPlayer(refused.get()), nullptr) << first;
                      EXPECT_EQ(core.domainEnvForMovie(refused.get()), nullptr) << first;
                      EXPECT_EQ(core.codeContextForMovie(refused.get(), 10), nullptr) << first;
                      EXPECT_EQ(core.sandboxCount(), 0U) << first;
                      // The refused movie must not become the engine toplevel's movie: that stays
                      // null when nobody came before, or remains the application's.
                      EXPECT_EQ(core.engineToplevel()->movie(), first ? nullptr : application.get()) << first;
                      // The application's movie, asked after it, is still the first and the engine's.
                      EXPECT_EQ(core.toplevelForPlayer(application.get()), core.engineToplevel()) << first;
                      EXPECT_EQ(core.engineToplevel()->movie(), application.get()) << first;
                      core.forgetMovie(refused.get());
                      core.forgetMovie(application.get());
                  }),
                  "");
    }
}

// A sandbox whose toplevel cannot be made (here its builtin code overflows the stack at once) reports
// the error and leaves no half-made toplevel or partial class table in use: its movie is refused code
// (never run in the application's toplevel), and the realm's next movie tries again.
TEST_F(DefinitionLookupTest, ASandboxThatCannotBeMadeLeavesNothingHalfMadeInUse) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  auto first = std::make_unique<ScriptPlayer>(movieHost_, "app:/first.lmv");
                  auto failing = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/failing.lmv");
                  // On the same site as the failing movie, so it would share that movie's sandbox;
                  // this is what makes it a test of the second attempt.
                  auto next = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/next.lmv");
                  // With the engine's toplevel taken by the application's movie, the failing one
                  // needs a toplevel of its own, and making that is what goes wrong.
                  PlayerToplevel* top = core.toplevelForPlayer(first.get());
                  ASSERT_NE(top, nullptr);
                  // Asked deep in script (here, the stack's end moved up to the asking frame), the
                  // builtin code's first call overflows.
                  PlayerToplevel* made = nullptr;
                  // Saved because the lambda below moves the limit; without restoring it, later
                  // script calls would overflow as well.
                  const uintptr_t stackBase = core.stackBase();
                  EXPECT_EQ(core.runScriptEntry([&] {
                                core.setStackBase(vexcore::stackAddress());
                                made = core.toplevelForPlayer(failing.get());
                            }),
                            nullptr);
                  // The asking script, which would be ended at its next check (the overflow was caught
                  // above the stack's end), has ended.
                  core.setStackBase(stackBase);
                  core.clearInterrupt();
                  EXPECT_EQ(made, nullptr);
                  EXPECT_EQ(core.sandboxCount(), 0U);
                  // Both requests must come back null. Falling back to the application's domain or
                  // context would run remote code with the application's rights.
                  EXPECT_EQ(core.domainEnvForMovie(failing.get()), nullptr);
                  EXPECT_EQ(core.codeContextForMovie(failing.get(), 10), nullptr);
                  // Admission is checked as well as the lookups: admitMovie returns an error
                  // number for a movie that may not run code, and 0 for one that may, as the next
                  // movie shows further down.
                  PlayerTimelineScripts timelines(core);
                  EXPECT_EQ(timelines.admitMovie(*failing, nullptr),
                            static_cast<int32_t>(playerError(PlayerError::SecuritySandboxViolationCannotLoad)));
                  // The class table made for the failed toplevel must not have replaced the
                  // engine's: the application still finds its own table, fully resolved.
                  EXPECT_EQ(&core.engineHost().apiClassesOf(top), &core.engineHost().engineApiClasses());
                  EXPECT_TRUE(core.engineHost().engineApiClasses().isResolved());
                  // What was made of the toplevel goes with the next collection; the realm's next movie
                  // gets a sandbox with API classes of its own.
                  core.gc()->collect();
                  EXPECT_EQ(timelines.admitMovie(*next, nullptr), 0);
                  PlayerToplevel* nextTop = core.toplevelForPlayer(next.get());
                  ASSERT_NE(nextTop, nullptr);
                  EXPECT_NE(nextTop, top);
                  EXPECT_EQ(core.sandboxCount(), 1U);
                  // Every toplevel has its own API classes. The Sprite class in this table must
                  // point back to nextTop, which would fail if entries had been taken from the
                  // engine's table or from the abandoned attempt.
                  const ApiClassTable& nextClasses = core.engineHost().apiClassesOf(nextTop);
                  EXPECT_NE(&nextClasses, &core.engineHost().engineApiClasses());
                  EXPECT_TRUE(nextClasses.isResolved());
                  EXPECT_EQ(&nextClasses.get(ApiClass::Sprite)->toplevel(), nextTop);
                  EXPECT_NE(core.codeContextForMovie(next.get(), 10), nullptr);
                  // The refused movie stays refused until it goes.
                  EXPECT_EQ(core.toplevelForPlayer(failing.get()), nullptr);
                  core.forgetMovie(failing.get());
                  core.forgetMovie(next.get());
                  core.forgetMovie(first.get());
              }),
              "");
}

TEST_F(DefinitionLookupTest, ALoadedMoviesCodeDefinesIntoTheDomainItsLoadNamed) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  auto first = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/first.lmv");
                  auto second = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/second.lmv");
                  // The domain the movie gets by default, read before its load names another. It
                  // serves as the parent of the named one and as the value to compare with after
                  // the movie is forgotten.
                  vexcore::DomainEnv* content = core.domainEnvForMovie(first.get());
                  // The new environment is a child of content twice over: its Domain has content's
                  // domain as parent and the environment has content itself. The two chains must
                  // match, since the environment gives the Domain its run-time state.
                  vexcore::DomainEnv* named =
                      vexcore::DomainEnv::create(core, vexcore::Domain::create(core, content->domain()), content);
                  auto* domain = vexcore::ApplicationDomainObject::wrap(core.apiClasses().get(ApiClass::ApplicationDomain),
                                                                      named, &core.securityContext());
                  // One domain object may serve two loads: it stays held until both movies are forgotten.
                  core.setMovieDomain(*first, *domain);
                  // The second hold on the same object. Forgetting first must release just one of
                  // them, so the object is still pinned then and let go only when second is
                  // forgotten.
                  core.setMovieDomain(*second, *domain);
                  EXPECT_EQ(core.domainEnvForMovie(first.get()), named);
                  PlayerCodeContext* context = core.codeContextForMovie(first.get(), 10);
                  ASSERT_NE(context, nullptr);
                  // The code context follows the named domain, so code loaded for this movie
                  // defines its names there and not in content.
                  EXPECT_EQ(context->domainEnv(), named);
                  // The caller's object keeps its owner; the movie's code runs as its own (remote) content.
                  EXPECT_EQ(domain->owner(), &core.securityContext());
                  EXPECT_FALSE(context->securityContext()->isPrivileged());
                  core.forgetMovie(first.get());
                  EXPECT_TRUE(core.pinnedObjects().isPinned(domain));
                  // Forgetting drops the link to the named domain, so a new request is settled
                  // afresh and gives the site's content domain again.
                  EXPECT_EQ(core.domainEnvForMovie(first.get()), content);
                  core.forgetMovie(second.get());
                  EXPECT_FALSE(core.pinnedObjects().isPinned(domain));
              }),
              "");
}

TEST_F(DefinitionLookupTest, AnUnloadedMoviesDomainIsHeldOnlyByWhatStillReferencesIt) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  auto loaded = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/loaded.lmv");
                  vexcore::DomainEnv* content = core.domainEnvForMovie(loaded.get());
                  // Held through a weak reference so that the test itself does not keep the
                  // environment alive. It is read again through get() each time, because a
                  // collection may have cleared it.
                  pelgc::GCWeakRef* named = core.gc()->getWeakRef(
                      vexcore::DomainEnv::create(core, vexcore::Domain::create(core, content->domain()), content));
                  // A plain pointer, used for the last time before the second collection, which
                  // may free the object.
                  auto* domain = vexcore::ApplicationDomainObject::wrap(
                      core.apiClasses().get(ApiClass::ApplicationDomain), named->get<vexcore::DomainEnv>(),
                      &core.securityContext());
                  core.setMovieDomain(*loaded, *domain);
                  // Taken while the movie plays and used only while loaded lives; through it the
                  // test sees what the movie's code context finds after each step.
                  MovieScripts& scripts = MovieScripts::of(core, *loaded);
                  ASSERT_EQ(scripts.domainEnv(), named->get<vexcore::DomainEnv>());
                  // A collection keeps the domain while the movie plays: the core holds it.
                  core.gc()->collect(false);
                  ASSERT_NE(named->get<vexcore::DomainEnv>(), nullptr);
                  EXPECT_EQ(scripts.codeContext().domainEnv(), named->get<vexcore::DomainEnv>());

                  // Unloaded, it is held no more; the movie still finds it while it lives.
                  core.retireMovie(*loaded);
                  // Retiring differs from forgetting: the pin is released, but the movie's link to
                  // its domain stays and still resolves for as long as the domain exists.
                  EXPECT_FALSE(core.pinnedObjects().isPinned(domain));
                  EXPECT_EQ(core.domainEnvForMovie(loaded.get()), named->get<vexcore::DomainEnv>());
                  // Nothing of the movie's code references it: collected, and the movie's code has no
                  // domain then, never the shared content domain in its place.
                  core.gc()->collect(false);
                  EXPECT_EQ(named->get<vexcore::DomainEnv>(), nullptr);
                  EXPECT_EQ(scripts.codeContext().domainEnv(), nullptr);
                  // Null, not content. A forgotten movie would get the content domain here, but a
                  // retired one keeps its own link even when the domain behind it is gone, so late
                  // code cannot define into the shared domain.
                  EXPECT_EQ(core.domainEnvForMovie(loaded.get()), nullptr);
                  // Destroyed without forgetMovie, so retiring alone must be enough to stop the
                  // core from linking this address to the old domain.
                  loaded.reset();
                  // A later movie is not taken for the unloaded one.
                  auto next = std::make_unique<ScriptPlayer>(movieHost_, "http://site.lan/next.lmv");
                  // The new player may be given the address the old one had. A leftover record
                  // would then answer null, so getting content shows that it is treated as a new
                  // movie.
                  EXPECT_EQ(core.domainEnvForMovie(next.get()), content);
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
