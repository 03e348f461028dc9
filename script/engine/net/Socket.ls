// A connected TCP socket. So far a Socket is connected only by a ServerSocket, which hands it an
// accepted connection; it answers its addresses and closes.
package lumio.net {
  import lumio.events.EventDispatcher;

  [native(cls="SocketClass", instance="SocketObject", methods="auto", create="instance")]
  public class Socket extends EventDispatcher {
    public function Socket() {
      super();
    }

    public native function get connected():Boolean;
    public native function get localAddress():String;
    public native function get localPort():int;
    public native function get remoteAddress():String;
    public native function get remotePort():int;
    // IOError 2002 when not connected.
    public native function close():void;
  }
}
