// Level 3 for the game's tests: the real scene, whose tap handlers also trace their name (or only
// trace it, with `traceOnly`), with taps and context-button presses at design points and the hitbox
// and button tables open. A test puts the class in place of the level's before the game starts
// (`LevelScenes.classes`); `current` is the last one made.
package pondwicksupport {
  import pondwick.core.MouseManager;
  import pondwick.levels.LevelScene03Tree;
  import skylark.display.DisplayObject;

  public class Level03Probe extends LevelScene03Tree {
    public static var current:Level03Probe;
    public var traceOnly:Boolean = false;

    public function Level03Probe() {
      super();
      current = this;
    }

    override public function tTresen():void { if (handles("tTresen")) super.tTresen(); }
    override public function tStrom1():void { if (handles("tStrom1")) super.tStrom1(); }
    override public function tStrom2():void { if (handles("tStrom2")) super.tStrom2(); }

    private function handles(name:String):Boolean {
      trace("  handler " + name);
      return !traceOnly;
    }

    // A touch ending at (x, y) in design units, as the input manager delivers it to the scene.
    public function tap(x:Number, y:Number):void {
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
      hitboxClickHandler();
    }

    // A touch beginning on the shown context button `index`, as the input manager delivers it.
    public function pressButton(index:int):void {
      var button:DisplayObject = buttons[index];
      MouseManager.mMouseX = button.x;
      MouseManager.mMouseY = button.y;
      buttonClickHandler();
    }

    // The names of the context buttons showing, left to right; empty when none show.
    public function get shownButtons():String {
      if (buttonsVisible != 1) return "";
      var names:Array = [];
      for each (var button:DisplayObject in buttons) names.push(button.name);
      return names.join(",");
    }

    // Where the shown buttons stand, left to right.
    public function get buttonPlaces():String {
      var places:Array = [];
      for each (var button:DisplayObject in buttons) places.push(Math.round(button.x) + " " + Math.round(button.y));
      return places.join(", ");
    }

    // The running quake's magnitude and length, and the ticks it has run.
    public function get quakeStarted():String { return quakeMagStart + " for " + quakeDuration; }
    public function get quakeTicks():int { return quakeCounter; }

    public function closeButtons():void { hideButtons(true); }

    public function get target():String { return clickTarget; }
    public function get hitboxTable():Object { return hitboxes; }
    public function get interactive():Boolean { return isInteraction; }
  }
}
