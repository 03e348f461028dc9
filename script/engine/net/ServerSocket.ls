// A listening TCP socket: bind to a local port and address (numeric only), then listen; every accepted
// connection arrives as a Socket in a ServerSocketConnectEvent "connect". The natives own the listening
// descriptor and its accept thread.
package lumio.net {
  import lumio.events.EventDispatcher;

  [native(cls="ServerSocketClass", instance="ServerSocketObject", methods="auto", create="instance")]
  public class ServerSocket extends EventDispatcher {
    // SecurityError 3205 outside the application sandbox.
    public function ServerSocket() {
      super();
      checkSandbox();
    }

    public static native function get isSupported():Boolean;

    public function bind(localPort:int = 0, localAddress:String = "0.0.0.0"):void {
      internalBind(localPort, localAddress);
    }

    public function listen(backlog:int = 0):void {
      internalListen(backlog);
    }

    public function close():void {
      internalClose();
    }

    public function get listening():Boolean { return internalListening; }
    public function get bound():Boolean { return internalBound; }
    public native function get localAddress():String;
    public native function get localPort():int;

    private native function checkSandbox():void;
    private native function internalBind(port:int, address:String):void;
    private native function internalListen(backlog:int):void;
    private native function internalClose():void;
    private native function get internalListening():Boolean;
    private native function get internalBound():Boolean;
  }
}
