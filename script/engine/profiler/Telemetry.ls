// The player's telemetry as scripts see it: the session clock, whether the profiling client is
// connected, and custom metrics, taken once the root movie started detailed metrics. Metric names
// that begin with "." are the engine's own.
package lumio.profiler {
  [native(cls="TelemetryClass", methods="auto")]
  public final class Telemetry {
    public function Telemetry() {}

    // Microseconds of the session while one runs, else 0.
    public static native function get spanMarker():Number;
    public static native function get connected():Boolean;
    public static native function sendMetric(metric:String, value:*):void;
    // A span from startSpanMarker to now; with a value it carries the value.
    public static native function sendSpanMetric(metric:String, startSpanMarker:Number, value:* = null):void;
  }
}
