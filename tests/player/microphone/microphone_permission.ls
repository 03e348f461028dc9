// A device that denies the microphone: the permission status, the members that need the permission
// raising PermissionError 3800 and those that do not, and requestPermission's event.
package {
  import lumio.display.MovieClip;
  import lumio.events.PermissionEvent;
  import lumio.media.Microphone;
  import lumio.media.SoundTransform;

  public class microphone_permission extends MovieClip {
    public function microphone_permission() {
      trace("status:", Microphone.permissionStatus, Microphone.isSupported, Microphone.names.join("|"));
      var mic:Microphone = Microphone.getMicrophone();
      trace("free:", mic.name, mic.muted, mic.enhancedOptions = null);
      mic.setSilenceLevel(20, 100);
      var guarded:Array = [
        ["gain", function():* { return mic.gain; }],
        ["rate", function():* { return mic.rate; }],
        ["codec", function():* { return mic.codec; }],
        ["codec=", function():* { mic.codec = "speex"; }],
        ["framesPerPacket", function():* { return mic.framesPerPacket; }],
        ["encodeQuality", function():* { return mic.encodeQuality; }],
        ["noiseSuppressionLevel", function():* { return mic.noiseSuppressionLevel; }],
        ["enableVAD", function():* { return mic.enableVAD; }],
        ["silenceLevel", function():* { return mic.silenceLevel; }],
        ["silenceTimeout", function():* { return mic.silenceTimeout; }],
        ["useEchoSuppression", function():* { return mic.useEchoSuppression; }],
        ["setUseEchoSuppression", function():* { mic.setUseEchoSuppression(true); }],
        ["activityLevel", function():* { return mic.activityLevel; }],
        ["index", function():* { return mic.index; }],
        ["setLoopBack", function():* { mic.setLoopBack(); }],
        ["soundTransform", function():* { return mic.soundTransform; }],
        ["soundTransform=", function():* { mic.soundTransform = new SoundTransform(); }],
        ["enhancedOptions", function():* { return mic.enhancedOptions; }]
      ];
      for each (var entry:Array in guarded) {
        try {
          entry[1]();
          trace(entry[0], "allowed");
        } catch (e:Error) {
          trace(entry[0], e.name, e.errorID, e.message);
        }
      }
      mic.addEventListener(PermissionEvent.PERMISSION_STATUS, function(event:PermissionEvent):void {
        trace("permission event:", event.type, event.status);
      });
      mic.requestPermission();
      // A Microphone made with new asks the permission too.
      try {
        trace(new Microphone().gain);
      } catch (e:Error) {
        trace("new Microphone:", e.errorID);
      }
    }
  }
}
