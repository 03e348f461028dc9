// The menu's states 0 to 6 and two numbers outside them as a table: the buttons shown, the click areas
// active, whether the bar is open and the menu locked; then the click table (the areas' actions, a
// locked menu, a button not in state 1, a level tile) with AppBase's isMenuClick, and the shrink of
// fadeOutButton, which hides the button only once its tween has ended. Run once the root and its menu
// exist, on the menu pack's real atlases.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.PondwickMenuDemo;
  import pondwick.core.SRoot;
  import skylark.display.Sprite;

  public class states extends PondwickiOS {
    private var frames:int = 0;
    private var menu:PondwickMenuDemo;

    public function states() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (root == null || root.pondwickMenu == null) return;
        frames += 1;
        if (frames == 1) {
          menu = root.pondwickMenu;
          table();
          clicks();
          shrinkStart();
        }
        if (frames == 4 || frames == 9 || frames == 16) shrinkLook();
      });
    }

    private static const BUTTONS:Array = ["mbStar", "mbClue", "mbBack", "mbLoad", "mbAbout", "mbAch", "mbClose",
                                          "mbMin", "mbMax", "mbGpSignIn", "mbGpAch", "mbLoadPrev", "mbLoadNext"];

    private function shown():String {
      var names:Array = [];
      for each (var field:String in BUTTONS) if (Sprite(menu[field]).visible) names.push(field);
      return names.join(",");
    }

    private function active():String {
      var names:Array = [];
      for each (var name:String in menu.hitnames) if (menu.hitboxes[name].active) names.push(name);
      return names.join(",");
    }

    private function look(title:String):void {
      trace(title + ": state " + menu.state + " open " + menu.isOpen + " locked " + menu.isLocked + " shown [" + shown() +
            "] active [" + active() + "] pozadi " + menu.childrenDict["menu_pozadi"].visible);
    }

    private function table():void {
      var app:AppBase = AppBase.instance;
      trace("levels", menu.demoLevelsArray.length, "index 26:", menu.demoLevelsArray[26], "buttonLength", menu.buttonLength);
      look("after start");
      for each (var state:int in [0, 1, 2, 3, 4, 5, 6, 9, -1]) {
        menu.isLocked = false;
        menu.initState(state, state == 0);
        look("initState " + state);
      }
      menu._isClue = true;
      menu.initState(2);
      look("initState 2 with a hint");
    }

    // Presses on the iOS shell act at once (IS_OS 1); each press names the area and what it did.
    private function press(x:Number, y:Number):void {
      AppBase.instance.isMenuClick = false;
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
      menu.hitboxDownHandler();
      trace("  press " + x + "," + y + " -> isIn '" + menu.isIn + "' click '" + menu.clickTarget + "' isMenuClick " +
            AppBase.instance.isMenuClick + " open " + menu.isOpen + " state " + menu.state + " temp " + menu.tempLoadWindowId);
    }

    private function clicks():void {
      menu.initState(0, true);
      trace("clicks in play:");
      press(1860, 50);
      trace("clicks while the bar locks after opening:");
      press(1860, 50);
      menu.unlock();
      trace("clicks with the bar open:");
      press(780, 60);
      press(960, 60);
      press(1140, 60);
      press(5, 5);
      menu.buttonUpdateState("about", 0);
      trace("about in state 0:");
      press(1140, 60);
      menu.buttonUpdateState("about", 1);
      menu.hitboxes["load_s12"].active = true;
      press(menu.hitboxes["load_s12"].x, menu.hitboxes["load_s12"].y);
      trace("close the bar:");
      menu.unlock();
      press(1860, 50);
    }

    // fadeOutButton over 0.1 s: two tweens of 0.1 s each, the button hidden when the second ends.
    private function shrinkStart():void {
      menu.initState(0, true);
      menu.fadeOutButton(menu.mbStar, 0, 0.1);
      shrinkLook();
    }

    private function shrinkLook():void {
      trace("shrink frame " + frames + ": star visible " + menu.mbStar.visible + " scale " + Math.round(menu.mbStar.scaleX * 100) / 100);
    }
  }
}
