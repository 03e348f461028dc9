// The game-services extension with a player who signs in: the sign-in reported by the service and
// again by the 15-second timeout on the virtual clock, the player, achievements reported and loaded
// (a parked list fetched once), and the cloud key-value store, whose key files and the achievements
// file the wrapper's python3 reads after the run.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import net.fernmossdesign.NNEFernmossIOS.GCAchievement;
  import net.fernmossdesign.NNEFernmossIOS.GCLocalPlayer;
  import net.fernmossdesign.NNEFernmossIOS.GameCenter;

  import testsupport.attempt;
  import testsupport.show;

  public class signed_in extends Sprite {
    private var frame:int = 0;
    private var signIns:int = 0;

    public function signed_in() {
      addEventListener(Event.ENTER_FRAME, function(event:Event):void { ++frame; });
      attempt("player before any sign-in", function():* { return GameCenter.localPlayer; });
      attempt("report before any sign-in", function():* { GameCenter.reportAchievement("ach1", 1, true); });
      trace("supported:", GameCenter.isSupported, "authenticated:", GameCenter.isAuthenticated);
      GameCenter.localPlayerAuthenticated.add(signedIn);
      GameCenter.localPlayerNotAuthenticated.add(function():void { trace("frame", frame, "signed out"); });
      GameCenter.localPlayerAchievementReported.add(function():void { trace("frame", frame, "achievement reported"); });
      GameCenter.localPlayerAchievementReportFailed.add(function():void { trace("achievement not reported"); });
      GameCenter.achievementsLoadComplete.add(loaded);
      GameCenter.achievementsLoadFailed.add(function():void { trace("achievements not loaded"); });
      GameCenter.authenticateLocalPlayer();
      trace("authenticating:", GameCenter.isAuthenticating);

      trace("-- the cloud");
      trace("store before the support test:", show(GameCenter.iCloudGetValue("level")), GameCenter.iCloudSync());
      trace("cloud supported:", GameCenter.isCloudSupported);
      GameCenter.iCloudStore("level", "highest_unlocked:3;1c:1");
      GameCenter.iCloudStore("autosave", "sceneState:200");
      GameCenter.iCloudStore("autosave", "");
      GameCenter.iCloudStore("", "no key");
      GameCenter.iCloudStore("a/b ž", "odd key");
      GameCenter.iCloudStore(".", "dot");
      GameCenter.iCloudStore("..", "dots");
      trace("read back:", show(GameCenter.iCloudGetValue("level")), show(GameCenter.iCloudGetValue("autosave")),
            show(GameCenter.iCloudGetValue("a/b ž")), show(GameCenter.iCloudGetValue("..")), show(GameCenter.iCloudGetValue("never")),
            show(GameCenter.iCloudGetValue("")));
      trace("synchronised:", GameCenter.iCloudSync());
    }

    private function signedIn():void {
      ++signIns;
      trace("frame", frame, "signed in", signIns, "authenticating:", GameCenter.isAuthenticating);
      if (signIns > 1) return;
      var player:GCLocalPlayer = GameCenter.localPlayer;
      trace("player:", show(player.id), show(player.alias));
      GameCenter.reportAchievement("ach1", 1, true);
      GameCenter.reportAchievement("ach2", 0.5);
      GameCenter.reportAchievement("ach1", 0.25, true);
      GameCenter.getAchievements();
    }

    private function loaded(list:Vector.<GCAchievement>):void {
      var shown:Array = [];
      for each (var achievement:GCAchievement in list) shown.push(achievement.id + "=" + achievement.value);
      trace("frame", frame, "achievements:", shown.join(" "));
    }
  }
}
