// Without a telemetry session: the clock reads 0, nobody is connected, and custom metrics are
// dropped before their names are checked, so the engine's reserved names do not throw either; no
// command handler is taken.
package {
  import lumio.display.MovieClip;
  import lumio.profiler.Telemetry;

  public class telemetry_api_offline extends MovieClip {
    public function telemetry_api_offline() {
      trace("marker", Telemetry.spanMarker, "connected", Telemetry.connected);
      Telemetry.sendMetric(".x", 1);
      Telemetry.sendMetric(null, "text");
      Telemetry.sendSpanMetric(".y", 0, 2);
      Telemetry.sendSpanMetric("game.span", -1);
      trace("dropped without errors");
      trace("handler registered", Telemetry.registerCommandHandler("ping", function(params:Array):* { return 1; }),
            "unregistered", Telemetry.unregisterCommandHandler("ping"));
    }
  }
}
