// The user's preferences in the application's storage folder mute the sensors they name: the
// accelerometer here, not device rotation (see with_preferences.sh).
package {
  import lumio.display.Sprite;
  import lumio.sensors.Accelerometer;
  import lumio.sensors.DeviceRotation;

  public class preferences_mute extends Sprite {
    public function preferences_mute() {
      trace("accelerometer muted", new Accelerometer().muted, "device rotation muted", new DeviceRotation().muted);
    }
  }
}
