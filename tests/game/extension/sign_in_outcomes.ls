// Sign-in outcomes other than success, and the support test by system version (the wrapper runs the
// movie under each): the statuses of a signed-out and of a failing sign-in, each reported again by
// the timeout, the facade's errors for calls that need a signed-in player or support, and the
// "NotAuthenticated" status the native half sends a player request without one.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.StatusEvent;
  import lumio.external.ExtensionContext;

  import net.fernmossdesign.NNEFernmossIOS.GameCenter;

  import testsupport.attempt;
  import testsupport.show;

  public class sign_in_outcomes extends Sprite {
    private var frame:int = 0;
    private var statuses:int = 0;

    public function sign_in_outcomes() {
      addEventListener(Event.ENTER_FRAME, function(event:Event):void { ++frame; });
      trace("supported:", GameCenter.isSupported);
      if (!GameCenter.isSupported) {
        attempt("sign-in", function():* { GameCenter.authenticateLocalPlayer(); });
        attempt("player", function():* { return GameCenter.localPlayer; });
        return;
      }
      GameCenter.localPlayerAuthenticated.add(function():void { trace("frame", frame, "signed in"); });
      GameCenter.localPlayerNotAuthenticated.add(signedOut);
      GameCenter.authenticateLocalPlayer();
    }

    private function signedOut():void {
      ++statuses;
      trace("frame", frame, "signed out", statuses, "authenticated:", GameCenter.isAuthenticated);
      if (statuses > 1) return;
      attempt("player", function():* { return GameCenter.localPlayer; });
      attempt("report", function():* { GameCenter.reportAchievement("ach1", 1, true); });
      attempt("load", function():* { GameCenter.getAchievements(); });
      // A context of its own asks the native half directly.
      var context:ExtensionContext = ExtensionContext.createExtensionContext(GameCenter.EXTENSION_ID, GameCenter.CONTEXT_TYPE);
      context.addEventListener(StatusEvent.STATUS, function(event:StatusEvent):void {
        trace("own context status:", show(event.code), show(event.level));
      });
      trace("player asked directly:", show(context.call("GC_getLocalPlayer")));
      attempt("a function the native half lacks", function():* { return context.call("GC_showStandardAchievements"); });
    }
  }
}
