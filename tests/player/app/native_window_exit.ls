// Closing the application's window ends the application when no listener prevents "exiting": the
// frames stop after the window's "close" and the application's "exiting".
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class native_window_exit extends MovieClip {
    public function native_window_exit() {
      for each (var type:String in [Event.CLOSING, Event.CLOSE]) {
        stage.nativeWindow.addEventListener(type, function(e:Event):void { trace("window", e.type, e.cancelable); });
      }
      NativeApplication.nativeApplication.addEventListener(Event.EXITING, function(e:Event):void {
        trace("exiting", e.cancelable);
      });
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { trace("frame", currentFrame); });
    }
  }
}
