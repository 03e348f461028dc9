// Locks and conditions shared between workers, and the atomic memory primitives.
package lumio.concurrent {
  [native(cls="MutexClass", instance="MutexObject", methods="auto", create="instance")]
  public final class Mutex {
    public function Mutex() { ctor(); }

    public native function lock():void;
    public native function tryLock():Boolean;
    public native function unlock():void;
    public static native function get isSupported():Boolean;
    private native function ctor():void;
  }

  [native(cls="ConditionClass", instance="ConditionObject", methods="auto", create="instance")]
  public final class Condition {
    public function Condition(mutex:Mutex) { ctor(mutex); }

    public native function get mutex():Mutex;
    public native function wait(timeout:Number = -1):Boolean;
    public native function notify():void;
    public native function notifyAll():void;
    public static native function get isSupported():Boolean;
    private native function ctor(mutex:Mutex):void;
  }
}

package vex2.intrinsics.memory {
  public native function casi32(address:int, expectedVal:int, newVal:int):int;
  public native function mfence():void;
}
