// "hexColors": tweens properties that hold 24-bit RGB colours channel by channel. The filter plugins
// also drive it for their filters' colours through _initColor and setRatio.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;

  public class HexColorsPlugin extends TweenPlugin {
    public static const API:Number = 2;

    public var _colors:Array = [];

    public function HexColorsPlugin() {
      super("hexColors");
      _overwriteProps = [];
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      for (var p:String in value) _initColor(target, p, uint(value[p]));
      return true;
    }

    // Nothing for a property already at its end colour.
    public function _initColor(target:Object, p:String, end:uint):void {
      var start:uint = uint(GlideLite.startValue(target, p));
      if (start == end) return;
      _colors.push(new ColorProp(target, p, target[p] is Function, start, end));
      _overwriteProps.push(p);
    }

    // Channels are truncated and not clamped: an overshooting ease spills into the neighbouring bits.
    override public function setRatio(v:Number):void {
      for (var i:int = _colors.length - 1; i > -1; --i) {
        var color:ColorProp = _colors[i];
        var value:int = (int(color.rs + v * color.rc) << 16) | (int(color.gs + v * color.gc) << 8) |
                        int(color.bs + v * color.bc);
        if (color.f) {
          color.t[color.p](value);
        } else {
          color.t[color.p] = value;
        }
      }
    }

    override public function _kill(lookup:Object):Boolean {
      for (var i:int = _colors.length - 1; i > -1; --i) {
        if (lookup[_colors[i].p] != null) _colors.splice(i, 1);
      }
      return super._kill(lookup);
    }
  }
}
