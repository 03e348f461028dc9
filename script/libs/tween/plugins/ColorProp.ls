// One colour property of HexColorsPlugin: its target and name, and the start and change of each
// channel.
package com.glidekit.plugins {
  public final class ColorProp {
    // The property is a function, called with the colour.
    public var f:Boolean;
    public var rs:int;
    public var rc:int;
    public var gs:int;
    public var gc:int;
    public var bs:int;
    public var bc:int;
    public var t:Object;
    public var p:String;

    public function ColorProp(target:Object, property:String, isFunction:Boolean, start:uint, end:uint) {
      t = target;
      p = property;
      f = isFunction;
      rs = int(start) >> 16;
      rc = (int(end) >> 16) - rs;
      gs = (start >> 8) & 0xFF;
      gc = ((end >> 8) & 0xFF) - gs;
      bs = start & 0xFF;
      bc = (end & 0xFF) - bs;
    }
  }
}
