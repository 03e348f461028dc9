// The encoder settings classes: clamping of mode, quality and key frame interval, the H.264 profile
// and level check, and the enumeration constants.
package {
  import lumio.display.MovieClip;
  import lumio.media.H264Level;
  import lumio.media.H264Profile;
  import lumio.media.H264VideoStreamSettings;
  import lumio.media.StageVideoAvailability;
  import lumio.media.StageVideoAvailabilityReason;
  import lumio.media.VideoCodec;
  import lumio.media.VideoStatus;
  import lumio.media.VideoStreamSettings;

  public class video_settings extends MovieClip {
    public function video_settings() {
      var settings:VideoStreamSettings = new VideoStreamSettings();
      trace("new:", settings.width, settings.height, settings.fps, settings.bandwidth, settings.quality,
            settings.keyFrameInterval, settings.codec);
      for each (var mode:Array in [[0, -1, -5], [4000, 2000, 120], [-7, 1920, NaN], [640, 480, -1], [1, 2, 29.97]]) {
        settings.setMode(mode[0], mode[1], mode[2]);
        trace("setMode(" + mode + "):", settings.width, settings.height, settings.fps);
      }
      for each (var quality:Array in [[-2, -2], [-1, -1], [1000000, 101], [0, 50]]) {
        settings.setQuality(quality[0], quality[1]);
        trace("setQuality(" + quality + "):", settings.bandwidth, settings.quality);
      }
      for each (var interval:int in [-1, 0, -9, 1000, 15]) {
        settings.setKeyFrameInterval(interval);
        trace("setKeyFrameInterval(" + interval + "):", settings.keyFrameInterval);
      }

      var h264:H264VideoStreamSettings = new H264VideoStreamSettings();
      trace("h264:", h264.profile, h264.level, h264.codec, h264.width, h264 is VideoStreamSettings);
      for each (var pair:Array in [["high", "4"], ["main", "6"], ["main", "1b"], [null, "2"], ["baseline", "5.1"],
                                   ["Main", "3"], ["main", 4.1]]) {
        try {
          h264.setProfileLevel(pair[0], pair[1]);
          trace("setProfileLevel(" + pair + "):", h264.profile, h264.level);
        } catch (e:Error) {
          trace("setProfileLevel(" + pair + ") throws", e.name, e.errorID, e.message, "kept", h264.profile, h264.level);
        }
      }

      trace("levels:", H264Level.LEVEL_1, H264Level.LEVEL_1B, H264Level.LEVEL_1_3, H264Level.LEVEL_2_2, H264Level.LEVEL_3_2,
            H264Level.LEVEL_4_2, H264Level.LEVEL_5_1);
      trace("profiles:", H264Profile.BASELINE, H264Profile.MAIN);
      trace("availability:", StageVideoAvailability.AVAILABLE, StageVideoAvailability.UNAVAILABLE);
      trace("reasons:", StageVideoAvailabilityReason.NO_ERROR, StageVideoAvailabilityReason.WMODE_INCOMPATIBLE,
            StageVideoAvailabilityReason.USER_DISABLED, StageVideoAvailabilityReason.DRIVER_TOO_OLD,
            StageVideoAvailabilityReason.UNAVAILABLE);
      trace("status:", VideoStatus.UNAVAILABLE, VideoStatus.SOFTWARE, VideoStatus.ACCELERATED);
      trace("codecs:", VideoCodec.H264AVC, VideoCodec.SORENSON, VideoCodec.VP6);
    }
  }
}
