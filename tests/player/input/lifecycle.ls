// The application's activity reaches scripts: resigning gives "deactivate" and throttles the player (a
// throttle event with 4 frames per second), becoming active again resumes it at its frame rate and
// gives "activate" and an invoke without arguments; the background suspends and pauses the player (a
// "pause" throttle event) and the foreground resumes it once, with one invoke. Covering the proximity
// sensor is the background, uncovering it the foreground. A stage invalidated by the "deactivate" listener
// is drawn as the application resigns, before the player goes off screen, so it hears "render" there.
// The player's log lines go beside the traces. (No independent oracle exists for
// these sequences: the expected lines follow the rules of pausing and throttling.)
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.ThrottleEvent;

  public class lifecycle extends Sprite {
    public function lifecycle() {
      addEventListener(Event.ACTIVATE, onActivity);
      addEventListener(Event.DEACTIVATE, onActivity);
      addEventListener(Event.RENDER, onRender);
      addEventListener(ThrottleEvent.THROTTLE, onThrottle);
      NativeApplication.nativeApplication.addEventListener(Event.SUSPEND, onApplication);
      NativeApplication.nativeApplication.addEventListener("invoke", onApplication);
      trace("ready");
    }

    private function onActivity(e:Event):void {
      trace(e.type);
      if (e.type == Event.DEACTIVATE) stage.invalidate();
    }

    private function onRender(e:Event):void {
      trace("render");
    }

    private function onApplication(e:Object):void {
      if (e.type == "invoke") {
        trace("application invoke", e.arguments.length, "reason", e.reason);
      } else {
        trace("application", e.type);
      }
    }

    private function onThrottle(e:ThrottleEvent):void {
      trace(e.type, e.state, e.targetFrameRate);
    }
  }
}
