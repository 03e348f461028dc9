// The application's activity reaches scripts: resigning gives "deactivate" and throttles the player (a
// throttle event with 4 frames per second), becoming active again resumes it at its frame rate and
// gives "activate"; the background pauses the player (a "pause" throttle event) and the foreground
// resumes it once. The player's log lines go beside the traces. (No independent oracle exists for
// these sequences: the expected lines follow the rules of pausing and throttling.)
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.ThrottleEvent;

  public class lifecycle extends Sprite {
    public function lifecycle() {
      addEventListener(Event.ACTIVATE, onActivity);
      addEventListener(Event.DEACTIVATE, onActivity);
      addEventListener(ThrottleEvent.THROTTLE, onThrottle);
      trace("ready");
    }

    private function onActivity(e:Event):void {
      trace(e.type);
    }

    private function onThrottle(e:ThrottleEvent):void {
      trace(e.type, e.state, e.targetFrameRate);
    }
  }
}
