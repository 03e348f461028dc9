// Level 1 for the game's tests: the real scene, whose tap handlers also trace their hitbox's name (or
// only trace it, with `traceOnly`), with taps at design points, interaction switched from the test and
// the hitbox table open. A test puts the class in place of the level's before the game starts
// (`LevelScenes.classes`); `current` is the last one made.
package pondwicksupport {
  import pondwick.core.MouseManager;
  import pondwick.levels.LevelScene01Vstavani;

  public class Level01Probe extends LevelScene01Vstavani {
    public static var current:Level01Probe;
    public var traceOnly:Boolean = false;
    // The scene's own handlers by hitbox name.
    public var originals:Object = {};

    public function Level01Probe() {
      super();
      current = this;
      for (var name:String in handlers) {
        originals[name] = handlers[name];
        handlers[name] = traced(name, handlers[name]);
      }
    }

    private function traced(name:String, handler:Function):Function {
      return function():void {
        trace("  handler of " + name);
        if (!traceOnly) handler();
      };
    }

    // A touch ending at (x, y) in design units, as the input manager delivers it to the scene.
    public function tap(x:Number, y:Number):void {
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
      hitboxClickHandler();
    }

    public function interactionOn():void { addInteraction(); }
    public function interactionOff():void { removeInteraction(false); }
    public function get hitboxTable():Object { return hitboxes; }
    public function get interactive():Boolean { return isInteraction; }
  }
}
