// The base of the filter plugins: finds the filter of its class in the target's filter list (or
// puts a default one there), tweens its numeric properties, tweens its colours channel by channel
// through a colour plugin, and writes the filter back into the list on every render, since the
// display object hands out and takes copies of the list.
package com.glidekit.plugins {
  import lumio.filters.BitmapFilter;
  import lumio.filters.BlurFilter;

  import com.glidekit.GlideLite;

  public class FilterPlugin extends TweenPlugin {
    public static const API:Number = 2;
    // The filter properties set at once instead of tweened.
    public static const _immediateProps:Object = {quality: true, inner: true, knockout: true, hideObject: true};
    public static const _colorProps:Object = {color: true, highlightColor: true, shadowColor: true};

    protected var _index:int;
    // The filter leaves the list when the tween completes.
    protected var _remove:Boolean;
    protected var _target:Object;
    protected var _type:Class;
    protected var _filter:BitmapFilter;
    protected var _tween:GlideLite;

    public function FilterPlugin(props:String = "", priority:Number = 0) {
      super(props, int(priority));
    }

    // The value's property when it is present and truthy, else the constant.
    public static function valueOr(props:Object, name:String, constant:*):* {
      return props[name] ? props[name] : constant;
    }

    // Uses the filter at the value's "index", else the last of the class (a new one at the end with
    // "addFilter" or when there is none; positions skipped on the way get empty blur filters).
    public function _initFilter(target:*, props:Object, tween:GlideLite, type:Class, defaultFilter:BitmapFilter,
                                propNames:Array):Boolean {
      _target = target;
      _tween = tween;
      _type = type;
      var filters:Array = target.filters;
      var control:Object = props is BitmapFilter ? {} : props;
      if (control.index != null) {
        _index = int(control.index);
      } else {
        _index = filters.length;
        if (control.addFilter != true) {
          while (--_index > -1 && !(filters[_index] is _type)) {}
        }
      }
      if (_index < 0 || !(filters[_index] is _type)) {
        if (_index < 0) _index = filters.length;
        for (var gap:int = filters.length; gap < _index; ++gap) filters[gap] = new BlurFilter(0, 0, 1);
        filters[_index] = defaultFilter;
        target.filters = filters;
      }
      _filter = filters[_index];
      _remove = control.remove == true;
      for (var i:int = propNames.length - 1; i > -1; --i) {
        var name:String = propNames[i];
        if (!(name in props) || _filter[name] == props[name]) continue;
        if (_colorProps[name]) {
          var colors:HexColorsPlugin = new HexColorsPlugin();
          colors._initColor(_filter, name, uint(props[name]));
          _addTween(colors, "setRatio", 0, 1, _propName);
        } else if (_immediateProps[name]) {
          _filter[name] = props[name];
        } else {
          _addTween(_filter, name, Number(_filter[name]), props[name], _propName);
        }
      }
      return true;
    }

    // Puts the filter back at its place (the last of its class when others changed the list), or
    // takes it out at the completing render of a tween asked to remove it.
    override public function setRatio(v:Number):void {
      super.setRatio(v);
      var filters:Array = _target.filters;
      if (!(filters[_index] is _type)) {
        _index = filters.length;
        while (--_index > -1 && !(filters[_index] is _type)) {}
        if (_index == -1) _index = filters.length;
      }
      if (v == 1 && _remove && _tween._time == _tween._duration && _tween.data != "isFromStart") {
        if (_index < filters.length) filters.splice(_index, 1);
      } else {
        filters[_index] = _filter;
      }
      _target.filters = filters;
    }
  }
}
