// Video rendering state: of stage video, of a video object and of a video texture, and whether
// stage video is available. None of them clones or prints its data: a clone is a plain Event.
// The constant fields (codecInfo, reason, driver) are set by no constructor; native code that
// creates these events writes them afterwards.
package lumio.events {
  public class StageVideoEvent extends Event {
    public static const RENDER_STATE:String = "renderState";
    // Values of status, not event types.
    public static const RENDER_STATUS_UNAVAILABLE:String = "unavailable";
    public static const RENDER_STATUS_SOFTWARE:String = "software";
    public static const RENDER_STATUS_ACCELERATED:String = "accelerated";

    private var m_status:String;
    private var m_colorSpace:String;
    public const codecInfo:String;

    public function StageVideoEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    status:String = null, colorSpace:String = null) {
      super(type, bubbles, cancelable);
      m_status = status;
      m_colorSpace = colorSpace;
    }

    public function get status():String { return m_status; }
    public function get colorSpace():String { return m_colorSpace; }
  }

  public class StageVideoAvailabilityEvent extends Event {
    public static const STAGE_VIDEO_AVAILABILITY:String = "stageVideoAvailability";

    private var m_availability:String;
    public const reason:String;
    public const driver:String;

    public function StageVideoAvailabilityEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                                availability:String = null) {
      super(type, bubbles, cancelable);
      m_availability = availability;
    }

    public function get availability():String { return m_availability; }
  }

  public class VideoEvent extends Event {
    public static const RENDER_STATE:String = "renderState";
    // Values of status, not event types.
    public static const RENDER_STATUS_UNAVAILABLE:String = "unavailable";
    public static const RENDER_STATUS_SOFTWARE:String = "software";
    public static const RENDER_STATUS_ACCELERATED:String = "accelerated";

    private var m_status:String;
    public const codecInfo:String;

    public function VideoEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, status:String = null) {
      super(type, bubbles, cancelable);
      m_status = status;
    }

    public function get status():String { return m_status; }
  }

  public class VideoTextureEvent extends Event {
    public static const RENDER_STATE:String = "renderState";

    private var m_status:String;
    private var m_colorSpace:String;
    public const codecInfo:String;

    public function VideoTextureEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                      status:String = null, colorSpace:String = null) {
      super(type, bubbles, cancelable);
      m_status = status;
      m_colorSpace = colorSpace;
    }

    public function get status():String { return m_status; }
    public function get colorSpace():String { return m_colorSpace; }
  }
}
