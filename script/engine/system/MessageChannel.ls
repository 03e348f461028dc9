// A one-way channel for values from a sending worker to a receiving worker. Listeners hear of its
// messages ("channelMessage") and of its state changes ("channelState").
package lumio.system {
  import lumio.events.EventDispatcher;

  [native(cls="MessageChannelClass", instance="MessageChannelObject", methods="auto")]
  public final class MessageChannel extends EventDispatcher {
    // Queues a copy of the value (shareable objects travel by reference). A queueLimit above 0 first
    // waits while that many messages are queued; 0 waits until the receiver has taken every message.
    public native function send(arg:*, queueLimit:int = -1):void;
    // The earliest message, or undefined when none is queued (and blockUntilReceived is false).
    public native function receive(blockUntilReceived:Boolean = false):*;
    public native function get messageAvailable():Boolean;
    // One of the MessageChannelState names.
    public native function get state():String;
    public native function close():void;

    // Only a listener registered without capture is removed: the capture flag is not passed on.
    override public function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void {
      super.removeEventListener(type, listener, false);
    }

    override public function toString():String { return "[object MessageChannel]"; }
  }
}
