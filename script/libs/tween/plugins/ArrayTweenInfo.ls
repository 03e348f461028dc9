// One tweened element of an array: its index, start and change.
package com.glidekit.plugins {
  internal final class ArrayTweenInfo {
    public var i:uint;
    public var s:Number;
    public var c:Number;

    public function ArrayTweenInfo(index:uint, start:Number, change:Number) {
      i = index;
      s = start;
      c = change;
    }
  }
}
