// A camera or camera-roll result: the promise of the chosen media. Typed Object until the media
// classes exist.
package lumio.events {
  public class MediaEvent extends Event {
    public static const COMPLETE:String = "complete";
    public static const SELECT:String = "select";

    private var m_data:Object;

    public function MediaEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, data:Object = null) {
      super(type, bubbles, cancelable);
      m_data = data;
    }

    public function get data():Object { return m_data; }

    override public function clone():Event {
      return new MediaEvent(type, bubbles, cancelable, data);
    }

    override public function toString():String {
      return formatToString("MediaEvent", "type", "bubbles", "cancelable", "data");
    }
  }
}
