// Level 4 for the game's tests: the real scene with taps at design points, the shown context buttons
// named and pressed, its restore and interaction switched from the test, the hitbox table open, and
// game ticks run on the spot. A test puts the class in place of the level's before the game starts
// (`LevelScenes.classes`); `current` is the last one made.
package pondwicksupport {
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.levels.LevelScene04Bazenak;
  import quenby.utils.Console;

  public class Level04Probe extends LevelScene04Bazenak {
    public static var current:Level04Probe;

    public function Level04Probe() {
      super();
      current = this;
    }

    // A touch ending at (x, y) in design units, as the input manager delivers it to the scene.
    public function tap(x:Number, y:Number):void {
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
      hitboxClickHandler();
    }

    // The image codes of the context buttons shown, in order; empty when none are.
    public function get shownButtons():Array {
      var names:Array = [];
      if (buttonsVisible != 1) return names;
      for (var i:int = 0; i < 4 && buttons[i] != null; ++i) names.push(buttons[i].name);
      return names;
    }

    // The shown set goes at once and its `index`th button's handler runs, as a press on it does.
    public function pressButton(index:int):void {
      var handler:Function = buttonFunctions[index];
      hideButtons(true);
      handler.call(this);
    }

    public function hideButtonsNow():void { hideButtons(true); }
    public function restore():void { loadToState(); }
    public function get hitboxTable():Object { return hitboxes; }
    public function get interactive():Boolean { return isInteraction; }
    // A quake started by the last tick: its magnitude and length; null when none did.
    public function get quakeStarted():String { return quakeCounter == 0 && quakeDuration > 0 ? quakeMag + "/" + quakeDuration : null; }

    // Game ticks one after the other until `done` answers true or `limit` ticks have run; the ticks run.
    public static function ticksUntil(done:Function, limit:int):int {
      var ticks:int = 0;
      while (ticks < limit && !done()) {
        AppBase.instance.sRoot.tick();
        ticks += 1;
      }
      return ticks;
    }

    // The console lines `action` writes (the console's log, kept for the call).
    public static function consoleOf(action:Function):Array {
      var console:Console = Console.instance;
      var enabled:Boolean = console.enabled;
      console.enabled = true;
      console.textBox.text = "";
      action();
      var lines:Array = console.textBox.text.split("\r").join("\n").split("\n");
      console.enabled = enabled;
      return lines.filter(function(line:String, i:int, all:Array):Boolean { return line != ""; });
    }
  }
}
