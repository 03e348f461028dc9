// The player's telemetry as scripts see it: the session clock, whether the profiling client is
// connected, custom metrics, taken once the root movie started detailed metrics, and command handlers
// the client calls. Metric and command names that begin with "." are the engine's own.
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
    // A function the client may call by name once detailed metrics started: it gets the request's
    // parameters as one Array and its result is the answer. False for a handler that is not a
    // function, without telemetry, or for a name taken.
    public static native function registerCommandHandler(commandName:String, handler:*):Boolean;
    // False only when code of another realm registered the name.
    public static native function unregisterCommandHandler(commandName:String):Boolean;
  }
}
