// DatagramSocket against the loopback peer's UDP echo (socket_peer.py): the error table of bind,
// connect, send, receive and close, the state getters, IPv4 and IPv6 local addresses; unconnected
// datagrams and their "data" events (a slice of the bytes, addresses and ports, nothing for an empty
// datagram), a datagram too long arriving later as "ioError" 3224; a connected socket bound by connect,
// refusing addressed sends. close() dispatches no "close", and a closed socket cannot be bound again.
package {
  import lumio.display.MovieClip;
  import lumio.events.DatagramSocketDataEvent;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.DatagramSocket;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  public class datagram_socket extends MovieClip {
    private var peer:String;
    private var echoPort:int;
    private var held:Array = [];
    private var finished:Boolean = false;

    public function datagram_socket() {
      trace("supported", DatagramSocket.isSupported);
      errors();
      addresses();
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var udpLoader:URLLoader = new URLLoader();
        held.push(udpLoader);
        udpLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
          echoPort = int(udpLoader.data);
          keepAlive();
          unconnected();
        });
        peer = "http://127.0.0.1:" + portLoader.data;
        udpLoader.load(new URLRequest(peer + "/udp-port"));
      });
      portLoader.load(new URLRequest("datagram_socket.peer_port"));
    }

    // Frames take no time on the test host's virtual clock, so the movie could end before a datagram
    // comes back: until the last one arrived, a load from the peer that lasts 10 ms is always under way.
    private function keepAlive():void {
      if (finished) return;
      var loader:URLLoader = new URLLoader();
      held.push(loader);
      loader.addEventListener(Event.COMPLETE, function(event:Event):void { keepAlive(); });
      loader.load(new URLRequest(peer + "/sleep?ms=10"));
    }

    private static function bytesOf(text:String):ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.writeUTFBytes(text);
      return bytes;
    }

    private function attempt(name:String, call:Function):void {
      try {
        call();
        trace(name, "ok");
      } catch (error:Error) {
        trace(name, Object(error).constructor, error.errorID, error.message);
      }
    }

    private function state(name:String, socket:DatagramSocket):void {
      trace(name, socket.bound, socket.connected, socket.localAddress, socket.localPort > 0, socket.remoteAddress,
            socket.remotePort);
    }

    private function errors():void {
      var fresh:DatagramSocket = new DatagramSocket();
      state("fresh", fresh);
      attempt("close before bind", function():void { fresh.close(); });
      attempt("negative port", function():void { fresh.bind(-1); });
      attempt("port 65536", function():void { fresh.bind(65536); });
      attempt("host name", function():void { fresh.bind(0, "localhost"); });
      attempt("not an address", function():void { fresh.bind(0, "1.2.3.4.5"); });
      attempt("bind", function():void { fresh.bind(); });
      state("bound", fresh);
      attempt("second bind", function():void { fresh.bind(); });
      attempt("connect to 0.0.0.0", function():void { fresh.connect("0.0.0.0", 9); });
      attempt("connect to ::", function():void { fresh.connect("::", 9); });
      attempt("connect to empty", function():void { fresh.connect("", 9); });
      attempt("connect to port 0", function():void { fresh.connect("127.0.0.1", 0); });
      attempt("connect to port 65536", function():void { fresh.connect("127.0.0.1", 65536); });
      attempt("connect to host name", function():void { fresh.connect("localhost", 9); });
      attempt("connect across families", function():void { fresh.connect("::1", 9); });
      state("still unconnected", fresh);
      var four:ByteArray = bytesOf("abcd");
      attempt("send null", function():void { fresh.send(null); });
      attempt("send without address", function():void { fresh.send(four); });
      attempt("send to port 0", function():void { fresh.send(four, 0, 0, "127.0.0.1", 0); });
      attempt("send to host name", function():void { fresh.send(four, 0, 0, "localhost", 9); });
      attempt("send past the end", function():void { fresh.send(four, 1, 4, "127.0.0.1", 9); });
      attempt("send nothing", function():void { fresh.send(four, 10, 0); });
      fresh.addEventListener(Event.CLOSE, function(event:Event):void { trace("unexpected", event); });
      attempt("close", function():void { fresh.close(); });
      state("closed", fresh);
      attempt("bind after close", function():void { fresh.bind(); });
      attempt("receive after close", function():void { fresh.receive(); });
      attempt("second close", function():void { fresh.close(); });

      // A bind the system refuses keeps the socket from binding again.
      var refused:DatagramSocket = new DatagramSocket();
      attempt("address not here", function():void { refused.bind(0, "192.0.2.1"); });
      attempt("bind after refusal", function():void { refused.bind(); });
      state("refused", refused);
      refused.close();

      var implicit:DatagramSocket = new DatagramSocket();
      attempt("receive unbound", function():void { implicit.receive(); });
      state("receiving", implicit);
      implicit.close();
    }

    private function addresses():void {
      for each (var address:String in ["127.0.0.1", "::1", "::"]) {
        var local:DatagramSocket = new DatagramSocket();
        local.bind(0, address);
        trace("bound to", address, local.localAddress, local.localPort > 0);
        local.close();
      }
    }

    // Datagrams to the echo: a slice of the bytes comes back; an empty datagram raises nothing; a
    // datagram too long for the socket is told later.
    private function unconnected():void {
      var socket:DatagramSocket = new DatagramSocket();
      held.push(socket);
      socket.bind(0, "127.0.0.1");
      var step:int = 0;
      socket.addEventListener(DatagramSocketDataEvent.DATA, function(event:DatagramSocketDataEvent):void {
        ++step;
        trace("data", step, event.type, event.bubbles, event.cancelable, event.srcAddress, event.srcPort == echoPort,
              event.dstAddress, event.dstPort == socket.localPort, event.data.position, event.data.length,
              event.data.readUTFBytes(event.data.length));
        if (step == 1) {
          socket.send(bytesOf("empty"), 0, 0, "127.0.0.1", echoPort);
        } else if (step == 2) {
          var big:ByteArray = new ByteArray();
          big.length = 70000;
          attempt("send 70000 bytes", function():void { socket.send(big, 0, 0, "127.0.0.1", echoPort); });
        }
      });
      socket.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        trace("ioError", event.errorID, event.text);
        socket.close();
        trace("unconnected closed", socket.bound);
        connected();
      });
      socket.receive();
      state("unconnected", socket);
      socket.send(bytesOf("shell"), 1, 3, "127.0.0.1", echoPort);
    }

    private function connected():void {
      var socket:DatagramSocket = new DatagramSocket();
      held.push(socket);
      attempt("connect", function():void { socket.connect("127.0.0.1", echoPort); });
      trace("connected", socket.bound, socket.connected, socket.localAddress, socket.localPort > 0,
            socket.remoteAddress, socket.remotePort == echoPort);
      var ping:ByteArray = bytesOf("ping");
      attempt("send with address", function():void { socket.send(ping, 0, 0, "127.0.0.1", echoPort); });
      attempt("send with empty address", function():void { socket.send(ping, 0, 0, ""); });
      attempt("send with port", function():void { socket.send(ping, 0, 0, null, 1); });
      socket.addEventListener(DatagramSocketDataEvent.DATA, function(event:DatagramSocketDataEvent):void {
        trace("connected data", event.srcAddress, event.srcPort == echoPort, event.dstAddress,
              event.data.readUTFBytes(event.data.length));
        socket.close();
        state("connected closed", socket);
        trace("done");
        finished = true;
      });
      socket.receive();
      attempt("send", function():void { socket.send(ping, 0, 0, null, 0); });
    }
  }
}
