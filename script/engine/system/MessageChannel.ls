// A one-way channel for values from a sending worker to a receiving worker.
package lumio.system {
  [native(cls="MessageChannelClass", instance="MessageChannelObject", methods="auto")]
  public final class MessageChannel {
    // Queues a copy of the value (shareable objects travel by reference). A queueLimit above 0 first
    // waits while that many messages are queued; 0 waits until the receiver has taken every message.
    public native function send(arg:*, queueLimit:int = -1):void;
    // The earliest message, or undefined when none is queued (and blockUntilReceived is false).
    public native function receive(blockUntilReceived:Boolean = false):*;
    public native function get messageAvailable():Boolean;
    // One of the MessageChannelState names.
    public native function get state():String;
    public native function close():void;
  }
}
