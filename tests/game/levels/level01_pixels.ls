// Level 1 opened in its play stage (the saved game of level01_pixels.slots/), for level01_pixels.py:
// the frame number on which the scene first ticks in the play stage, counted as the player counts
// its frames.
package {
  import lumio.events.Event;

  import pondwick.core.AppBase;
  import pondwick.levels.LevelScene01Vstavani;

  public class level01_pixels extends PondwickiOS {
    private var frame:int = 0;

    public function level01_pixels() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        ++frame;
        var scene:LevelScene01Vstavani = AppBase.instance.sRoot == null ? null :
            AppBase.instance.sRoot.scene as LevelScene01Vstavani;
        if (scene == null || scene.stateScene != 10) return;
        trace("first play-stage frame", frame);
        removeEventListener(Event.ENTER_FRAME, arguments.callee);
      });
    }
  }
}
