// The windows on the game's own menu, from a save with levels 1 to 5 unlocked: the level selection
// opened from the bar (its window, the tiles whose hitboxes react, the arrows' states, the preview read
// from the bundle), a step and a tile click, the start question and its cancel; a switch to the
// achievements window (medals and the row for "ach2" gained, the jingle), the about window, the
// achievement notice raised by a level, and the firm edition's sign-in, share panel and account page.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.PondwickMenuDemo;
  import pondwick.core.PondwickSaveData;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;

  public class windows_in_menu extends PondwickiOS {
    private var frame:int = 0;
    private var start:int = -1;

    public function windows_in_menu() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        var app:AppBase = AppBase.instance;
        if (start < 0) {
          if (app.sRoot == null || app.sRoot.scene == null) return;
          start = frame;
        }
        step(frame - start, app.sRoot.pondwickMenu);
      });
    }

    private static function activeHitboxes(menu:PondwickMenuDemo, prefix:String):String {
      var names:Array = [];
      for (var name:String in menu.hitboxes) {
        if (name.indexOf(prefix) == 0 && menu.hitboxes[name].active) names.push(name);
      }
      names.sort();
      return names.join(" ");
    }

    private static function report(label:String, menu:PondwickMenuDemo):void {
      trace(label + ": window", menu.currentWindow, "entry", menu.demoLevelsIndex, "level",
            menu.demoLevelsArray[menu.demoLevelsIndex], "loadWindowId", menu.loadWindowId, "locked", menu.isLocked);
      trace("  tiles reacting:", activeHitboxes(menu, "load_s"), "| window areas:",
            ["load_prev", "load_next", "load_level", "loadok", "cancel"].filter(function(n:String, i:int, a:Array):Boolean {
              return menu.hitboxes[n].active;
            }).join(" "), "| arrows", menu.mbData["load_prev"].active, menu.mbData["load_next"].active,
            "| strip shown", menu.loadSelection.parent != null, "question", menu.childrenDict["load_confirm"].visible);
    }

    // The firm's edition on the mobile build with the Tolkette app and without Zib's: the sign-in
    // window, a Tolkette sign-in answered at once, the share panel, a target whose app is missing and one
    // whose share goes through, and the account page opened in a new window.
    private static function services(menu:PondwickMenuDemo):void {
      var app:AppBase = AppBase.instance;
      menu.marrowbyLoginZib();
      trace("sign-in outside the edition: login", app.IS_MARROWBY_LOGIN, "zib area", menu.hitboxes["loginZib"].active);
      app.IS_MARROWBY = 1;
      app.IS_OS = 1;
      menu.setPlatformInstalled(1, true);
      menu.setPlatformInstalled(2, false);
      menu.setPlatformInstalled(7, true);
      menu.displayMarrowbyLogin(false);
      trace("sign-in window: locked", menu.isLoginLocked, "buttons", ["loginTLK", "loginZib", "loginGuest"].map(
        function(n:String, i:int, a:Array):String {
          return n + "@" + menu.hitboxes[n].x + "," + menu.hitboxes[n].y + (menu.hitboxes[n].active ? "" : " off");
        }).join(" "));
      menu.marrowbyLoginTLK();
      trace("signed in: login", app.IS_MARROWBY_LOGIN, "locked", menu.isLoginLocked, "state", menu.state,
            "service layer", menu.marrowbySprite.visible, "buttons dimmed", menu.childrenDict["loginZib"].alpha);
      menu.marrowbyShare();
      trace("share panel:", menu.isShareUnfolded, "targets", ["marrowbySession", "zibZone", "tolketteFriends",
            "tolketteTimeline"].filter(function(n:String, i:int, a:Array):Boolean { return menu.hitboxes[n].active; }).join(" "));
      menu.marrowbyShareZibFriends();
      trace("zib missing: notice on the menu", menu.childrenDict["marrowbyShareZibinst"].parent == menu,
            "panel", menu.isShareUnfolded);
      menu.marrowbyShareTolketteFriends();
      trace("shared: panel", menu.isShareUnfolded);
      menu.marrowbyAccount();
      Console.echo = false;
    }

    private function step(at:int, menu:PondwickMenuDemo):void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      if (at == 0) {
        for (var level:int = 1; level <= 5; ++level) saves.setData("lvl", level + "c", 1);
        saves.setData("ach", "ach2", 1);
        AppBase.instance.demoIndex = 2;
        menu.openCloseMenu(1);
      } else if (at == 30) {
        Console.echo = true;
        menu.displayLoadMenu();
      } else if (at == 60) {
        report("level selection", menu);
        menu.displayLoadMenuNext();
      } else if (at == 90) {
        report("after next", menu);
        menu.tempLoadWindowId = 2;
        menu.displayLoadMenuSelection();
      } else if (at == 120) {
        report("tile of level 2", menu);
        menu.displayLoadLevelConfirmation();
        report("question", menu);
        menu.levelConfirmationCancel();
      } else if (at == 150) {
        report("cancelled", menu);
        menu.displayAchievementMenu();
      } else if (at == 180) {
        report("achievements", menu);
        var medals:Array = [];
        for (var place:int = 1; place <= 7; ++place) {
          for each (var name:String in ["ach" + place, "achc" + place]) {
            var medal:DisplayObject = menu.childrenDict[name];
            if (medal.parent != null) medals.push(name + "@" + medal.x + "," + medal.y);
          }
        }
        trace("  medals", medals.join(" "));
        menu.displayAboutMenu();
      } else if (at == 210) {
        trace("about: window", menu.currentWindow, "previous", menu.previousWindow, "container",
              menu.aboutWindowSprite.visible, menu.aboutWindowSprite.scaleX, "achievement window image",
              menu.childrenDict["okno_ach"].visible, "medals left", menu.childrenDict["ach2"].parent != null);
        menu.displayZisk("ach1");
        trace("notice: hitbox", menu.hitboxes["achZisk"].active);
      } else if (at == 215) {
        services(menu);
      }
    }
  }
}
