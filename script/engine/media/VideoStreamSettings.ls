// The encoder settings of a published video stream: size, frame rate, bandwidth, quality and key
// frame interval, each -1 until set (the camera's own value), clamped to what an encoder takes.
package lumio.media {
  public class VideoStreamSettings {
    private var m_height:int = -1;
    private var m_width:int = -1;
    private var m_fps:Number = -1;
    private var m_bandwidth:int = -1;
    private var m_quality:int = -1;
    private var m_keyFrameInterval:int = -1;

    public function VideoStreamSettings() {
    }

    // A side below 1 other than -1 becomes 1, above 1920 becomes 1920; a frame rate that is NaN or
    // negative (other than -1) becomes 0, above 60 becomes 60.
    public function setMode(width:int, height:int, fps:Number):void {
      m_width = clampedSide(width);
      m_height = clampedSide(height);
      if (isNaN(fps) || (fps < 0 && fps != -1)) fps = 0;
      m_fps = fps > 60 ? 60 : fps;
    }

    private static function clampedSide(value:int):int {
      if (value < 1 && value != -1) return 1;
      return value > 1920 ? 1920 : value;
    }

    public function get width():int { return m_width; }
    public function get height():int { return m_height; }
    public function get fps():Number { return m_fps; }

    // Values below -1 become 0; the quality is at most 100, the bandwidth unbounded.
    public function setQuality(bandwidth:int, quality:int):void {
      m_bandwidth = bandwidth < -1 ? 0 : bandwidth;
      m_quality = quality < -1 ? 0 : (quality > 100 ? 100 : quality);
    }

    public function get bandwidth():int { return m_bandwidth; }
    public function get quality():int { return m_quality; }

    // Below 1 other than -1 becomes 1, above 300 becomes 300.
    public function setKeyFrameInterval(keyFrameInterval:int):void {
      if (keyFrameInterval < 1 && keyFrameInterval != -1) keyFrameInterval = 1;
      m_keyFrameInterval = keyFrameInterval > 300 ? 300 : keyFrameInterval;
    }

    public function get keyFrameInterval():int { return m_keyFrameInterval; }

    public function get codec():String { return VideoCodec.SORENSON; }
  }

  // The settings of an H.264 stream: a profile and a level besides the base settings.
  public class H264VideoStreamSettings extends VideoStreamSettings {
    private static const LEVELS:Array = [H264Level.LEVEL_1, H264Level.LEVEL_1B, H264Level.LEVEL_1_1, H264Level.LEVEL_1_2,
        H264Level.LEVEL_1_3, H264Level.LEVEL_2, H264Level.LEVEL_2_1, H264Level.LEVEL_2_2, H264Level.LEVEL_3,
        H264Level.LEVEL_3_1, H264Level.LEVEL_3_2, H264Level.LEVEL_4, H264Level.LEVEL_4_1, H264Level.LEVEL_4_2,
        H264Level.LEVEL_5, H264Level.LEVEL_5_1];

    private var m_profile:String;
    private var m_level:String;

    public function H264VideoStreamSettings() {
      super();
      m_profile = H264Profile.BASELINE;
      m_level = H264Level.LEVEL_2_1;
    }

    override public function get codec():String { return VideoCodec.H264AVC; }

    // ArgumentError 2008 naming "profile" or "level" for a value outside the constants; nothing is
    // stored unless both are accepted.
    public function setProfileLevel(profile:String, level:String):void {
      profile = String(profile);
      level = String(level);
      if (profile != H264Profile.BASELINE && profile != H264Profile.MAIN) Error.throwError(ArgumentError, 2008, "profile");
      if (LEVELS.indexOf(level) < 0) Error.throwError(ArgumentError, 2008, "level");
      m_profile = profile;
      m_level = level;
    }

    public function get profile():String { return m_profile; }
    public function get level():String { return m_level; }
  }
}
