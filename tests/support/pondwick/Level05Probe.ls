// Level 5 for the game's tests: the real scene, with taps at design points, the context buttons it
// shows (their names) and their presses, game ticks run at once, and the hitbox table open. A test
// puts the class in place of the level's before the game starts (`LevelScenes.classes`); `current`
// is the last one made.
package pondwicksupport {
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.levels.LevelScene05Frog;

  public class Level05Probe extends LevelScene05Frog {
    public static var current:Level05Probe;

    public function Level05Probe() {
      super();
      current = this;
    }

    // A touch ending at (x, y) in design units, as the input manager delivers it to the scene.
    public function tap(x:Number, y:Number):void {
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
      hitboxClickHandler();
    }

    // The names of the buttons shown, in order; "" when none are.
    public function get buttonNames():String {
      if (buttonsVisible != 1) return "";
      var names:Array = [];
      for (var i:int = 0; i < 4 && buttons[i] != null; ++i) names.push(buttons[i].name);
      return names.join(",");
    }

    // Presses the shown button of that name, as a tap on it does.
    public function press(name:String):void {
      for (var i:int = 0; i < 4 && buttons[i] != null; ++i) {
        if (buttons[i].name == name) {
          MouseManager.mMouseX = buttons[i].x;
          MouseManager.mMouseY = buttons[i].y;
          buttonClickHandler();
          return;
        }
      }
      trace("  no button", name);
    }

    // Game ticks, as the root runs them, until `done` answers true or `limit` ticks have run; the
    // ticks run.
    public function runTicks(limit:int, done:Function):int {
      for (var count:int = 0; count < limit; ++count) {
        if (done()) return count;
        AppBase.instance.sRoot.tick();
      }
      return count;
    }

    public function get hitboxTable():Object { return hitboxes; }
    public function get hitboxCount():int { return hitnames.length; }
    public function addHitboxesAgain():void { addHitboxes(); }
    public function get interactive():Boolean { return isInteraction; }
  }
}
