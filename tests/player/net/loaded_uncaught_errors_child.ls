// Loaded by loaded_uncaught_errors (see there): listens on its own loaderInfo.uncaughtErrorEvents (the
// events are made of its own toplevel's classes, in a remote sandbox too), then
// throws from an enter-frame listener, a Timer listener and an "added" listener, one a frame, and tells
// its loader when it is done. Played as the root movie, it only says so.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.events.UncaughtErrorEvent;
  import lumio.system.Security;
  import lumio.utils.Timer;

  public class loaded_uncaught_errors_child extends MovieClip {
    private var label:String;
    private var step:int = 0;
    private var timer:Timer = new Timer(1, 1);

    public function loaded_uncaught_errors_child() {
      if (loaderInfo.loader == null) {
        trace("child played alone");
        return;
      }
      label = Security.sandboxType == "remote" ? (loaderInfo.url.indexOf("?again") >= 0 ? "again" : "remote") : "same";
      loaderInfo.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, function(event:UncaughtErrorEvent):void {
        trace(label, "child hears", event.error.message, "phase", event.eventPhase, "at its loaderInfo",
              event.target == loaderInfo && event.currentTarget == loaderInfo, "an Error", event.error is Error,
              "instanceof its UncaughtErrorEvent", event instanceof UncaughtErrorEvent);
        if (event.error.message.indexOf("timer") >= 0) event.preventDefault();
      });
      timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void {
        throw new Error(label + " child's timer fails");
      });
      addEventListener(Event.ENTER_FRAME, nextStep);
    }

    private function nextStep(event:Event):void {
      ++step;
      if (step == 1) throw new Error(label + " child's enter frame fails");
      if (step == 2) timer.start();
      if (step == 4) {
        var sprite:Sprite = new Sprite();
        sprite.addEventListener(Event.ADDED, function(event:Event):void {
          throw new Error(label + " child's added listener fails");
        });
        addChild(sprite);
        trace(label, "child goes on after addChild");
      }
      if (step == 6) {
        removeEventListener(Event.ENTER_FRAME, nextStep);
        loaderInfo.sharedEvents.dispatchEvent(new Event("done"));
      }
    }
  }
}
