// A script that asks to run in the background keeps the player running there as a background task,
// which ends at once on this host (no background time is set): the application hears "suspend" and the
// player pauses as the plain background pauses it. The foreground resumes it once, with one invoke.
// (No independent oracle exists for these sequences: the expected lines follow the background policy.)
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.ThrottleEvent;

  public class background_task extends Sprite {
    private var frames:int = 0;

    public function background_task() {
      var application:NativeApplication = NativeApplication.nativeApplication;
      application.executeInBackground = true;
      application.addEventListener(Event.SUSPEND, onApplication);
      application.addEventListener("invoke", onApplication);
      addEventListener(ThrottleEvent.THROTTLE, onThrottle);
      addEventListener(Event.ENTER_FRAME, onFrame);
      trace("executeInBackground", application.executeInBackground);
    }

    private function onFrame(e:Event):void {
      frames++;
    }

    private function onApplication(e:Event):void {
      trace("application", e.type, "after frame", frames);
    }

    private function onThrottle(e:ThrottleEvent):void {
      trace(e.type, e.state, "after frame", frames);
    }
  }
}
