// Level 2 for the game's tests: the real scene with its taps at design points, its interaction
// switched and its hitbox table read from the test. A test puts the class in place of the level's
// before the game starts (`LevelScenes.classes`); `current` is the last one made.
package pondwicksupport {
  import pondwick.core.MouseManager;
  import pondwick.levels.LevelScene02Pimbel;

  public class Level02Probe extends LevelScene02Pimbel {
    public static var current:Level02Probe;

    public function Level02Probe() {
      super();
      current = this;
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
