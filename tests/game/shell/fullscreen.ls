// Full screen on a host that grants leaving it but refuses entering it (SecurityError 2152), asked as
// the menu's full-screen button asks. The game starts in full screen; the first switch, outside user
// input while the entry object starts, leaves it: the full-screen event reaches the manager, which
// stretches the window (its line only, outside developer mode) and leaves the entry object's viewport
// and input mapping as they were. A press on the running level asks for full screen again and is
// refused: the error reaches the caller, the manager's flag stays clear and the stage "normal"; a
// second press, whose listener does not catch, reports the error as uncaught and the level ticks on.
package {
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import pondwick.core.AppBase;
  import pondwick.core.LevelStandIn;
  import pondwick.core.MouseManager;
  import pondwick.core.ScreenManager;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class fullscreen extends PondwickiOS {
    private var frame:int = 0;
    private var presses:int = 0;

    public function fullscreen() {
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      Console.echo = true;
      ScreenManager.getScreenData(this);
      trace("starting: stage " + stage.displayState);
      askFullScreen("while starting");
      stage.addEventListener(MouseEvent.MOUSE_DOWN, function(event:MouseEvent):void {
        if (++presses == 1) {
          askFullScreen("frame " + frame + " press");
        } else {
          ScreenManager.toggleFullScreen();
        }
      });
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        if (frame == 108) {
          trace("frame 108: scene ticks " + LevelStandIn(AppBase.instance.sRoot.scene).ticks);
          traceState();
        }
      });
    }

    private function askFullScreen(when:String):void {
      try {
        ScreenManager.toggleFullScreen();
        trace(when + ": switched");
      } catch (error:Error) {
        trace(when + ": " + error);
      }
      traceState();
    }

    private function traceState():void {
      trace("  in full screen " + ScreenManager.windowInFullScreen + ", stage " + stage.displayState +
            ", viewport " + skylarkRectangle + ", input factor " + MouseManager.factor + " dx " + MouseManager.dx +
            " dy " + MouseManager.dy);
    }
  }
}
