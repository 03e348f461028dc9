// A root movie that asks for detailed metrics twice: first with a digest that is not the configured
// password's (refused), then with the digest of the empty password the settings leave (accepted).
// Once the client is connected the script sends custom metrics of each kind, spans with and
// without a value and one that ends before it starts, and tries the engine's reserved names.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.profiler.Telemetry;

  public class telemetry_metrics extends MovieClip {
    private var sent:Boolean = false;

    public function telemetry_metrics() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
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
