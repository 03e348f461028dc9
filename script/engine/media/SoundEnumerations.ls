// The string constants of the sound API: audio decoders, playback modes, codecs and the reasons of
// an audio output change.
package lumio.media {
  public final class AudioDecoder {
    public static const DOLBY_DIGITAL:String = "DolbyDigital";
    public static const DOLBY_DIGITAL_PLUS:String = "DolbyDigitalPlus";
    public static const DTS:String = "DTS";
    public static const DTS_EXPRESS:String = "DTSExpress";
    public static const DTS_HD_HIGH_RESOLUTION_AUDIO:String = "DTSHDHighResolutionAudio";
    public static const DTS_HD_MASTER_AUDIO:String = "DTSHDMasterAudio";

    public function AudioDecoder() {
      super();
    }
  }

  public final class AudioPlaybackMode {
    public static const AMBIENT:String = "ambient";
    public static const MEDIA:String = "media";
    public static const VOICE:String = "voice";

    public function AudioPlaybackMode() {
      super();
    }
  }

  public final class SoundCodec {
    public static const NELLYMOSER:String = "NellyMoser";
    public static const SPEEX:String = "Speex";
    public static const PCMA:String = "pcma";
    public static const PCMU:String = "pcmu";

    public function SoundCodec() {
      super();
    }
  }

  public final class AudioOutputChangeReason {
    public static const USER_SELECTION:String = "userSelection";
    public static const DEVICE_CHANGE:String = "deviceChange";

    public function AudioOutputChangeReason() {
      super();
    }
  }
}
