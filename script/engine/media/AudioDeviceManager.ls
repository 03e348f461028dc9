// The audio device manager: the list of audio output devices and the one selected. This device offers
// no choice of audio device, so the class only reports that: it is not supported and never has an
// instance.
package lumio.media {
  import lumio.events.EventDispatcher;

  [native(cls="AudioDeviceManagerClass", methods="auto")]
  public final class AudioDeviceManager extends EventDispatcher {
    public function AudioDeviceManager() {
      super();
    }

    public static native function get isSupported():Boolean;
    public static native function getInstance():AudioDeviceManager;

    public static function get audioDeviceManager():AudioDeviceManager {
      return getInstance();
    }

    public native function get deviceNames():Array;
    public native function get selectedDeviceIndex():int;
    public native function set selectedDeviceIndex(value:int):void;
  }
}
