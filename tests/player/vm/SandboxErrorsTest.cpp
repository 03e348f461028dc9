// Each URL-permission result raises its SecurityError with its arguments in their places; the
// allowing and silent results raise nothing.
#include <gtest/gtest.h>

#include <string>

#include "net/security/SandboxTypes.h"
#include "player/vm/PlayerToplevel.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "vm/core/ScriptException.h"
#include "vm/core/TryFrame.h"

namespace lumio::testing {
namespace {

using SandboxErrorsTest = PlayerVmFixture;

// Runs the whole table on a single core and toplevel, so an error raised and caught for one row
// must leave them usable for the next.
TEST_F(SandboxErrorsTest, EveryResultHasItsError) {
    struct Case {
        // A plain integer, not an enumerator, which lets the last row pass 12, a result without a
        // name here, and expect silence.
        int32_t result;
        const char* text;  // empty: nothing is raised
    };
    const Case cases[] = {
        {kUrlRefusedSilently, ""},
        {kUrlAllowed, ""},
        {kAccessRefused, "SecurityError: Error #2193: Security sandbox violation: op: app:/c.lmv cannot access http://t.lan:25/x."},
        {kAccessNeedsPolicy, "SecurityError: Error #2122: Security sandbox violation: op: app:/c.lmv cannot access http://t.lan:25/x. A policy file is required, but the checkPolicyFile flag was not set when this media was loaded."},
        {kAccessNoPolicy, "SecurityError: Error #2123: Security sandbox violation: op: app:/c.lmv cannot access http://t.lan:25/x. No policy files granted access."},
        {kUrlNoLocalFileAccess, "SecurityError: Error #2148: LMV file app:/c.lmv cannot access local resource http://t.lan:25/x. Only local-with-filesystem and trusted local LMV files may access local resources."},
        {kUrlLocalWithFileRefused, "SecurityError: Error #2028: Local-with-filesystem LMV file app:/c.lmv cannot access Internet URL http://t.lan:25/x."},
        {kUrlMalformedScheme, "SecurityError: Error #2147: Forbidden protocol in URL http://t.lan:25/x."},
        {kUrlNetworkingOff, "SecurityError: Error #2146: Security sandbox violation: app:/c.lmv cannot call op because the HTML/container parameter allowNetworking has the value all."},
        {kUrlRefusedPort, "SecurityError: Error #2156: Port 25 may not be accessed using protocol http. Calling LMV was app:/c.lmv."},
        {kUrlScriptingNotNavigation, "SecurityError: Error #2169: The method op may not be used for browser scripting.  The URL http://t.lan:25/x requested by app:/c.lmv is being ignored.  If you intend to call browser script, use navigateToURL instead."},
        {kUrlNeedsUserAction, "SecurityError: Error #2176: Certain actions, such as those that display a pop-up window, may only be invoked upon user interaction, for example by a mouse click or button press."},
        {12, ""},
    };
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  PlayerToplevel& toplevel = *core.engineToplevel();
                  for (const Case& c : cases) {
                      // Declared inside the loop so that it starts empty for each row. Only the
                      // handler fills it, so a result that raises nothing leaves it empty, whereas
                      // a string shared by the rows would still hold the previous error. That is
                      // also why the return value of catchScriptException can be dropped.
                      std::string raised;
                      (void)vexcore::catchScriptException(
                          core, [&] { toplevel.throwSandboxError(c.result, "op", "app:/c.lmv", "http://t.lan:25/x"); },
                          [&](vexcore::ScriptException* exception) { raised = describe(core, exception); });
                      // The number is printed on failure because several rows expect the same
                      // empty text and could not be told apart by it.
                      EXPECT_EQ(raised, c.text) << c.result;
                  }
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
