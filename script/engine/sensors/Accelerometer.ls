// The accelerometer: "update" events with the device's acceleration along its three axes, at most
// once per requested interval; only application content may make one (SecurityError 3205).
package lumio.sensors {
  import lumio.events.EventDispatcher;

  [native(cls="AccelerometerClass", instance="AccelerometerObject", methods="auto")]
  public class Accelerometer extends EventDispatcher {
    public function Accelerometer() {
      super();
      ctor();
    }

    public static native function get isSupported():Boolean;
    // True while the user turned the accelerometer off: no "update" events arrive.
    public native function get muted():Boolean;
    // Milliseconds between deliveries, at least 15 (fractions dropped); ArgumentError 1508 when negative.
    public native function setRequestedUpdateInterval(interval:Number):void;

    private native function ctor():void;
  }
}
