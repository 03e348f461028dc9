// A root movie that asks for detailed metrics twice: first with a digest that is not the configured
// password's (refused), then with the digest of the empty password the settings leave (accepted).
// It registers the command handlers the client calls (the client's requests show what they answer),
// and once the client is connected it sends custom metrics of each kind, spans with and without a
// value and one that ends before it starts, and tries the engine's reserved names.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.filesystem.File;
  import lumio.profiler.Telemetry;

  public class telemetry_metrics extends MovieClip {
    private var sent:Boolean = false;
    private var waited:Boolean = false;

    public function telemetry_metrics() {
      addEventListener(Event.ENTER_FRAME, onFrame);
      trace("ping registered", Telemetry.registerCommandHandler("ping", function(params:Array):String {
        trace("ping called with", params.length, "parameters:", params.join(","));
        return "pong " + params.join(",");
      }));
      trace("ping registered again", Telemetry.registerCommandHandler("ping", function(params:Array):String {
        return "second";
      }));
      Telemetry.registerCommandHandler("fail", function(params:Array):* { throw new RangeError("out of range", 77); });
      Telemetry.registerCommandHandler("throwAny", function(params:Array):* { throw "text"; });
      Telemetry.registerCommandHandler("gone", function(params:Array):* { return 1; });
      trace("gone unregistered", Telemetry.unregisterCommandHandler("gone"));
      trace("unknown name unregistered", Telemetry.unregisterCommandHandler("nobody"));
      trace("number as handler", Telemetry.registerCommandHandler("n", 5), "null handler",
            Telemetry.registerCommandHandler("n", null));
      try {
        Telemetry.registerCommandHandler(".dot", function(params:Array):* { return 0; });
      } catch (error:ArgumentError) {
        trace("refused command .dot", error.errorID);
      }
    }

    private function onFrame(event:Event):void {
      if (sent && !waited) {
        // The frame after the metrics went out waits until the client made its gate file beside the
        // movie, once its commands to the handlers are on their way; the next frame reads them.
        waited = true;
        var gate:File = File.applicationDirectory.resolvePath("telemetry_metrics.telemetry_gate");
        while (!gate.exists) {}
        return;
      }
      if (sent || !Telemetry.connected) return;
      sent = true;
      trace("connected, marker above 0:", Telemetry.spanMarker > 0);
      Telemetry.sendMetric("game.score", 42);
      Telemetry.sendMetric("game.ratio", 0.5);
      Telemetry.sendMetric("game.name", "hero");
      Telemetry.sendMetric("game.ready", true);
      Telemetry.sendMetric("game.none", null);
      Telemetry.sendSpanMetric("game.load", 0);
      Telemetry.sendSpanMetric("game.level", 0, 3);
      Telemetry.sendSpanMetric("game.later", Telemetry.spanMarker + 1e9);
      for each (var name:String in [".x", null]) {
        try {
          Telemetry.sendMetric(name, 1);
          trace("sent", name);
        } catch (error:ArgumentError) {
          trace("refused", name, error.errorID);
        }
      }
      try {
        Telemetry.sendSpanMetric(".y", 0);
      } catch (error:ArgumentError) {
        trace("refused span .y", error.errorID);
      }
    }
  }
}
