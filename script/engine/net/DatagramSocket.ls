// A UDP socket for application content: bind to a local port and address (numeric only), optionally
// connect to one peer, send datagrams, and after receive() hear each arriving datagram as a
// DatagramSocketDataEvent "data". A datagram too long to send arrives later as "ioError" 3224. A closed
// socket is never bound again. The natives hold the platform socket and its receive thread.
package lumio.net {
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;

  [native(cls="DatagramSocketClass", instance="DatagramSocketObject", methods="auto", create="instance")]
  public class DatagramSocket extends EventDispatcher {
    // SecurityError 3205 outside the application sandbox.
    public function DatagramSocket() {
      super();
      checkSandbox();
    }

    public static native function get isSupported():Boolean;

    public native function bind(localPort:int = 0, localAddress:String = "0.0.0.0"):void;
    public native function connect(remoteAddress:String, remotePort:int):void;
    public native function receive():void;
    public native function close():void;
    public native function send(bytes:ByteArray, offset:uint = 0, length:uint = 0, address:String = null,
                                port:int = 0):void;

    public native function get connected():Boolean;
    public native function get bound():Boolean;
    public native function get localAddress():String;
    public native function get localPort():int;
    public native function get remoteAddress():String;
    public native function get remotePort():int;

    private native function checkSandbox():void;
  }
}
