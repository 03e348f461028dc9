// Reports the player's net streams: from its construction a monitor hears NetMonitorEvent
// "netStreamCreate" for each new stream, and listStreams() lists the streams the calling code may
// access. Streams are typed Object here, as NetMonitorEvent carries them.
package lumio.net {
  import lumio.events.EventDispatcher;

  [native(cls="NetMonitorClass", instance="NetMonitorObject", methods="auto", create="instance")]
  public class NetMonitor extends EventDispatcher {
    public function NetMonitor() {
      super();
      _listen();
    }

    // A new vector, empty when the player has no stream the caller may access.
    public function listStreams():Vector.<Object> {
      var streams:Vector.<Object> = new Vector.<Object>();
      for each (var stream:Object in _accessibleStreams()) streams.push(stream);
      return streams;
    }

    // Starts hearing of the player's new streams.
    private native function _listen():void;
    // The streams the calling code may access, in the order they were made.
    private native function _accessibleStreams():Array;
  }
}
