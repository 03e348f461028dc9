// The application's window: the main stage's NativeWindow, the same as the application's one opened
// window, bound to the host's window (its bounds are the view's, its title and bounds cannot be set),
// active from the launch; windows made by script stay inert. The input script's lines make it hear
// "deactivate" and "activate", "resize" and "move" with both bounds (its bounds follow the host window
// on the screen), and a user's close: a prevented "closing" keeps it open, then "closing", "close" and
// the application's cancelable "exiting". Once closed, it hears no "activate", "resize" or "move" and
// stays inactive, though its bounds still follow the host window.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.MovieClip;
  import lumio.display.NativeWindow;
  import lumio.display.NativeWindowInitOptions;
  import lumio.events.Event;
  import lumio.events.NativeWindowBoundsEvent;

  public class native_window extends MovieClip {
    private var application:NativeApplication;
    private var window:NativeWindow;
    private var closings:int = 0;

    public function native_window() {
      application = NativeApplication.nativeApplication;
      window = stage.nativeWindow;
      trace("bound:", window != null, window == application.openedWindows[0], application.openedWindows.length,
            window.stage == stage);
      describe("at start");
      window.title = "Changed";
      window.x = 10;
      window.width = 5;
      window.bounds = null;
      trace("set:", window.title, window.bounds, window.listOwnedWindows().length);

      var inert:NativeWindow = new NativeWindow(new NativeWindowInitOptions());
      inert.activate();
      trace("inert:", inert == window, inert.stage, inert.bounds, inert.active, inert.closed, inert.title,
            inert.listOwnedWindows(), application.openedWindows.length);
      try {
        new NativeWindow(null);
      } catch (e:Error) {
        trace("null options:", e.errorID, e.message);
      }

      for each (var type:String in [Event.ACTIVATE, Event.DEACTIVATE, Event.CLOSE]) {
        window.addEventListener(type, function(e:Event):void { trace("window", e.type, e.cancelable, e.target == window); });
      }
      window.addEventListener(Event.CLOSING, function(e:Event):void {
        trace("window closing", e.cancelable, window.closed);
        if (e.cancelable && ++closings == 1) e.preventDefault();
      });
      for each (var change:String in [NativeWindowBoundsEvent.RESIZE, NativeWindowBoundsEvent.MOVE]) {
        window.addEventListener(change, function(e:NativeWindowBoundsEvent):void {
          trace("window", e.type, e.cancelable, e.beforeBounds, e.afterBounds, window.bounds);
        });
      }
      application.addEventListener(Event.EXITING, function(e:Event):void {
        trace("exiting", e.cancelable, window.closed);
        e.preventDefault();
      });
      addEventListener(Event.ENTER_FRAME, function(e:Event):void {
        if (currentFrame == 2 || currentFrame == 8 || currentFrame == 10) describe("frame " + currentFrame);
      });
    }

    private function describe(when:String):void {
      trace(when + ":", window.active, window.visible, window.closed, window.title, window.bounds, window.x, window.y,
            window.width, window.height, application.activeWindow == window, application.openedWindows.length);
    }
  }
}
