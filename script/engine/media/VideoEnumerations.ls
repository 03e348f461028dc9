// The string constants of the video API: H.264 levels and profiles, stage video availability and its
// reasons, render states and codecs.
package lumio.media {
  public final class H264Level {
    public static const LEVEL_1:String = "1";
    public static const LEVEL_1B:String = "1b";
    public static const LEVEL_1_1:String = "1.1";
    public static const LEVEL_1_2:String = "1.2";
    public static const LEVEL_1_3:String = "1.3";
    public static const LEVEL_2:String = "2";
    public static const LEVEL_2_1:String = "2.1";
    public static const LEVEL_2_2:String = "2.2";
    public static const LEVEL_3:String = "3";
    public static const LEVEL_3_1:String = "3.1";
    public static const LEVEL_3_2:String = "3.2";
    public static const LEVEL_4:String = "4";
    public static const LEVEL_4_1:String = "4.1";
    public static const LEVEL_4_2:String = "4.2";
    public static const LEVEL_5:String = "5";
    public static const LEVEL_5_1:String = "5.1";
  }

  public final class H264Profile {
    public static const BASELINE:String = "baseline";
    public static const MAIN:String = "main";
  }

  public final class StageVideoAvailability {
    public static const AVAILABLE:String = "available";
    public static const UNAVAILABLE:String = "unavailable";
  }

  public final class StageVideoAvailabilityReason {
    public static const NO_ERROR:String = "noError";
    public static const WMODE_INCOMPATIBLE:String = "wModeIncompatible";
    public static const USER_DISABLED:String = "userDisabled";
    public static const DRIVER_TOO_OLD:String = "driverTooOld";
    public static const UNAVAILABLE:String = "unavailable";
  }

  public final class VideoStatus {
    public static const UNAVAILABLE:String = "unavailable";
    public static const SOFTWARE:String = "software";
    public static const ACCELERATED:String = "accelerated";
  }

  public final class VideoCodec {
    public static const H264AVC:String = "H264Avc";
    public static const SORENSON:String = "Sorenson";
    public static const VP6:String = "VP6";
  }
}
