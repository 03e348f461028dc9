// The screen manager on the host's one screen: its visible bounds, which screen holds a position
// (edges included, 0 when none does), stretching outside developer mode (the line only), and moving
// the window to the screen's corner.
package {
  import lumio.display.NativeWindow;
  import lumio.display.Screen;
  import lumio.geom.Rectangle;
  import pondwick.core.ScreenManager;
  import quenby.utils.Console;

  public class screens extends PondwickiOS {
    public function screens() {
      super();
      Console.echo = true;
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
      ScreenManager.moveWindow(window, 1);
      var first:Rectangle = Screen(Screen.screens[0]).bounds;
      trace("moved to screen 1: at its corner " + (window.x == first.left && window.y == first.top));
      Console.echo = false;
    }
  }
}
