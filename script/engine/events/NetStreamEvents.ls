// Events of media streams: data messages with their stream time (NetDataEvent), stream creation
// (NetMonitorEvent) and packet filtering (NetFilterEvent). The stream field is typed Object until
// the stream classes exist.
package lumio.events {
  import lumio.utils.ByteArray;

  public class NetDataEvent extends Event {
    public static const MEDIA_TYPE_DATA:String = "mediaTypeData";

    private var m_info:Object;
    private var m_timestamp:Number;

    public function NetDataEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                 timestamp:Number = 0, info:Object = null) {
      m_info = null;
      super(type, bubbles, cancelable);
      m_timestamp = timestamp;
      m_info = info;
    }

    public function get timestamp():Number { return m_timestamp; }
    public function get info():Object { return m_info; }

    override public function clone():Event {
      return new NetDataEvent(type, bubbles, cancelable, timestamp, info);
    }

    override public function toString():String {
      return formatToString("NetDataEvent", "type", "bubbles", "cancelable", "eventPhase", "timestamp");
    }
  }

  public class NetMonitorEvent extends Event {
    public static const NET_STREAM_CREATE:String = "netStreamCreate";

    private var m_netStream:Object;

    public function NetMonitorEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    netStream:Object = null) {
      super(type, bubbles, cancelable);
      m_netStream = netStream;
    }

    public function get netStream():Object { return m_netStream; }

    override public function clone():Event {
      return new NetMonitorEvent(type, bubbles, cancelable, netStream);
    }

    override public function toString():String {
      return formatToString("NetMonitorEvent", "type", "bubbles", "cancelable", "eventPhase", "netStream");
    }
  }

  // Declares no type constant of its own; its text form keeps the label of the stream transform
  // event it stands for.
  public class NetFilterEvent extends Event {
    public var header:ByteArray;
    public var data:ByteArray;

    public function NetFilterEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                   header:ByteArray = null, data:ByteArray = null) {
      super(type, bubbles, cancelable);
      this.header = header;
      this.data = data;
    }

    override public function clone():Event {
      return new NetFilterEvent(type, bubbles, cancelable, header, data);
    }

    override public function toString():String {
      return formatToString("NetTransformEvent", "type", "bubbles", "cancelable", "eventPhase", "header", "data");
    }
  }
}
