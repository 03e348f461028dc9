// The audio device manager on a device without a choice of audio device: not supported, no shared
// instance on any call, and an instance made by hand lists no devices and keeps the first selected.
package {
  import lumio.display.MovieClip;
  import lumio.events.EventDispatcher;
  import lumio.media.AudioDeviceManager;

  public class audio_device_manager extends MovieClip {
    public function audio_device_manager() {
      for (var call:int = 0; call < 2; call++) {
        trace("supported:", AudioDeviceManager.isSupported, "shared:", AudioDeviceManager.audioDeviceManager,
              AudioDeviceManager.getInstance());
      }
      var manager:AudioDeviceManager = new AudioDeviceManager();
      trace("dispatcher:", manager is EventDispatcher, "names:", manager.deviceNames);
      for each (var index:int in [3, -1, 0x7fffffff]) {
        manager.selectedDeviceIndex = index;
        trace("selected after", index, "->", manager.selectedDeviceIndex);
      }
    }
  }
}
