// Loaded by loaded_uncaught_errors (see there): listens on its own loaderInfo.uncaughtErrorEvents (the
// events are made of its own toplevel's classes, in a remote sandbox too), then
// throws from an enter-frame listener, a Timer listener and an "added" listener, one a frame; then
// it lends its loader a Timer of its own, whose listener the loader adds (the loader's failure), and
// throws from a listener on its own loaderInfo.sharedEvents and, in the application's sandbox, from
// one on the Stage (both objects of the loader's making: its own failures); and it tells its loader
// when it is done. Loaded with
// "?middle", it loads the same movie from the server's other host name ("localhost", a sandbox it
// may not reach) with "?inner" and listens for that child's errors, which it does not hear, those of
// the child's listener on the shared events the middle movie made included. Played
// as the root movie, it only says so.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.events.UncaughtErrorEvent;
  import lumio.system.Security;
  import lumio.net.URLRequest;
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
      if (loaderInfo.url.indexOf("?middle") >= 0) {
        loadInner();
        return;
      }
      if (loaderInfo.url.indexOf("?inner") >= 0) label = "inner";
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
      if (step == 6 && label != "inner") {
        var lent:LendEvent = new LendEvent(label);
        loaderInfo.sharedEvents.dispatchEvent(lent);
        lent.timer.start();
      }
      if (step == 8) {
        loaderInfo.sharedEvents.addEventListener("poke", function(event:Event):void {
          throw new Error(label + " child's shared events listener fails");
        });
        // Only the application's sandbox may listen on the Stage the application owns.
        if (label == "same") {
          var once:Function = function(event:Event):void {
            stage.removeEventListener("poke", once);
            throw new Error(label + " child's stage listener fails");
          };
          stage.addEventListener("poke", once);
        }
        loaderInfo.sharedEvents.dispatchEvent(new Event("askPoke"));
      }
      if (step == 10) {
        removeEventListener(Event.ENTER_FRAME, nextStep);
        loaderInfo.sharedEvents.dispatchEvent(new Event("done"));
      }
    }

    // The middle movie: its child is of a sandbox it may not reach, so neither its Loader nor its
    // own loaderInfo hears that child's errors.
    private function loadInner():void {
      var inner:Loader = new Loader();
      var other:String = loaderInfo.url.split("127.0.0.1").join("localhost").split("?middle").join("?inner");
      var tell:Function = function(event:UncaughtErrorEvent):void {
        trace("middle hears", event.error.message);
      };
      loaderInfo.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, tell);
      inner.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, tell);
      inner.contentLoaderInfo.sharedEvents.addEventListener("askPoke", function(event:Event):void {
        inner.contentLoaderInfo.sharedEvents.dispatchEvent(new Event("poke"));
      });
      inner.contentLoaderInfo.sharedEvents.addEventListener("done", function(event:Event):void {
        trace("middle's child done");
        loaderInfo.sharedEvents.dispatchEvent(new Event("done"));
      });
      addChild(inner);
      inner.load(new URLRequest(other));
    }
  }

  // Hands a Timer of the child's making to its loader, which adds a listener to it.
  class LendEvent extends Event {
    public var timer:Timer = new Timer(1, 1);
    public var label:String;

    public function LendEvent(label:String) {
      super("lend");
      this.label = label;
    }
  }
}
