// Device rotation from the input script's "sensor rotation W X Y Z" lines: a quaternion of zeros or
// with a component of exactly 1 or -1 is not delivered; the angles (degrees) and the quaternion follow
// the device's physical orientation (landscape left swaps x and y and negates the new x).
package {
  import lumio.display.MovieClip;
  import lumio.events.DeviceRotationEvent;
  import lumio.events.Event;
  import lumio.sensors.DeviceRotation;

  public class device_rotation extends MovieClip {
    private var sensor:DeviceRotation = new DeviceRotation();
    private var frame:int = 0;

    public function device_rotation() {
      trace("supported", DeviceRotation.isSupported, "muted", sensor.muted);
      try {
        sensor.setRequestedUpdateInterval(-1);
      } catch (e:Error) {
        trace(e);
      }
      sensor.setRequestedUpdateInterval(0);
      sensor.addEventListener(DeviceRotationEvent.UPDATE, onUpdate);
      addEventListener(Event.ENTER_FRAME, function(event:Event):void { frame++; });
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 1000) / 1000;
    }

    private function onUpdate(event:DeviceRotationEvent):void {
      var quaternion:Array = event.quaternion.map(function(value:Number, ... rest):Number { return rounded(value); });
      trace("frame", frame, "roll", rounded(event.roll), "pitch", rounded(event.pitch), "yaw", rounded(event.yaw),
            "quaternion", quaternion, event.bubbles, event.cancelable);
    }
  }
}
