// Read-only facts about the device and the runtime. Each getter reads one key of the player's
// capability table (the natives), which answers false, null or 0 for a key it does not hold.
package lumio.system {
  [native(cls="CapabilitiesClass", methods="auto")]
  public final class Capabilities {
    public function Capabilities() {}

    private static native function booleanValue(key:String):Boolean;
    private static native function textValue(key:String):String;
    private static native function numberValue(key:String):Number;
    private static native function textListValue(key:String):Array;
    // "finger", "stylus" or "none".
    private static native function get touchscreenKind():int;

    public static function get isEmbeddedInPallix():Boolean { return booleanValue("isEmbeddedInPallix"); }
    public static function get hasEmbeddedVideo():Boolean { return booleanValue("hasEmbeddedVideo"); }
    public static function get hasAudio():Boolean { return booleanValue("hasAudio"); }
    public static function get avHardwareDisable():Boolean { return booleanValue("avHardwareDisable"); }
    public static function get hasAccessibility():Boolean { return booleanValue("hasAccessibility"); }
    public static function get hasAudioEncoder():Boolean { return booleanValue("hasAudioEncoder"); }
    public static function get hasMP3():Boolean { return booleanValue("hasMP3"); }
    public static function get hasPrinting():Boolean { return booleanValue("hasPrinting"); }
    public static function get hasScreenBroadcast():Boolean { return booleanValue("hasScreenBroadcast"); }
    public static function get hasScreenPlayback():Boolean { return booleanValue("hasScreenPlayback"); }
    public static function get hasStreamingAudio():Boolean { return booleanValue("hasStreamingAudio"); }
    public static function get hasStreamingVideo():Boolean { return booleanValue("hasStreamingVideo"); }
    public static function get hasVideoEncoder():Boolean { return booleanValue("hasVideoEncoder"); }
    public static function get isDebugger():Boolean { return booleanValue("isDebugger"); }
    public static function get localFileReadDisable():Boolean { return booleanValue("localFileReadDisable"); }
    public static function get hasIME():Boolean { return booleanValue("hasIME"); }
    public static function get hasTLS():Boolean { return booleanValue("hasTLS"); }
    public static function get supports32BitProcesses():Boolean { return booleanValue("supports32BitProcesses"); }
    public static function get supports64BitProcesses():Boolean { return booleanValue("supports64BitProcesses"); }

    public static function get language():String { return textValue("language"); }
    public static function get manufacturer():String { return textValue("manufacturer"); }
    public static function get os():String { return textValue("os"); }
    public static function get cpuArchitecture():String { return textValue("cpuArchitecture"); }
    public static function get playerType():String { return textValue("playerType"); }
    public static function get serverString():String { return textValue("serverString"); }
    public static function get version():String { return textValue("version"); }
    public static function get screenColor():String { return textValue("screenColor"); }
    public static function get maxLevelIDC():String { return textValue("maxLevelIDC"); }

    public static function get pixelAspectRatio():Number { return numberValue("pixelAspectRatio"); }
    public static function get screenDPI():Number { return numberValue("screenDPI"); }
    public static function get screenResolutionX():Number { return numberValue("screenResolutionX"); }
    public static function get screenResolutionY():Number { return numberValue("screenResolutionY"); }
    public static function get cpuAddressSize():Number { return numberValue("cpuAddressSize"); }
    // A key the table never holds.
    public static function get _internal():uint { return uint(numberValue("_internal")); }

    public static function get languages():Array { return textListValue("languages"); }

    public static function get touchscreenType():String {
      var kind:int = touchscreenKind;
      return kind == 1 ? TouchscreenType.FINGER : kind == 2 ? TouchscreenType.STYLUS : TouchscreenType.NONE;
    }

    // No multichannel audio format is played.
    public static function hasMultiChannelAudio(type:String):Boolean { return false; }
  }

  // The kinds of touch screen Capabilities.touchscreenType names.
  public final class TouchscreenType {
    public static const FINGER:String = "finger";
    public static const STYLUS:String = "stylus";
    public static const NONE:String = "none";
  }
}
