// Sound: the audio output route changed (a clone is a plain Event), and a sound asks for more
// sample data to be written into its byte array.
package lumio.events {
  import lumio.utils.ByteArray;

  public class AudioOutputChangeEvent extends Event {
    public static const AUDIO_OUTPUT_CHANGE:String = "audioOutputChange";

    private var m_reason:String;

    public function AudioOutputChangeEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                           reason:String = null) {
      super(type, bubbles, cancelable);
      m_reason = reason;
    }

    public function get reason():String { return m_reason; }
  }

  public class SampleDataEvent extends Event {
    public static const SAMPLE_DATA:String = "sampleData";

    private var m_position:Number;
    private var m_data:ByteArray;

    public function SampleDataEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    position:Number = 0, data:ByteArray = null) {
      super(type, bubbles, cancelable);
      m_position = position;
      m_data = data;
    }

    public function get position():Number { return m_position; }
    public function set position(value:Number):void { m_position = value; }
    public function get data():ByteArray { return m_data; }
    public function set data(value:ByteArray):void { m_data = value; }

    override public function clone():Event {
      return new SampleDataEvent(type, bubbles, cancelable, position, data);
    }

    override public function toString():String {
      return formatToString("SampleDataEvent", "type", "bubbles", "cancelable", "eventPhase", "position", "data");
    }
  }
}
