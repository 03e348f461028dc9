// The device facts scripts read, from the headless device profile (a pad, system 14.0, scale 1,
// English) and the runtime's own record; keys the table never holds read as empty.
package {
  import lumio.display.MovieClip;
  import lumio.system.Capabilities;
  import lumio.system.TouchscreenType;

  public class capabilities extends MovieClip {
    public function capabilities() {
      var names:Array = ["version", "manufacturer", "os", "playerType", "language", "languages", "cpuArchitecture",
                         "cpuAddressSize", "screenResolutionX", "screenResolutionY", "screenDPI", "screenColor",
                         "pixelAspectRatio", "maxLevelIDC", "touchscreenType", "isDebugger", "hasAudio",
                         "hasStreamingAudio", "hasStreamingVideo", "hasEmbeddedVideo", "hasMP3", "hasAudioEncoder",
                         "hasVideoEncoder", "hasAccessibility", "hasPrinting", "hasScreenPlayback",
                         "hasScreenBroadcast", "avHardwareDisable", "localFileReadDisable", "hasTLS", "hasIME",
                         "isEmbeddedInPallix", "supports32BitProcesses", "supports64BitProcesses", "_internal"];
      for each (var name:String in names) trace(name, Capabilities[name]);
      trace("serverString", Capabilities.serverString);
      trace("multichannel", Capabilities.hasMultiChannelAudio("DolbyDigital"), Capabilities.hasMultiChannelAudio(null));
      trace("types", TouchscreenType.FINGER, TouchscreenType.STYLUS, TouchscreenType.NONE);
      trace("same", Capabilities.languages == Capabilities.languages);
    }
  }
}
