// Results of the socket services: a received datagram, an accepted connection and a name lookup.
// The socket field is typed Object until the socket classes exist.
package lumio.events {
  import lumio.utils.ByteArray;

  public class DatagramSocketDataEvent extends Event {
    public static const DATA:String = "data";

    private var _srcAddress:String = "";
    private var _srcPort:int = 0;
    private var _dstAddress:String = "";
    private var _dstPort:int = 0;
    private var _data:ByteArray = null;

    public function DatagramSocketDataEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                            srcAddress:String = "", srcPort:int = 0, dstAddress:String = "",
                                            dstPort:int = 0, data:ByteArray = null) {
      super(type, bubbles, cancelable);
      this.srcAddress = srcAddress;
      this.srcPort = srcPort;
      this.dstAddress = dstAddress;
      this.dstPort = dstPort;
      this.data = data;
    }

    public function get srcAddress():String { return _srcAddress; }
    public function set srcAddress(value:String):void { _srcAddress = value; }
    public function get srcPort():int { return _srcPort; }
    public function set srcPort(value:int):void { _srcPort = value; }
    public function get dstAddress():String { return _dstAddress; }
    public function set dstAddress(value:String):void { _dstAddress = value; }
    public function get dstPort():int { return _dstPort; }
    public function set dstPort(value:int):void { _dstPort = value; }
    public function get data():ByteArray { return _data; }
    public function set data(value:ByteArray):void { _data = value; }

    override public function clone():Event {
      return new DatagramSocketDataEvent(type, bubbles, cancelable, srcAddress, srcPort, dstAddress, dstPort, data);
    }

    override public function toString():String {
      return formatToString("DatagramSocketDataEvent", "type", "bubbles", "cancelable", "srcAddress", "srcPort",
                            "dstAddress", "dstPort", "data");
    }
  }

  public class ServerSocketConnectEvent extends Event {
    public static const CONNECT:String = "connect";

    private var _socket:Object = null;

    public function ServerSocketConnectEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                             socket:Object = null) {
      super(type, bubbles, cancelable);
      this.socket = socket;
    }

    public function get socket():Object { return _socket; }
    public function set socket(value:Object):void { _socket = value; }

    override public function clone():Event {
      return new ServerSocketConnectEvent(type, bubbles, cancelable, socket);
    }

    override public function toString():String {
      return formatToString("ServerSocketConnectEvent", "type", "bubbles", "cancelable", "socket");
    }
  }

  public class DNSResolverEvent extends Event {
    public static const LOOKUP:String = "lookup";

    private var _host:String = "";
    private var _resourceRecords:Array = null;

    public function DNSResolverEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, host:String = "",
                                     resourceRecords:Array = null) {
      super(type, bubbles, cancelable);
      this.host = host;
      this.resourceRecords = resourceRecords;
    }

    public function get host():String { return _host; }
    public function set host(value:String):void { _host = value; }
    public function get resourceRecords():Array { return _resourceRecords; }
    public function set resourceRecords(value:Array):void { _resourceRecords = value; }

    override public function clone():Event {
      return new DNSResolverEvent(type, bubbles, cancelable, host, resourceRecords);
    }

    override public function toString():String {
      return formatToString("DNSResolverEvent", "type", "bubbles", "cancelable", "host", "resourceRecords");
    }
  }
}
