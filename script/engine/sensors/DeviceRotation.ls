// The device's rotation: "update" events with its roll, pitch and yaw (degrees) and its attitude as the
// quaternion [w, x, y, z], at most once per requested interval; only application content may make one
// (SecurityError 3205).
package lumio.sensors {
  import lumio.events.EventDispatcher;

  [native(cls="DeviceRotationClass", instance="DeviceRotationObject", methods="auto")]
  public class DeviceRotation extends EventDispatcher {
    public function DeviceRotation() {
      super();
      ctor();
    }

    public static native function get isSupported():Boolean;
    // True while the user turned device rotation off: no "update" events arrive.
    public native function get muted():Boolean;
    // Milliseconds between deliveries, at least 15 (fractions dropped); ArgumentError 1508 when negative.
    public native function setRequestedUpdateInterval(interval:Number):void;

    private native function ctor():void;
  }
}
