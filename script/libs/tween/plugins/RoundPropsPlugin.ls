// "roundProps": makes the named members whole numbers. Once the tween has sorted its list (this
// plugin's priority -1 puts it last), plain members of those names move into this plugin's own
// rounded list and plugins are told to round the names they drive.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;
  import com.glidekit.core.PropTween;

  public class RoundPropsPlugin extends TweenPlugin {
    public static const API:Number = 2;

    protected var _tween:GlideLite;

    public function RoundPropsPlugin() {
      super("roundProps", -1);
      _overwriteProps.length = 0;
    }

    override public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      _tween = tween;
      return true;
    }

    public function _onInitAllProps():Boolean {
      var tween:GlideLite = _tween;
      var value:* = tween.vars.roundProps;
      var names:Array = value is Array ? value : String(value).split(",");
      var lookup:Object = {};
      for (var i:int = names.length - 1; i > -1; --i) lookup[names[i]] = 1;
      var own:PropTween = tween._propLookup.roundProps;
      for (i = names.length - 1; i > -1; --i) {
        var name:String = names[i];
        var pt:PropTween = tween._firstPT;
        while (pt != null) {
          var next:PropTween = pt._next;
          if (pt.pg) {
            pt.t._roundProps(lookup, true);
          } else if (pt.n == name) {
            _add(pt.t, name, pt.s, pt.c);
            if (next != null) next._prev = pt._prev;
            if (pt._prev != null) {
              pt._prev._next = next;
            } else if (tween._firstPT == pt) {
              tween._firstPT = next;
            }
            pt._next = pt._prev = null;
            tween._propLookup[name] = own;
          }
          pt = next;
        }
      }
      return false;
    }

    public function _add(target:Object, p:String, s:Number, c:Number):void {
      _addTween(target, p, s, s + c, p, true);
      _overwriteProps[_overwriteProps.length] = p;
    }
  }
}
