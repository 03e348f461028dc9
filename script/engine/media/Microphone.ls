// A microphone: the static members list the microphones and make Microphone objects for them; an
// object reads and sets its microphone's capture settings, plays it back on the movie and delivers
// its samples to "sampleData" listeners. Every member of Microphone is native; the enhanced options
// and their modes are plain script.
package lumio.media {
  import lumio.events.EventDispatcher;

  [native(cls="MicrophoneClass", instance="MicrophoneObject", methods="auto", create="instance")]
  public final class Microphone extends EventDispatcher {
    public function Microphone() {
      super();
    }

    public static native function get isSupported():Boolean;
    public static native function getMicrophone(index:int = -1):Microphone;
    public static native function getEnhancedMicrophone(index:int = -1):Microphone;
    public static native function get names():Array;
    public static native function get permissionStatus():String;

    public native function get gain():Number;
    public native function set gain(gain:Number):void;
    public native function get rate():int;
    public native function set rate(rate:int):void;
    public native function get codec():String;
    public native function set codec(codec:String):void;
    public native function get framesPerPacket():int;
    public native function set framesPerPacket(frames:int):void;
    public native function get encodeQuality():int;
    public native function set encodeQuality(quality:int):void;
    public native function get noiseSuppressionLevel():int;
    public native function set noiseSuppressionLevel(level:int):void;
    public native function get enableVAD():Boolean;
    public native function set enableVAD(enable:Boolean):void;
    public native function setSilenceLevel(silenceLevel:Number, timeout:int = -1):void;
    public native function get silenceLevel():Number;
    public native function get silenceTimeout():int;
    public native function setUseEchoSuppression(useEchoSuppression:Boolean):void;
    public native function get useEchoSuppression():Boolean;
    public native function get activityLevel():Number;
    public native function get muted():Boolean;
    public native function get index():int;
    public native function get name():String;
    public native function setLoopBack(state:Boolean = true):void;
    public native function get soundTransform():SoundTransform;
    public native function set soundTransform(sndTransform:SoundTransform):void;
    public native function get enhancedOptions():MicrophoneEnhancedOptions;
    public native function set enhancedOptions(options:MicrophoneEnhancedOptions):void;
    public native function requestPermission():void;
  }

  public final class MicrophoneEnhancedMode {
    public static const FULL_DUPLEX:String = "fullDuplex";
    public static const HALF_DUPLEX:String = "halfDuplex";
    public static const HEADSET:String = "headset";
    public static const SPEAKER_MUTE:String = "speakerMute";
    public static const OFF:String = "off";

    public function MicrophoneEnhancedMode() {
      super();
    }
  }

  public final class MicrophoneEnhancedOptions {
    private var m_mode:String;
    private var m_echoPath:int;
    private var m_nlp:Boolean;
    private var m_isVoiceDetected:int;

    public function MicrophoneEnhancedOptions() {
      super();
      m_mode = MicrophoneEnhancedMode.FULL_DUPLEX;
      m_echoPath = 128;
      m_nlp = true;
      m_isVoiceDetected = -1;
    }

    public function get mode():String {
      return m_mode;
    }
    // Only the five modes are taken.
    public function set mode(mode:String):void {
      if (mode == MicrophoneEnhancedMode.FULL_DUPLEX || mode == MicrophoneEnhancedMode.HALF_DUPLEX ||
          mode == MicrophoneEnhancedMode.HEADSET || mode == MicrophoneEnhancedMode.SPEAKER_MUTE ||
          mode == MicrophoneEnhancedMode.OFF) {
        m_mode = mode;
      }
    }
    public function get echoPath():int {
      return m_echoPath;
    }
    // The echo path is 128 or 256 milliseconds.
    public function set echoPath(echoPath:int):void {
      if (echoPath == 128 || echoPath == 256) m_echoPath = echoPath;
    }
    public function get nonLinearProcessing():Boolean {
      return m_nlp;
    }
    public function set nonLinearProcessing(enabled:Boolean):void {
      m_nlp = enabled;
    }
    public function get autoGain():Boolean {
      return false;
    }
    public function set autoGain(enabled:Boolean):void {
    }
    public function get isVoiceDetected():int {
      return m_isVoiceDetected;
    }
    public function set isVoiceDetected(detected:int):void {
      m_isVoiceDetected = detected;
    }
  }
}
