// Touches on a letterboxed 1024x768 screen reach the level's handlers in design units: the 96-pixel
// bar above the content is left out and the pixels scale by 1920/1024. Handlers run on the frame after
// the touch (deferred mode); a quick tap runs its begin handler, then its end handler; a second finger
// while the first is down starts nothing (its end ends the touch); a failing handler is logged as "E 1:" and the rest run.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class touches extends PondwickiOS {
    private var frame:int = 0;
    private var registered:Boolean = false;

    public function touches() {
      Console.echo = true;
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        if (registered || AppBase.instance.sRoot == null || AppBase.instance.sRoot.scene == null) return;
        registered = true;
        var input:MouseManager = MouseManager.instance;
        input.aBegin(function():void { report("begin"); });
        input.aMove(function():void { report("move"); });
        input.aEnd(function():void { report("end"); });
        input.aEnd(function():void {
          if (MouseManager.mMouseX > 1800) throw new Error("a handler failed");
        });
        input.aEnd(function():void { report("after the failing handler"); });
        trace("frame " + frame + ": handlers registered");
      });
    }

    private function report(what:String):void {
      trace("frame " + frame + ": " + what + " at " + MouseManager.mMouseX + " " + MouseManager.mMouseY +
            " down " + MouseManager.mDown + " touches " + MouseManager.instance.cursorNumber);
    }
  }
}
