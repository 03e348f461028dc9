// The sandbox a loaded movie is admitted with: the context of its own URL, refused when the table
// will not give that URL a second local sandbox or when local-with-file and local-with-network content
// would load each other (2140).
#include <gtest/gtest.h>

#include <memory>

#include "net/security/SecurityContext.h"
#include "net/url/UrlResolution.h"
#include "player/movie/ScriptPlayer.h"
#include "api/net/LocalUrlPaths.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerTimelineScripts.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/CallFrame.h"

namespace lumio::testing {
namespace {

class MovieSandboxTest : public PlayerVmFixture {};

TEST_F(MovieSandboxTest, ALoadedMovieIsAdmittedWithTheContextOfItsUrl) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  RecordingMovieHost movieHost;
                  PlayerTimelineScripts scripts(core);
                  SecurityContextTable& table = core.securityContextTable();
                  // Movies without a header yet count as version 5 without network use: local with file.
                  const SecurityContext* withFile = table.contextForURL(UrlResolution("file:///d/other.lmv"), 5, false,
                                                                        SecurityContextTable::kUseLocalFiles);
                  const SecurityContext* withNetwork = table.contextForURL(UrlResolution("file:///d/net.lmv"), 9, true,
                                                                           SecurityContextTable::kUseNetwork);
                  const SecurityContext* remote = table.contextForURL(UrlResolution("http://site.lan/m.lmv"), 9, true,
                                                                      SecurityContextTable::kUseNetwork);
                  // Known already as local-with-network content: the same file may not be local with file too.
                  (void)table.contextForURL(UrlResolution("file:///d/twice.lmv"), 5, false,
                                            SecurityContextTable::kUseNetwork);
                  const struct {
                      const char* url;
                      const SecurityContext* requester;
                      int32_t refusal;
                      const char* contextUrl;  // of the context the movie got; null: none
                  } cases[] = {
                      {"http://site.lan/child.lmv", remote, 0, "http://site.lan/child.lmv"},
                      {"app:/child.lmv", remote, 0, "app:/"},
                      {"file:///d/child.lmv", withFile, 0, "file:///d/child.lmv"},
                      {"file:///d/child2.lmv", withNetwork, 2140, "file:///d/child2.lmv"},
                      {"file:///d/twice.lmv", withFile, 2140, nullptr},
                  };
                  for (const auto& c : cases) {
                      SCOPED_TRACE(c.url);
                      auto movie = std::make_unique<ScriptPlayer>(movieHost, c.url);
                      EXPECT_EQ(scripts.admitMovie(*movie, c.requester), c.refusal);
                      const SecurityContext* decided = core.decidedSecurityContext(*movie);
                      if (c.contextUrl == nullptr) {
                          EXPECT_EQ(decided, nullptr);
                      } else {
                          ASSERT_NE(decided, nullptr);
                          EXPECT_STREQ(decided->urlResolution().url.c_str(), c.contextUrl);
                      }
                      core.forgetMovie(movie.get());
                  }
              }),
              "");
}

// Code of a movie that went (kept by a shared domain) still asks from where its own movie was: its
// relative local URLs do not move to the root content's folder.
TEST_F(MovieSandboxTest, AGoneMovieCodeAsksWithItsOwnMovieUrl) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  RecordingMovieHost movieHost;
                  PlayerTimelineScripts scripts(core);
                  const char* url = "file:///d/sub/child.lmv";
                  const SecurityContext* requester = core.securityContextTable().contextForURL(
                      UrlResolution("file:///d/root.lmv"), 5, false, SecurityContextTable::kUseLocalFiles);
                  auto movie = std::make_unique<ScriptPlayer>(movieHost, url);
                  ASSERT_EQ(scripts.admitMovie(*movie, requester), 0);
                  PlayerCodeContext* context = core.codeContextForMovie(movie.get(), 9);
                  ASSERT_NE(context, nullptr);
                  const auto askedUrl = [&] {
                      vexcore::CallFrame frame;
                      frame.enterContext(core, context);
                      std::string asked = requestingMovieUrl(core);
                      frame.exit(core);
                      return asked;
                  };
                  EXPECT_EQ(askedUrl(), url);
                  core.forgetMovie(movie.get());
                  EXPECT_EQ(askedUrl(), url);
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
