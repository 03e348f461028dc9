// A single tween: moves numeric members of one target, or of each object of a list of targets, from
// their values when the tween starts to those its vars name, over a duration shaped by an ease. Start
// values are read lazily at the first real render, so tweens of one object made in advance each start
// from the values current when they begin. Keys of vars that name a registered plugin are handed to a
// plugin object; the other keys that are not reserved name members of the target.
//
// The statics from getTweensOf on keep the per-target registry: every target's list of tweens, the
// overwrite modes that settle conflicts between tweens of one target, and the purge of disabled
// tweens every 60th ticker frame.
package com.glidekit {
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.utils.Dictionary;

  import com.glidekit.core.Animation;
  import com.glidekit.core.PropTween;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Ease;

  public class GlideLite extends Animation {
    public static const version:String = "12.1.5";
    // Quadratic ease-out.
    public static var defaultEase:Ease = new Ease(null, null, 1, 1);
    public static var defaultOverwrite:String = "auto";
    public static var ticker:Shape = Animation.ticker;
    // vars key → plugin class, filled by plugin activation.
    public static var _plugins:Object = {};
    // (event type, tween) → whether a plugin changed something; installed by plugin activation.
    public static var _onPluginEvent:Function;
    // Target → its tweens in registration order; strong keys, emptied by the purge.
    public static var _tweenLookup:Dictionary = new Dictionary(false);
    // The keys of vars that are never tweened.
    public static var _reservedProps:Object = {
      ease: 1, delay: 1, overwrite: 1, onComplete: 1, onCompleteParams: 1, onCompleteScope: 1, useFrames: 1,
      runBackwards: 1, startAt: 1, onUpdate: 1, onUpdateParams: 1, onUpdateScope: 1, onStart: 1,
      onStartParams: 1, onStartScope: 1, onReverseComplete: 1, onReverseCompleteParams: 1,
      onReverseCompleteScope: 1, onRepeat: 1, onRepeatParams: 1, onRepeatScope: 1, easeParams: 1, yoyo: 1,
      onCompleteListener: 1, onUpdateListener: 1, onStartListener: 1, onReverseCompleteListener: 1,
      onRepeatListener: 1, orientToBezier: 1, immediateRender: 1, repeat: 1, repeatDelay: 1, data: 1,
      paused: 1, reversed: 1
    };
    // Overwrite mode name → number; made with the first tween.
    public static var _overwriteLookup:Object;

    // The ease's type and power, copied so that render evaluates power eases inline (type 0: call it).
    public var _easeType:int;
    public var _easePower:int;
    public var _overwrite:int;
    // A plugin of this tween wants "_onEnable" and "_onDisable".
    public var _notifyPluginsOfEnabled:Boolean;
    public var target:Object;
    // Member name → its PropTween; with several targets one such map per target position.
    public var _propLookup:Object;
    public var _firstPT:PropTween;
    public var _targets:Array;
    public var _ease:Ease;
    // The target's registry list; with several targets one list per position.
    public var _siblings:Array;
    // Members other tweens took before this one started (a map), or "all"; per position with several.
    public var _overwrittenProps:*;
    // The zero-duration tween holding start values ("startAt" and from-tweens).
    public var _startAt:GlideLite;
    public var ratio:Number;

    // A null target is refused before the tween takes a place on a root timeline, so nothing is left
    // there to render later.
    public function GlideLite(target:Object, duration:Number, vars:Object) {
      if (target == null) {
        var data:* = vars == null ? undefined : vars._isGSVars ? vars.vars.data : vars.data;
        throw new Error("Cannot tween a null object. Duration: " + duration + ", data: " + data);
      }
      super(duration, vars);
      if (_overwriteLookup == null) {
        _overwriteLookup = {none: 0, all: 1, auto: 2, concurrent: 3, allOnStart: 4, preexisting: 5,
                            "true": 1, "false": 0};
        ticker.addEventListener(Event.ENTER_FRAME, _dumpGarbage, false, -1, false);
      }
      ratio = 0;
      this.target = target;
      _ease = defaultEase;
      var mode:* = this.vars.overwrite;
      _overwrite = !("overwrite" in this.vars) ? int(_overwriteLookup[defaultOverwrite])
                 : mode is Number ? int(mode) : int(_overwriteLookup[String(mode)]);
      var list:Array = target as Array;
      if (list != null && typeof(list[0]) == "object") {
        _targets = list.concat();
        _propLookup = [];
        _siblings = [];
        for (var i:int = _targets.length - 1; i > -1; --i) {
          _siblings[i] = _register(_targets[i], this, false);
          if (_overwrite == 1 && _siblings[i].length > 1) _applyOverwrite(_targets[i], this, null, 1, _siblings[i]);
        }
      } else {
        _propLookup = {};
        _siblings = _tweenLookup[target];
        if (_siblings == null) {
          _siblings = _tweenLookup[target] = [this];
        } else {
          _siblings[_siblings.length] = this;
          if (_overwrite == 1) _applyOverwrite(target, this, null, 1, _siblings);
        }
      }
      if (this.vars.immediateRender || (duration == 0 && _delay == 0 && this.vars.immediateRender != false)) {
        render(-_delay, false, true);
      }
    }

    public static function to(target:Object, duration:Number, vars:Object):GlideLite {
      return new GlideLite(target, duration, vars);
    }

    // From the given values to those the target has.
    public static function from(target:Object, duration:Number, vars:Object):GlideLite {
      vars = _prepVars(vars, true);
      vars.runBackwards = true;
      return new GlideLite(target, duration, vars);
    }

    public static function fromTo(target:Object, duration:Number, fromVars:Object, toVars:Object):GlideLite {
      return new GlideLite(target, duration, _linkFromTo(fromVars, toVars));
    }

    // toVars with fromVars as its start values, rendering at once unless either says otherwise.
    public static function _linkFromTo(fromVars:Object, toVars:Object):Object {
      toVars = _prepVars(toVars);
      fromVars = _prepVars(fromVars);
      toVars.startAt = fromVars;
      toVars.immediateRender = toVars.immediateRender != false && fromVars.immediateRender != false;
      return toVars;
    }

    public static function _prepVars(vars:Object, immediateRender:Boolean = false):Object {
      if (vars._isGSVars) vars = vars.vars;
      if (immediateRender && !("immediateRender" in vars)) vars.immediateRender = true;
      return vars;
    }

    // A zero-duration tween of the function itself that calls it when the delay has passed (and again
    // when a timeline moves back over it); it overwrites nothing.
    public static function delayedCall(delay:Number, callback:Function, params:Array = null,
                                       useFrames:Boolean = false):GlideLite {
      return new GlideLite(callback, 0, _delayedCallVars(delay, callback, params, useFrames));
    }

    public static function _delayedCallVars(delay:Number, callback:Function, params:Array,
                                            useFrames:Boolean):Object {
      return {delay: delay, onComplete: callback, onCompleteParams: params, onReverseComplete: callback,
              onReverseCompleteParams: params, immediateRender: false, useFrames: useFrames, overwrite: 0};
    }

    // A delayed call is a tween of its own callback.
    public static function _isDelayedCall(animation:Animation):Boolean {
      var tween:GlideLite = animation as GlideLite;
      return tween != null && tween.target == tween.vars.onComplete;
    }

    // A shallow copy of vars.
    public static function _copy(vars:Object):Object {
      var copy:Object = {};
      for (var key:String in vars) copy[key] = vars[key];
      return copy;
    }

    public static function set(target:Object, vars:Object):GlideLite {
      return new GlideLite(target, 0, vars);
    }

    // Draws the tween at local time `time`: the ratio (power eases by their copied type and power), the members, then the
    // callbacks. Allocates nothing.
    override public function render(time:Number, suppressEvents:Boolean = false, force:Boolean = false):void {
      var prevTime:Number = _time;
      var isComplete:Boolean = false;
      var callback:String = null;
      var rawPrevTime:Number = NaN;
      if (time >= _duration) {
        _totalTime = _time = _duration;
        ratio = _ease._calcEnd ? _ease.getRatio(1) : 1;
        if (!_reversed) {
          isComplete = true;
          callback = "onComplete";
        }
        if (_duration == 0) {
          // A zero-duration tween knows its direction from the last raw time it was rendered at.
          rawPrevTime = _rawPrevTime;
          if (_startTime == _timeline._duration) time = 0;
          if ((time == 0 || rawPrevTime < 0 || rawPrevTime == _tinyNum) && rawPrevTime != time) {
            force = true;
            if (rawPrevTime > 0 && rawPrevTime != _tinyNum) callback = "onReverseComplete";
          }
          _rawPrevTime = rawPrevTime = (!suppressEvents || time != 0 || _rawPrevTime == time) ? time : _tinyNum;
        }
      } else if (time < 0.0000001) {
        _totalTime = _time = 0;
        ratio = _ease._calcEnd ? _ease.getRatio(0) : 0;
        if (prevTime != 0 || (_duration == 0 && _rawPrevTime > 0 && _rawPrevTime != _tinyNum)) {
          callback = "onReverseComplete";
          isComplete = _reversed;
        }
        if (time < 0) {
          _active = false;
          if (_duration == 0) {
            if (_rawPrevTime >= 0) force = true;
            _rawPrevTime = rawPrevTime = time;
          }
        } else if (!_initted) {
          force = true;
        }
      } else {
        _totalTime = _time = time;
        ratio = _ratioAt(time / _duration);
      }
      if (_time == prevTime && !force) return;
      if (!_initted) {
        _init();
        if (!_initted || _gc) return;
        if (_time != 0 && !isComplete) {
          ratio = _ease.getRatio(_time / _duration);
        } else if (isComplete && _ease._calcEnd) {
          ratio = _ease.getRatio(_time == 0 ? 0 : 1);
        }
      }
      if (!_active && !_paused && _time != prevTime && time >= 0) _active = true;
      if (prevTime == 0) {
        if (_startAt != null) {
          if (time >= 0) {
            _startAt.render(time, suppressEvents, force);
          } else if (callback == null) {
            // No vars entry has this name: it only lets the callback step below run.
            callback = "_dummyGS";
          }
        }
        if (vars.onStart && (_time != 0 || _duration == 0) && !suppressEvents) {
          vars.onStart.apply(null, vars.onStartParams);
        }
      }
      for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
        if (pt.f) {
          pt.t[pt.p](pt.c * ratio + pt.s);
        } else {
          pt.t[pt.p] = pt.c * ratio + pt.s;
        }
      }
      if (_onUpdate != null) {
        if (time < 0 && _startAt != null && _startTime != 0) _startAt.render(time, suppressEvents, force);
        if (!suppressEvents && (_time != prevTime || isComplete)) _onUpdate.apply(null, vars.onUpdateParams);
      }
      if (callback != null && !_gc) {
        if (time < 0 && _startAt != null && _onUpdate == null && _startTime != 0) {
          _startAt.render(time, suppressEvents, force);
        }
        if (isComplete) {
          if (_timeline.autoRemoveChildren) _enabled(false, false);
          _active = false;
        }
        if (!suppressEvents && vars[callback]) vars[callback].apply(null, vars[callback + "Params"]);
        if (_duration == 0 && _rawPrevTime == _tinyNum && rawPrevTime != _tinyNum) _rawPrevTime = 0;
      }
    }

    // The eased ratio at progress p: power eases through their copied type and power, without a call
    // through the ease object; every other ease through getRatio.
    public final function _ratioAt(p:Number):Number {
      if (_easeType == 0) return _ease.getRatio(p);
      var r:Number = (_easeType == 1 || (_easeType == 3 && p >= 0.5)) ? 1 - p : p;
      if (_easeType == 3) r *= 2;
      if (_easePower == 1) {
        r *= r;
      } else if (_easePower == 2) {
        r *= r * r;
      } else if (_easePower == 3) {
        r *= r * r * r;
      } else if (_easePower == 4) {
        r *= r * r * r * r;
      }
      return _easeType == 1 ? 1 - r : _easeType == 2 ? r : p < 0.5 ? r / 2 : 1 - r / 2;
    }

    // Records the start values: the start-values tween, the ease, each target's members and plugins,
    // and the overwriting of other tweens of the same targets.
    public function _init():void {
      var immediate:Boolean = Boolean(vars.immediateRender);
      if (vars.startAt) {
        if (_startAt != null) _startAt.render(-1, true);
        vars.startAt.overwrite = 0;
        vars.startAt.immediateRender = true;
        _startAt = new GlideLite(target, 0, vars.startAt);
        if (immediate) {
          if (_time > 0) {
            _startAt = null;
          } else if (_duration != 0) {
            return;
          }
        }
      } else if (vars.runBackwards && _duration != 0) {
        if (_startAt != null) {
          _startAt.render(-1, true);
          _startAt = null;
        } else {
          var fromVars:Object = {};
          for (var key:String in vars) {
            if (!_reservedProps[key]) fromVars[key] = vars[key];
          }
          fromVars.overwrite = 0;
          fromVars.data = "isFromStart";
          _startAt = GlideLite.to(target, 0, fromVars);
          if (!immediate) {
            _startAt.render(-1, true);
          } else if (_time == 0) {
            return;
          }
        }
      }
      var ease:* = vars.ease;
      if (ease is Ease) {
        _ease = vars.easeParams is Array ? ease.config.apply(ease, vars.easeParams) : ease;
      } else if (ease is Function) {
        _ease = new Ease(ease, vars.easeParams);
      } else {
        _ease = defaultEase;
      }
      _easeType = _ease._type;
      _easePower = _ease._power;
      _firstPT = null;
      var initPlugins:Boolean = false;
      if (_targets != null) {
        for (var i:int = _targets.length - 1; i > -1; --i) {
          _propLookup[i] = {};
          if (_initProps(_targets[i], _propLookup[i], _siblings[i], _overwrittenProps ? _overwrittenProps[i] : null)) {
            initPlugins = true;
          }
        }
      } else {
        initPlugins = _initProps(target, _propLookup, _siblings, _overwrittenProps);
      }
      if (initPlugins) _onPluginEvent("_onInitAllProps", this);
      // Every member was taken by other tweens before this one started; a delayed call stays.
      if (_overwrittenProps && _firstPT == null && !(target is Function)) _enabled(false, false);
      if (vars.runBackwards) {
        for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
          pt.s += pt.c;
          pt.c = -pt.c;
        }
      }
      _onUpdate = vars.onUpdate;
      _initted = true;
    }

    // Builds the PropTweens of one target; true when a plugin wants "_onInitAllProps".
    public function _initProps(target:Object, propLookup:Object, siblings:Array, overwrittenProps:Object):Boolean {
      if (target == null) return false;
      var initPlugins:Boolean = false;
      for (var p:String in vars) {
        var v:* = vars[p];
        var plugin:Object = null;
        if (_reservedProps[p]) {
          if (v is Array && (v as Array).join("").indexOf("{self}") != -1) vars[p] = _swapSelfInParams(v as Array);
        } else if (_plugins[p] && (plugin = new _plugins[p]())._onInitTween(target, v, this)) {
          _firstPT = new PropTween(plugin, "setRatio", 0, 1, p, true, _firstPT, plugin._priority);
          var names:Array = plugin._overwriteProps;
          for (var i:int = names.length - 1; i > -1; --i) propLookup[names[i]] = _firstPT;
          if (plugin._priority || ("_onInitAllProps" in plugin)) initPlugins = true;
          if (("_onDisable" in plugin) || ("_onEnable" in plugin)) _notifyPluginsOfEnabled = true;
        } else {
          var pt:PropTween = new PropTween(target, p, 0, 1, p, false, _firstPT);
          _firstPT = propLookup[p] = pt;
          pt.s = startValue(target, p);
          pt.c = changeOf(v, pt.s);
        }
      }
      if (overwrittenProps && _kill(overwrittenProps, target)) {
        return _initProps(target, propLookup, siblings, overwrittenProps);
      }
      if (_overwrite > 1 && _firstPT != null && siblings.length > 1 &&
          _applyOverwrite(target, this, propLookup, _overwrite, siblings)) {
        _kill(propLookup, target);
        return _initProps(target, propLookup, siblings, overwrittenProps);
      }
      return initPlugins;
    }

    // A member's current value; a function member is read through its "get" twin of a "set" name
    // when the target has one, else by calling it with no arguments.
    public static function startValue(target:Object, name:String):Number {
      if (!(target[name] is Function)) return Number(target[name]);
      return Number(target[readerName(target, name)]());
    }

    // The member a function member's value is read through: the "get" twin of a "set" name when the
    // target has one, else the member itself.
    public static function readerName(target:Object, name:String):String {
      var getter:String = "get" + name.substr(3);
      return (name.indexOf("set") == 0 && (getter in target)) ? getter : name;
    }

    // The change an end value asks for from `start`: a number is absolute; a string whose second
    // character is "=" is relative (a plus sign first adds, a minus sign subtracts, anything else
    // changes nothing); any other value is taken as the change itself, 0 when not a number.
    public static function changeOf(end:*, start:Number):Number {
      if (end is Number) return end - start;
      if (end is String && end.charAt(1) == "=") return relativeChange(end);
      return Number(end) || 0;
    }

    // The signed amount of a relative end value such as "+=5" or "-=5".
    public static function relativeChange(end:String):Number {
      return int(end.charAt(0) + "1") * Number(end.substr(2));
    }

    override public function _enabled(enabled:Boolean, ignoreTimeline:Boolean = false):Boolean {
      if (enabled && _gc) {
        if (_targets != null) {
          for (var i:int = _targets.length - 1; i > -1; --i) _siblings[i] = _register(_targets[i], this, true);
        } else {
          _siblings = _register(target, this, true);
        }
      }
      super._enabled(enabled, ignoreTimeline);
      if (_notifyPluginsOfEnabled && _firstPT != null) {
        return Boolean(_onPluginEvent(enabled ? "_onEnable" : "_onDisable", this));
      }
      return false;
    }

    // Forgets the start values: the next render records them again from the then current ones.
    override public function invalidate():* {
      if (_notifyPluginsOfEnabled) _onPluginEvent("_onDisable", this);
      _firstPT = null;
      _overwrittenProps = null;
      _onUpdate = null;
      _startAt = null;
      _initted = _active = _notifyPluginsOfEnabled = false;
      _propLookup = _targets != null ? [] : {};
      return this;
    }

    // Kills the members vars names (all of them when vars is null or "all") for target, remembering
    // them as overwritten unless vars holds _tempKill; a tween left with nothing disables itself.
    override public function _kill(vars:Object = null, target:Object = null):Boolean {
      if (vars === "all") vars = null;
      if (vars == null && (target == null || target == this.target)) return _enabled(false, false);
      target = target || _targets || this.target;
      var changed:Boolean = false;
      var list:Array = target as Array;
      if (list != null && typeof(list[0]) == "object") {
        for (var i:int = list.length - 1; i > -1; --i) {
          if (_kill(vars, list[i])) changed = true;
        }
        return changed;
      }
      var propLookup:Object;
      var record:*;
      if (_targets != null) {
        var position:int = _targets.lastIndexOf(target);
        if (position < 0) return false;
        propLookup = _propLookup[position] || {};
        if (_overwrittenProps == null) _overwrittenProps = [];
        record = _overwrittenProps[position] = vars != null ? (_overwrittenProps[position] || {}) : "all";
      } else {
        if (target != this.target) return false;
        propLookup = _propLookup;
        record = _overwrittenProps = vars != null ? (_overwrittenProps || {}) : "all";
      }
      if (propLookup == null) return false;
      var killProps:Object = vars || propLookup;
      var remember:Boolean = vars != record && record != "all" && vars != propLookup &&
                             (!(vars is Object) || vars._tempKill != true);
      for (var p:String in killProps) {
        var pt:PropTween = propLookup[p];
        if (pt != null) {
          if (pt.pg && pt.t._kill(killProps)) changed = true;
          if (!pt.pg || pt.t._overwriteProps.length == 0) {
            if (pt._prev != null) {
              pt._prev._next = pt._next;
            } else if (pt == _firstPT) {
              _firstPT = pt._next;
            }
            if (pt._next != null) pt._next._prev = pt._prev;
            pt._next = pt._prev = null;
          }
          delete propLookup[p];
        }
        if (remember) record[p] = 1;
      }
      if (_firstPT == null && _initted) _enabled(false, false);
      return changed;
    }

    // The tweens of target (of each element, from last to first, when target is a list of objects),
    // each once, leaving out disabled ones and, with onlyActive, those not active.
    public static function getTweensOf(target:*, onlyActive:Boolean = false):Array {
      var result:Array;
      var list:Array = target as Array;
      if (list != null && !(list[0] is String) && !(list[0] is Number)) {
        result = [];
        for (var i:int = list.length - 1; i > -1; --i) result = result.concat(getTweensOf(list[i], onlyActive));
        for (i = result.length - 1; i > 0; --i) {
          if (result.indexOf(result[i]) < i) result.splice(i, 1);
        }
        return result;
      }
      result = _register(target).concat();
      for (i = result.length - 1; i > -1; --i) {
        var tween:GlideLite = result[i];
        if (tween._gc || (onlyActive && !tween.isActive())) result.splice(i, 1);
      }
      return result;
    }

    // A map in place of onlyActive (null too) is taken as vars.
    public static function killTweensOf(target:*, onlyActive:* = false, vars:Object = null):void {
      if (typeof(onlyActive) == "object") {
        vars = onlyActive;
        onlyActive = false;
      }
      var tweens:Array = getTweensOf(target, Boolean(onlyActive));
      for (var i:int = tweens.length - 1; i > -1; --i) tweens[i]._kill(vars, target);
    }

    public static function killDelayedCallsTo(func:Function):void {
      killTweensOf(func);
    }

    // Every 60th ticker frame, after the roots have rendered: disabled tweens leave the registry, and
    // targets left without tweens leave it too.
    public static function _dumpGarbage(event:Event):void {
      if (_rootFrame % 60 != 0) return;
      for (var key:* in _tweenLookup) {
        var tweens:Array = _tweenLookup[key];
        for (var i:int = tweens.length - 1; i > -1; --i) {
          if (tweens[i]._gc) tweens.splice(i, 1);
        }
        if (tweens.length == 0) delete _tweenLookup[key];
      }
    }

    // The target's list (made empty when it has none); tween is appended, and with scrub its earlier
    // places in the list are removed.
    public static function _register(target:Object, tween:GlideLite = null, scrub:Boolean = false):Array {
      var tweens:Array = _tweenLookup[target];
      if (tweens == null) tweens = _tweenLookup[target] = [];
      if (tween != null) {
        var i:int = tweens.length;
        tweens[i] = tween;
        if (scrub) {
          while (--i > -1) {
            if (tweens[i] == tween) tweens.splice(i, 1);
          }
        }
      }
      return tweens;
    }

    // Applies overwrite mode `mode` of tween to the other tweens of target: 1 "all", 4 "allOnStart"
    // and 5 "preexisting" (only those registered before it) disable them; 2 "auto" kills the members
    // of props in those that overlap in time, 3 "concurrent" disables those that overlap.
    public static function _applyOverwrite(target:Object, tween:GlideLite, props:Object, mode:int,
                                           siblings:Array):Boolean {
      var changed:Boolean = false;
      var sibling:GlideLite;
      var i:int;
      if (mode == 1 || mode >= 4) {
        for (i = 0; i < siblings.length; ++i) {
          sibling = siblings[i];
          if (sibling != tween) {
            if (!sibling._gc && sibling._enabled(false, false)) changed = true;
          } else if (mode == 5) {
            break;
          }
        }
        return changed;
      }
      // A sibling that started at most 2e-10 before a zero-duration or not yet started tween is left
      // alone; siblings on other timelines are compared on the global time axis.
      var startTime:Number = tween._startTime + 0.0000000001;
      var zeroDur:Boolean = tween._duration == 0;
      var globalStart:Number = NaN;
      var overlaps:Array = [];
      for (i = siblings.length - 1; i > -1; --i) {
        sibling = siblings[i];
        if (sibling == tween || sibling._gc || sibling._paused) continue;
        if (sibling._timeline != tween._timeline) {
          globalStart = globalStart || _checkOverlap(tween, 0, zeroDur);
          if (_checkOverlap(sibling, globalStart, zeroDur) === 0) overlaps.push(sibling);
        } else if (sibling._startTime <= startTime &&
                   sibling._startTime + sibling.totalDuration() / sibling._timeScale > startTime &&
                   !((zeroDur || !sibling._initted) && startTime - sibling._startTime <= 0.0000000002)) {
          overlaps.push(sibling);
        }
      }
      for (i = overlaps.length - 1; i > -1; --i) {
        sibling = overlaps[i];
        if (mode == 2) {
          if (sibling._kill(props, target)) changed = true;
          if (sibling._firstPT == null && sibling._initted && sibling._enabled(false, false)) changed = true;
        } else if (sibling._enabled(false, false)) {
          changed = true;
        }
      }
      return changed;
    }

    // Where tween lies against `reference` on the global time axis: its start minus reference when it
    // starts later, 0 when it runs across it, a small or negative amount when it ended before, -100
    // under a paused timeline.
    public static function _checkOverlap(tween:Animation, reference:Number, zeroDur:Boolean):Number {
      var tl:SimpleTimeline = tween._timeline;
      var ts:Number = tl._timeScale;
      var t:Number = tween._startTime;
      while (tl._timeline != null) {
        if (tl._paused) return -100;
        t += tl._startTime;
        ts *= tl._timeScale;
        tl = tl._timeline;
      }
      t /= ts;
      if (t > reference) return t - reference;
      if ((zeroDur && t == reference) || (!tween._initted && t - reference < 0.0000000002)) return 0.0000000001;
      t += tween.totalDuration() / tween._timeScale / ts;
      return t > reference + 0.0000000001 ? 0 : t - reference - 0.0000000001;
    }
  }
}
