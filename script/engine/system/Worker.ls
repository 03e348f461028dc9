// A worker: a further copy of the runtime with its own VM and heap, running on a thread of its own.
// Listeners for "workerState" hear of the worker's start and end.
package lumio.system {
  import lumio.events.EventDispatcher;

  [native(cls="WorkerClass", instance="WorkerObject", methods="auto")]
  public final class Worker extends EventDispatcher {
    public static native function get isSupported():Boolean;
    // The worker the calling script runs in.
    public static native function get current():Worker;

    public native function get isPrimordial():Boolean;
    // One of the WorkerState names.
    public function get state():String { return internalGetState(); }
    // Only the worker's parent may start it, once.
    public native function start():void;
    // Asks a background worker to stop; true when a running worker was asked.
    public native function terminate():Boolean;
    // Values are copied into the worker's store (shareable objects by reference); undefined removes the key.
    public function setSharedProperty(key:String, value:*):void { internalSetSharedProperty(key, value); }
    // A new copy of the stored value on every read; undefined when the key is absent.
    public function getSharedProperty(key:String):* { return internalGetSharedProperty(key); }
    // A channel from this worker to the receiver.
    public native function createMessageChannel(receiver:Worker):MessageChannel;

    private native function internalGetState():String;
    private native function internalSetSharedProperty(key:String, value:*):void;
    private native function internalGetSharedProperty(key:String):*;
  }
}
