// The record of one tweened member (or one plugin) in a tween's or plugin's linked list: the value
// at ratio r is s + c × r, written to member p of t, or passed to it when that member is a function.
package com.glidekit.core {
  public final class PropTween {
    // The member is a function: it is called with the value instead of assigned.
    public var f:Boolean;
    // Priority: plugins of higher priority render earlier.
    public var pr:int;
    // t is a plugin whose setRatio this record drives.
    public var pg:Boolean;
    // The value is snapped to a whole number.
    public var r:Boolean;
    public var t:Object;
    public var p:String;
    // The vars key (or the name kills and rounding look for).
    public var n:String;
    public var _next:PropTween;
    public var _prev:PropTween;
    public var s:Number;
    public var c:Number;

    // The new record goes in front of next.
    public function PropTween(target:Object, property:String, start:Number, change:Number, name:String,
                              isPlugin:Boolean, next:PropTween = null, priority:int = 0) {
      t = target;
      p = property;
      s = start;
      c = change;
      n = name;
      f = target[property] is Function;
      pg = isPlugin;
      if (next != null) {
        next._prev = this;
        _next = next;
      }
      pr = priority;
    }
  }
}
