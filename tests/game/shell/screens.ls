// The screen manager on the host's one screen, whose status bar (20 points) is left out of its
// visible bounds: which screen holds a position (edges included, 0 when none does); stretching,
// which outside developer mode writes its line only and in developer mode places and sizes the window
// on the screen's visible bounds (an index naming no screen fails after its line); and moving the
// window's corner to offsets inside a screen's whole bounds as a table, an offset at or beyond the
// right or bottom edge leaving that coordinate. The host's own window cannot be placed by a script,
// so the placements are recorded by a window of the test's own.
package {
  import lumio.display.NativeWindow;
  import lumio.geom.Rectangle;
  import pondwick.core.AppBase;
  import pondwick.core.ScreenManager;
  import quenby.utils.Console;

  public class screens extends PondwickiOS {
    public function screens() {
      super();
      Console.echo = true;
      // The game starts in full screen, where the status bar is hidden: windowed, it shows.
      ScreenManager.rootAppSprite = this;
      ScreenManager.toggleFullScreen();
      ScreenManager.getScreenData(this);
      var bounds:Rectangle = ScreenManager.visibleScreenRectangles[0];
      for each (var x:Number in [bounds.x, bounds.x + bounds.width / 2, bounds.x + bounds.width, bounds.x + bounds.width + 1]) {
        trace("pointAtScreen " + x + ": " + ScreenManager.pointAtScreen(x));
      }
      var window:NativeWindow = stage.nativeWindow;
      window.x = 40;
      window.y = 30;
      ScreenManager.stretchWindowOnScreen(window, 0);
      trace("stretched outside developer mode: window at " + window.x + " " + window.y + " screen " + ScreenManager.windowAtScreen);

      var recorded:RecordingWindow = new RecordingWindow();
      AppBase.instance.IS_DEBUG = 1;
      ScreenManager.stretchWindowOnScreen(recorded, 0);
      trace("stretched in developer mode: " + recorded.takeSet() + ", screen " + ScreenManager.windowAtScreen);
      try {
        ScreenManager.stretchWindowOnScreen(recorded, 3);
      } catch (error:Error) {
        trace("stretched onto screen 3: " + error + "; set " + recorded.takeSet() + ", screen " + ScreenManager.windowAtScreen);
      }
      AppBase.instance.IS_DEBUG = 0;

      for each (var offset:Array in [[0, 0], [100, 50], [1023, 767], [1024, 10], [10, 760], [10, 768], [2000, 2000], [-50, -20]]) {
        ScreenManager.moveWindow(recorded, 1, offset[0], offset[1]);
        trace("moveWindow to screen 1 at " + offset + ": " + recorded.takeSet());
      }
      try {
        ScreenManager.moveWindow(recorded, 2);
      } catch (error:Error) {
        trace("moveWindow to screen 2: " + error);
      }
      Console.echo = false;
    }
  }
}

import lumio.display.NativeWindow;
import lumio.display.NativeWindowInitOptions;

// A window that records what is set on it, in order.
class RecordingWindow extends NativeWindow {
  private var placements:Array = [];

  public function RecordingWindow() {
    super(new NativeWindowInitOptions());
  }

  override public function set x(value:Number):void { placements.push("x " + value); }
  override public function set y(value:Number):void { placements.push("y " + value); }
  override public function set width(value:Number):void { placements.push("width " + value); }
  override public function set height(value:Number):void { placements.push("height " + value); }

  // What was set since the last call ("nothing" for none).
  public function takeSet():String {
    var text:String = placements.length > 0 ? placements.join(", ") : "nothing";
    placements = [];
    return text;
  }
}
