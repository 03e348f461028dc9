// Errors a loaded child's code does not catch go to the child's loaderInfo.uncaughtErrorEvents first,
// then to its Loader's and to this movie's loaderInfo's (whose capturing listeners hear them before
// all). This movie loads loaded_uncaught_errors_child from its own folder, then from the loopback
// server (a remote sandbox), then, that one unloaded, from the server again (a second movie of the
// same sandbox); each child throws from an enter-frame listener, a Timer listener and an "added"
// listener. Whoever calls preventDefault keeps the console line away: the child for its timer's
// error, this movie for the enter-frame error; the "added" error nobody prevents, so it is printed
// (and the run ends with status 1). A Timer each child lends this movie fails in this movie's
// listener: this movie's failure, which the child does not hear; the children's listeners on their
// shared events and on the Stage (both of this movie's making) are the children's failures. A last
// child from the server loads one of its own from the server's other host name: that grandchild's
// errors reach this movie, not the middle one, which may not reach it.
package {
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.events.UncaughtErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class loaded_uncaught_errors extends MovieClip {
    private var held:Array = [];

    public function loaded_uncaught_errors() {
      loaderInfo.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, function(event:UncaughtErrorEvent):void {
        tell("root's loaderInfo", event);
        if (event.error.message.indexOf("enter frame") >= 0) event.preventDefault();
      });
      // The route's capture phase starts here, at the outermost level.
      loaderInfo.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, function(event:UncaughtErrorEvent):void {
        tell("root's capturing loaderInfo", event);
      }, true);
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var remote:String = "http://127.0.0.1:" + portLoader.data + "/loaded_uncaught_errors_child.lmv";
        load("loaded_uncaught_errors_child.lmv", function():void {
          var remoteLoader:Loader = load(remote, function():void {
            remoteLoader.unloadAndStop();
            load(remote + "?again", function():void {
              load(remote + "?middle", null);
            });
          });
        });
      });
      portLoader.load(new URLRequest("loaded_uncaught_errors.port"));
    }

    private function load(url:String, then:Function):Loader {
      var loader:Loader = new Loader();
      held.push(loader);
      loader.uncaughtErrorEvents.addEventListener(UncaughtErrorEvent.UNCAUGHT_ERROR, function(event:UncaughtErrorEvent):void {
        tell("root's loader", event);
      });
      loader.contentLoaderInfo.sharedEvents.addEventListener("lend", function(event:Event):void {
        var label:String = Object(event).label;
        Object(event).timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void {
          throw new Error("root's listener on " + label + " child's timer fails");
        });
      });
      loader.contentLoaderInfo.sharedEvents.addEventListener("askPoke", function(event:Event):void {
        loader.contentLoaderInfo.sharedEvents.dispatchEvent(new Event("poke"));
        stage.dispatchEvent(new Event("poke"));
      });
      loader.contentLoaderInfo.sharedEvents.addEventListener("done", function(event:Event):void {
        if (then != null) then();
      });
      addChild(loader);
      loader.load(new URLRequest(url));
      return loader;
    }

    private function tell(who:String, event:UncaughtErrorEvent):void {
      trace(who, "hears", event.error.message, "phase", event.eventPhase, "prevented", event.isDefaultPrevented());
    }
  }
}
