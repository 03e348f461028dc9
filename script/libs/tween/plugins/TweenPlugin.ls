// The base of the plugins: a vars key registered here is handed to a new plugin object instead of
// being tweened as a member of the target. The plugin keeps its own list of PropTweens (relative
// values and rounding decided once, when each is added) and the tween drives it through setRatio.
package com.glidekit.plugins {
  import com.glidekit.GlideLite;
  import com.glidekit.core.PropTween;

  public class TweenPlugin {
    public static const version:String = "12.1.5";
    // activate registers only classes whose own API is this.
    public static const API:Number = 2;

    // Higher priorities render earlier in the tween's list.
    public var _priority:int;
    // The vars key the plugin answers to.
    public var _propName:String;
    // The members the plugin controls; overwriting or killing any of them reaches the plugin.
    public var _overwriteProps:Array;
    public var _firstPT:PropTween;

    public function TweenPlugin(props:String = "", priority:int = 0) {
      _overwriteProps = props.split(",");
      _propName = _overwriteProps[0];
      _priority = priority;
    }

    // Registers plugin classes by the key each answers to and installs the tweens' event hook.
    public static function activate(plugins:Array):Boolean {
      GlideLite._onPluginEvent = _onTweenEvent;
      for (var i:int = plugins.length - 1; i > -1; --i) {
        var plugin:Class = plugins[i] as Class;
        if (plugin.API == API) GlideLite._plugins[new plugin()._propName] = plugin;
      }
      return true;
    }

    // The tweens' event hook: "_onInitAllProps" first sorts the tween's list by descending priority;
    // then every plugin of the list that has a member named `type` is called.
    public static function _onTweenEvent(type:String, tween:GlideLite):Boolean {
      var pt:PropTween = tween._firstPT;
      if (type == "_onInitAllProps") {
        var first:PropTween = null;
        var last:PropTween = null;
        while (pt != null) {
          var next:PropTween = pt._next;
          var before:PropTween = first;
          while (before != null && before.pr > pt.pr) before = before._next;
          pt._prev = before != null ? before._prev : last;
          if (pt._prev != null) {
            pt._prev._next = pt;
          } else {
            first = pt;
          }
          pt._next = before;
          if (before != null) {
            before._prev = pt;
          } else {
            last = pt;
          }
          pt = next;
        }
        pt = tween._firstPT = first;
      }
      var changed:Boolean = false;
      for (; pt != null; pt = pt._next) {
        if (pt.pg && (type in pt.t) && pt.t[type]()) changed = true;
      }
      return changed;
    }

    // Returns true when the plugin takes the key; false lets the tween tween it as a member.
    public function _onInitTween(target:Object, value:*, tween:GlideLite):Boolean {
      return false;
    }

    // Adds a PropTween of target's member from start to end (a number, a relative string or a
    // numeric text); nothing for a null end or a zero change.
    public function _addTween(target:Object, propName:String, start:Number, end:*, overwriteProp:String = null,
                              round:Boolean = false):PropTween {
      if (end == null) return null;
      var change:Number = end is Number ? end - start
                        : (end is String && end.charAt(1) == "=") ? GlideLite.relativeChange(end)
                        : Number(end) - start;
      if (change === 0) return null;
      _firstPT = new PropTween(target, propName, start, change, overwriteProp || propName, false, _firstPT);
      _firstPT.r = round;
      return _firstPT;
    }

    public function setRatio(v:Number):void {
      for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
        var value:Number = pt.c * v + pt.s;
        if (pt.r) value = roundHalfAway(value);
        if (pt.f) {
          pt.t[pt.p](value);
        } else {
          pt.t[pt.p] = value;
        }
      }
    }

    // Halves round away from zero; 0 stays 0.
    public static function roundHalfAway(value:Number):int {
      return int(value > 0 ? value + 0.5 : value - 0.5);
    }

    // Rounds the PropTweens named in lookup (all of them when the plugin's own key is there).
    public function _roundProps(lookup:Object, value:Boolean = true):void {
      for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
        if ((_propName in lookup) || (pt.n != null && (pt.n.split(_propName + "_").join("") in lookup))) {
          pt.r = value;
        }
      }
    }

    // Forgets the members named in lookup; the plugin's own key forgets them all.
    public function _kill(lookup:Object):Boolean {
      if (_propName in lookup) {
        _overwriteProps = [];
      } else {
        for (var i:int = _overwriteProps.length - 1; i > -1; --i) {
          if (_overwriteProps[i] in lookup) _overwriteProps.splice(i, 1);
        }
      }
      for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
        if (pt.n in lookup) {
          if (pt._next != null) pt._next._prev = pt._prev;
          if (pt._prev != null) {
            pt._prev._next = pt._next;
            pt._prev = null;
          } else if (_firstPT == pt) {
            _firstPT = pt._next;
          }
        }
      }
      return false;
    }
  }
}
