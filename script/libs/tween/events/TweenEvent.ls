// The events a repeating tween or timeline dispatches to its listeners: start, change (every render
// that moved it), complete, reverseComplete and repeat.
package com.glidekit.events {
  import lumio.events.Event;

  public class TweenEvent extends Event {
    public static const VERSION:Number = 12.0;
    public static const START:String = "start";
    public static const UPDATE:String = "change";
    public static const COMPLETE:String = "complete";
    public static const REVERSE_COMPLETE:String = "reverseComplete";
    public static const REPEAT:String = "repeat";

    public function TweenEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false) {
      super(type, bubbles, cancelable);
    }

    override public function clone():Event {
      return new TweenEvent(type, bubbles, cancelable);
    }
  }
}
