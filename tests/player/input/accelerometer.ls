// Accelerometer readings from the input script's "sensor accel" lines: a reading is delivered once,
// on the first tick after it arrives; the first event's time is the script time of its delivery and
// later times follow the readings' clock; without "update" listeners nothing is delivered, and a new
// listener gets only readings that arrive after it. Intervals: 1508 below 0, at least 15 ms.
package {
  import lumio.display.MovieClip;
  import lumio.events.AccelerometerEvent;
  import lumio.events.Event;
  import lumio.sensors.Accelerometer;
  import lumio.utils.getTimer;

  public class accelerometer extends MovieClip {
    private var sensor:Accelerometer = new Accelerometer();
    private var frame:int = 0;
    private var firstTime:Number = NaN;

    public function accelerometer() {
      trace("supported", Accelerometer.isSupported, "muted", sensor.muted);
      for each (var interval:Number in [-1, -0.5]) {
        try {
          sensor.setRequestedUpdateInterval(interval);
        } catch (e:Error) {
          trace(interval, e);
        }
      }
      sensor.setRequestedUpdateInterval(NaN);
      sensor.setRequestedUpdateInterval(3.7);
      sensor.addEventListener(AccelerometerEvent.UPDATE, onUpdate);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onUpdate(event:AccelerometerEvent):void {
      if (isNaN(firstTime)) {
        firstTime = event.timestamp;
        trace("first at script time", event.timestamp == getTimer());
      }
      trace("frame", frame, "update", event.accelerationX, event.accelerationY, event.accelerationZ,
            "after", Math.round(event.timestamp - firstTime));
    }

    private function onFrame(event:Event):void {
      frame++;
      if (frame == 3) {
        sensor.removeEventListener(AccelerometerEvent.UPDATE, onUpdate);
        trace("frame", frame, "listener removed");
      } else if (frame == 5) {
        sensor.addEventListener(AccelerometerEvent.UPDATE, onUpdate);
        trace("frame", frame, "listener added");
      }
    }
  }
}
