// ServerSocket against a loopback peer (socket_peer.py, driven over HTTP): the bind and listen error
// table, the state getters, IPv6 and IPv4 local addresses; a connection accepted and delivered as a
// connected Socket in "connect", whose close the peer sees; close() dispatches no "close"; a
// connection that arrives after the script closed its listener is closed, not left open; a closed
// socket cannot be bound again.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.ServerSocketConnectEvent;
  import lumio.net.ServerSocket;
  import lumio.net.Socket;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  public class server_socket extends MovieClip {
    private var peer:String;
    private var server:ServerSocket;
    private var held:Array = [];
    private var accepted:Array = [];

    public function server_socket() {
      trace("supported", ServerSocket.isSupported);
      errors();
      addresses();
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        peer = "http://127.0.0.1:" + portLoader.data;
        acceptOne();
      });
      portLoader.load(new URLRequest("server_socket.peer_port"));
    }

    private function attempt(name:String, call:Function):void {
      try {
        call();
        trace(name, "ok");
      } catch (error:Error) {
        trace(name, Object(error).constructor, error.message);
      }
    }

    private function errors():void {
      var fresh:ServerSocket = new ServerSocket();
      trace("fresh", fresh.bound, fresh.listening, fresh.localAddress, fresh.localPort);
      attempt("listen before bind", function():void { fresh.listen(); });
      attempt("close before bind", function():void { fresh.close(); });
      attempt("negative port", function():void { fresh.bind(-1); });
      attempt("port 65536", function():void { fresh.bind(65536); });
      attempt("host name", function():void { fresh.bind(8080, "localhost"); });
      attempt("not an address", function():void { fresh.bind(0, "1.2.3.4.5"); });
      attempt("address not here", function():void { fresh.bind(0, "192.0.2.1"); });
      trace("after refusals", fresh.bound, fresh.listening);
      attempt("bind", function():void { fresh.bind(); });
      trace("bound", fresh.bound, fresh.listening, fresh.localAddress, fresh.localPort > 0);
      attempt("second bind", function():void { fresh.bind(); });
      attempt("negative backlog", function():void { fresh.listen(-1); });
      fresh.addEventListener(Event.CLOSE, function(event:Event):void { trace("unexpected", event); });
      attempt("close", function():void { fresh.close(); });
      trace("closed", fresh.bound, fresh.listening, fresh.localAddress, fresh.localPort);
      attempt("bind after close", function():void { fresh.bind(); });
      attempt("second close", function():void { fresh.close(); });
    }

    private function addresses():void {
      for each (var address:String in ["127.0.0.1", "::1", "::"]) {
        var local:ServerSocket = new ServerSocket();
        local.bind(0, address);
        trace("bound to", address, local.localAddress, local.localPort > 0);
        local.close();
      }
    }

    private function ask(path:String, then:Function):void {
      var loader:URLLoader = new URLLoader();
      held.push(loader);
      loader.addEventListener(Event.COMPLETE, function(event:Event):void { then(String(loader.data)); });
      loader.load(new URLRequest(peer + path));
    }

    // One connection: "connect" carries a connected Socket whose far end is the peer's connection;
    // closing it ends the peer's stream.
    private function acceptOne():void {
      server = new ServerSocket();
      server.bind(0, "127.0.0.1");
      server.listen(0);
      trace("listening", server.listening, server.bound);
      server.addEventListener(Event.CLOSE, function(event:Event):void { trace("unexpected", event); });
      var peerPort:String = null;
      var socket:Socket = null;
      var both:Function = function():void {
        if (peerPort == null || socket == null) return;
        trace("socket", socket.connected, socket.remoteAddress, String(socket.remotePort) == peerPort,
              socket.localAddress, socket.localPort == server.localPort);
        socket.close();
        trace("socket closed", socket.connected);
        attempt("socket second close", function():void { socket.close(); });
        ask("/await-close?index=0", function(answer:String):void {
          trace("peer sees", answer);
          acceptLate();
        });
      };
      server.addEventListener(ServerSocketConnectEvent.CONNECT, function(event:ServerSocketConnectEvent):void {
        trace("connect", event.type, event.bubbles, event.cancelable, event.socket is Socket);
        socket = event.socket as Socket;
        accepted.push(socket);
        both();
      });
      ask("/connect?count=1&port=" + server.localPort, function(answer:String):void {
        peerPort = answer;
        both();
      });
    }

    // Two connections in a row: the listener is closed in the first one's "connect", so the second,
    // accepted or still waiting, never reaches the script and its descriptor is closed (or, coming after
    // the close, it is refused).
    private function acceptLate():void {
      var late:ServerSocket = new ServerSocket();
      held.push(late);
      late.bind(0, "127.0.0.1");
      late.listen();
      var connects:int = 0;
      var answered:Boolean = false;
      // Once the peer has both connections and the script has closed the listener, the second one
      // must end.
      var both:Function = function():void {
        if (!answered || connects == 0) return;
        ask("/await-close?index=2", function(answer:String):void {
          trace("second connection", answer, "connects", connects);
          server.close();
          trace("done");
        });
      };
      late.addEventListener(ServerSocketConnectEvent.CONNECT, function(event:ServerSocketConnectEvent):void {
        ++connects;
        trace("late connect", connects);
        Socket(event.socket).close();
        late.close();
        both();
      });
      ask("/connect?count=2&port=" + late.localPort, function(answer:String):void {
        answered = true;
        both();
      });
    }
  }
}
