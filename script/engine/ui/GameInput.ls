// Game controllers: the devices the player's game input lists, their controls (buttons, direction
// pad, thumbstick axes, triggers) with values read at any time, "change" events per control, and an
// optional cache of sampled values. GameInput instances hear "deviceAdded" and "deviceRemoved".
package lumio.ui {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;

  [native(cls="GameInputClass", instance="GameInputObject", methods="auto", create="instance")]
  public final class GameInput extends EventDispatcher {
    public function GameInput() {
      super();
      ctor();
    }

    public static native function get isSupported():Boolean;
    public static native function get numDevices():int;
    // RangeError 1506 outside the device list; null for a device announced to no listener.
    public static native function getDeviceAt(index:int):GameInputDevice;

    private native function ctor():void;
  }

  [native(cls="GameInputDeviceClass", instance="GameInputDeviceObject", methods="auto", create="instance")]
  public final class GameInputDevice {
    // The most bytes a sample cache holds.
    public static const MAX_BUFFER_SIZE:int = 32000;

    public native function get numControls():int;
    // RangeError 1506 outside the control list.
    public native function getControlAt(index:int):GameInputControl;
    public native function get enabled():Boolean;
    public native function set enabled(value:Boolean):void;
    public native function get id():String;
    public native function get name():String;
    // Milliseconds between cached rows; 0 caches one row a frame.
    public native function get sampleInterval():int;
    public native function set sampleInterval(value:int):void;
    public native function startCachingSamples(numSamples:int, controls:Vector.<String>):void;
    public native function stopCachingSamples():void;
    // Writes the cached rows as doubles (appending or replacing) and answers their count.
    public native function getCachedSamples(data:ByteArray, append:Boolean = false):int;
  }

  [native(cls="GameInputControlClass", instance="GameInputControlObject", methods="auto", create="instance")]
  public class GameInputControl extends EventDispatcher {
    // IOError 2037 while the control's device is disabled.
    public native function get value():Number;
    public native function get minValue():Number;
    public native function get maxValue():Number;
    public native function get device():GameInputDevice;
    public native function get id():String;
  }
}
