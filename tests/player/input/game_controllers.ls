// Game controllers from the input script's "pad" lines: the device list, ids and control tables, the
// argument checks of the sample cache, one "change" per control and frame (up, left and a stick pushed
// up read negative), the last rows of the cache, rows on the sample timer (at most one a tick), pause
// presses, a disabled device and a detached one.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.GameInputEvent;
  import lumio.ui.GameInput;
  import lumio.ui.GameInputControl;
  import lumio.ui.GameInputDevice;
  import lumio.utils.ByteArray;

  public class game_controllers extends MovieClip {
    private var input:GameInput;
    private var device:GameInputDevice;
    private var buttonA:GameInputControl;
    private var pauses:int = 0;

    public function game_controllers() {
      trace("supported", GameInput.isSupported, "devices", GameInput.numDevices);
      attempt("device 0", function():void { GameInput.getDeviceAt(0); });
      input = new GameInput();
      input.addEventListener(GameInputEvent.DEVICE_ADDED, onAdded);
      input.addEventListener(GameInputEvent.DEVICE_REMOVED, onRemoved);
    }

    private function attempt(what:String, call:Function):void {
      try {
        call();
        trace(what, "ok");
      } catch (e:Error) {
        trace(what, e);
      }
    }

    private function onAdded(event:GameInputEvent):void {
      device = event.device;
      trace("added", device.id, device.name, device.numControls, "same", GameInput.getDeviceAt(0) == device,
            "enabled", device.enabled);
      attempt("control 17", function():void { device.getControlAt(17); });
      var control:GameInputControl = device.getControlAt(1);
      trace(control.id, control.minValue, control.maxValue, "same", device.getControlAt(1) == control,
            "device", control.device == device);
      attempt("value while disabled", function():void { control.value; });
      attempt("cache while disabled", function():void { device.startCachingSamples(1, new <String>["Button A"]); });
      device.enabled = true;
      for each (var index:int in [0, 1, 3, 5, 11, 12]) {
        device.getControlAt(index).addEventListener(Event.CHANGE, onChange);
      }
      buttonA = device.getControlAt(5);
      attempt("interval -1", function():void { device.sampleInterval = -1; });
      attempt("null controls", function():void { device.startCachingSamples(0, null); });
      attempt("no controls", function():void { device.startCachingSamples(0, new <String>[]); });
      attempt("0 samples", function():void { device.startCachingSamples(0, new <String>["Button A"]); });
      attempt("4000 of one", function():void { device.startCachingSamples(4000, new <String>["Button A"]); });
      attempt("4001 of one", function():void { device.startCachingSamples(4001, new <String>["Button A"]); });
      attempt("2001 of two", function():void { device.startCachingSamples(2001, new <String>["Button A", "Button B"]); });
      attempt("unknown id", function():void { device.startCachingSamples(3, new <String>["Button Z"]); });
      attempt("null data", function():void { device.getCachedSamples(null); });
      device.startCachingSamples(3, new <String>["Button A", "Left Thumbstick X Axis"]);
    }

    private function onChange(event:Event):void {
      var control:GameInputControl = GameInputControl(event.target);
      trace("change", control.id, control.value);
      if (control == buttonA && control.value == 0) {
        var bytes:ByteArray = new ByteArray();
        bytes.writeUTF("old");
        var rows:int = device.getCachedSamples(bytes);
        var values:Array = [];
        while (bytes.bytesAvailable > 0) values.push(bytes.readDouble());
        trace("cached", rows, values.join(","));
        trace("again", device.getCachedSamples(bytes, true), bytes.length, device.getCachedSamples(bytes), bytes.length);
      }
      // Between the two pauses the cache takes a row every 20 ms of the player's clock.
      if (control.id == "Pause Button" && ++pauses == 1) {
        device.sampleInterval = 20;
        device.startCachingSamples(50, new <String>["Pause Button"]);
      }
      if (control.id == "Pause Button" && pauses == 2) {
        var timed:ByteArray = new ByteArray();
        trace("timer rows", device.getCachedSamples(timed), "interval", device.sampleInterval);
        device.stopCachingSamples();
        device.enabled = false;
        attempt("value after disabling", function():void { control.value; });
      }
    }

    private function onRemoved(event:GameInputEvent):void {
      trace("removed", event.device == device, "devices", GameInput.numDevices, "controls", device.numControls,
            "id", device.id, "control device", buttonA.device);
    }
  }
}
