// The base of every tween and timeline: a place on a parent timeline (its start time), a local
// playhead, a duration, a delay, a speed factor, reversed and paused states and the playback controls.
// The first animation made creates the two root timelines, one counting seconds of the player clock
// and one counting frames, which a hidden ticker advances once a frame.
//
// The accessors (delay, duration, time, timeScale...) read with no argument and write with one,
// returning the animation so that calls chain. They take rest parameters so that an explicitly passed
// NaN is a value and only a missing argument reads.
package com.glidekit.core {
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.utils.getTimer;

  public class Animation {
    public static const version:String = "12.1.1";
    // The frame source: never on a display list, it hears the player's "enterFrame" all the same.
    public static var ticker:Shape = new Shape();
    public static var _rootTimeline:SimpleTimeline;
    public static var _rootFramesTimeline:SimpleTimeline;
    // Dispatched on the ticker after every frame's update; one object for the whole run.
    public static var _tickEvent:Event = new Event("tick", false, false);
    // -1 until the roots exist, then the ticker's frame count.
    public static var _rootFrame:Number = -1;
    // Marks a zero-duration animation rendered exactly at its position with events suppressed.
    public static const _tinyNum:Number = 0.0000000001;

    public var _active:Boolean;
    public var _gc:Boolean;
    public var _initted:Boolean;
    public var _reversed:Boolean;
    public var _dirty:Boolean;
    public var _paused:Boolean;
    public var _onUpdate:Function;
    // The parent; kept after the animation leaves it, so that it can come back to the same place.
    public var _timeline:SimpleTimeline;
    public var _next:Animation;
    public var _prev:Animation;
    public var vars:Object;
    // The parent while the animation is linked in its child list, null after.
    public var timeline:SimpleTimeline;
    public var data:*;
    public var _delay:Number;
    public var _rawPrevTime:Number;
    public var _startTime:Number = 0;
    public var _time:Number = 0;
    public var _totalTime:Number = 0;
    public var _duration:Number;
    public var _totalDuration:Number;
    // The parent's raw time when paused; NaN while playing.
    public var _pauseTime:Number = NaN;
    public var _timeScale:Number;

    public function Animation(duration:Number = 0, vars:Object = null) {
      if (vars == null) vars = {};
      if (vars._isGSVars) vars = vars.vars;
      this.vars = vars;
      _duration = _totalDuration = duration || 0;
      _delay = Number(vars.delay) || 0;
      _timeScale = 1;
      data = vars.data;
      _rawPrevTime = -1;
      if (_rootTimeline == null) {
        // The roots are animations too: their own construction stops here.
        if (_rootFrame != -1) return;
        _rootFrame = 0;
        _rootFramesTimeline = new SimpleTimeline();
        _rootTimeline = new SimpleTimeline();
        _rootTimeline._startTime = getTimer() / 1000;
        _rootFramesTimeline._startTime = 0;
        _rootTimeline._active = _rootFramesTimeline._active = true;
        // The ticker is held by a static field, so a strong registration keeps the roots advancing
        // for the whole run without keeping anything else alive.
        ticker.addEventListener(Event.ENTER_FRAME, _updateRoot, false, 0, false);
      }
      var parent:SimpleTimeline = vars.useFrames ? _rootFramesTimeline : _rootTimeline;
      parent.add(this, parent._time);
      _reversed = vars.reversed == true;
      if (vars.paused) paused(true);
    }

    // Advances both roots once a frame, then tells the "tick" listeners.
    public static function _updateRoot(event:Event = null):void {
      _rootFrame++;
      _rootTimeline.render((getTimer() / 1000 - _rootTimeline._startTime) * _rootTimeline._timeScale, false, false);
      _rootFramesTimeline.render((_rootFrame - _rootFramesTimeline._startTime) * _rootFramesTimeline._timeScale,
                                 false, false);
      ticker.dispatchEvent(_tickEvent);
    }

    public function play(from:* = null, suppressEvents:Boolean = true):* {
      if (from != null) seek(from, suppressEvents);
      reversed(false);
      return paused(false);
    }

    public function pause(atTime:* = null, suppressEvents:Boolean = true):* {
      if (atTime != null) seek(atTime, suppressEvents);
      return paused(true);
    }

    public function resume(from:* = null, suppressEvents:Boolean = true):* {
      if (from != null) seek(from, suppressEvents);
      return paused(false);
    }

    public function seek(time:*, suppressEvents:Boolean = true):* {
      return totalTime(Number(time), suppressEvents);
    }

    // Replays from the start, or from before the delay when includeDelay is set.
    public function restart(includeDelay:Boolean = false, suppressEvents:Boolean = true):* {
      reversed(false);
      paused(false);
      return totalTime(includeDelay ? -_delay : 0, suppressEvents, true);
    }

    // A falsy `from` (0 included) seeks to the end before reversing; null reverses where it is.
    public function reverse(from:* = null, suppressEvents:Boolean = true):* {
      if (from != null) seek(from || totalDuration(), suppressEvents);
      reversed(true);
      return paused(false);
    }

    public function render(time:Number, suppressEvents:Boolean = false, force:Boolean = false):void {
    }

    public function invalidate():* {
      return this;
    }

    // Roots are always active; others while enabled, playing, under an active parent and between
    // their start and end on it.
    public function isActive():Boolean {
      var tl:SimpleTimeline = _timeline;
      if (tl == null) return true;
      var rawTime:Number = tl.rawTime();
      return !_gc && !_paused && tl.isActive() && rawTime >= _startTime &&
             rawTime < _startTime + totalDuration() / _timeScale;
    }

    public function _enabled(enabled:Boolean, ignoreTimeline:Boolean = false):Boolean {
      _gc = !enabled;
      _active = enabled && !_paused && _totalTime > 0 && _totalTime < _totalDuration;
      if (!ignoreTimeline) {
        if (enabled && timeline == null) {
          _timeline.add(this, _startTime - _delay);
        } else if (!enabled && timeline != null) {
          _timeline._remove(this, true);
        }
      }
      return false;
    }

    public function _kill(vars:Object = null, target:Object = null):Boolean {
      return _enabled(false, false);
    }

    public function kill(vars:Object = null, target:Object = null):* {
      _kill(vars, target);
      return this;
    }

    // Marks the cached total durations of the ancestors (and of this one when includeSelf) stale.
    public function _uncache(includeSelf:Boolean):* {
      var tween:Animation = includeSelf ? this : timeline;
      while (tween != null) {
        tween._dirty = true;
        tween = tween.timeline;
      }
      return this;
    }

    // A copy of params with every "{self}" standing for this animation.
    public function _swapSelfInParams(params:Array):Array {
      var copy:Array = params.concat();
      for (var i:int = params.length - 1; i > -1; --i) {
        if (params[i] === "{self}") copy[i] = this;
      }
      return copy;
    }

    // Reads (type alone) or changes a callback entry of vars; only keys beginning "on" count.
    public function eventCallback(type:String, ...args):* {
      if (type == null) return null;
      if (type.substr(0, 2) != "on") return this;
      if (args.length == 0) return vars[type];
      var callback:Function = args[0] as Function;
      var params:Array = args.length > 1 ? args[1] as Array : null;
      if (callback == null) {
        delete vars[type];
      } else {
        vars[type] = callback;
        vars[type + "Params"] = (params != null && params.join("").indexOf("{self}") != -1)
                                ? _swapSelfInParams(params) : params;
      }
      if (type == "onUpdate") _onUpdate = callback;
      return this;
    }

    public function delay(...value):* {
      if (value.length == 0) return _delay;
      var newDelay:Number = value[0];
      if (_timeline.smoothChildTiming) startTime(_startTime + newDelay - _delay);
      _delay = newDelay;
      return this;
    }

    public function duration(...value):* {
      if (value.length == 0) {
        _dirty = false;
        return _duration;
      }
      var newDuration:Number = value[0];
      _duration = _totalDuration = newDuration;
      _uncache(true);
      if (_timeline.smoothChildTiming && _time > 0 && _time < _duration && newDuration != 0) {
        totalTime(_totalTime * (newDuration / _duration), true);
      }
      return this;
    }

    public function totalDuration(...value):* {
      _dirty = false;
      if (value.length == 0) return _totalDuration;
      return duration(value[0]);
    }

    public function time(...value):* {
      if (value.length == 0) return _time;
      var newTime:Number = value[0];
      if (_dirty) totalDuration();
      if (newTime > _duration) newTime = _duration;
      return totalTime(newTime, value.length > 1 && Boolean(value[1]));
    }

    // Seeks: moves the start time so that `time` is now on the parent (under smooth child timing),
    // brings a finished animation back and renders it there.
    public function totalTime(...value):* {
      if (value.length == 0) return _totalTime;
      if (_timeline == null) return this;
      var newTime:Number = value[0];
      var suppressEvents:Boolean = value.length > 1 && Boolean(value[1]);
      var uncapped:Boolean = value.length > 2 && Boolean(value[2]);
      if (newTime < 0 && !uncapped) newTime += totalDuration();
      var tl:SimpleTimeline = _timeline;
      if (tl.smoothChildTiming) {
        if (_dirty) totalDuration();
        if (newTime > _totalDuration && !uncapped) newTime = _totalDuration;
        var now:Number = _paused ? _pauseTime : tl._time;
        _startTime = now - (_reversed ? _totalDuration - newTime : newTime) / _timeScale;
        if (!tl._dirty) _uncache(false);
        // Ancestors whose playhead no longer matches their parent's are moved to match it.
        while (tl._timeline != null) {
          if (tl._timeline._time !== (tl._startTime + tl._totalTime) / tl._timeScale) {
            tl.totalTime(tl._totalTime, true);
          }
          tl = tl._timeline;
        }
      }
      if (_gc) _enabled(true, false);
      if (_totalTime != newTime || _duration == 0) render(newTime, suppressEvents, false);
      return this;
    }

    public function progress(...value):* {
      if (value.length == 0) return _time / duration();
      return totalTime(duration() * value[0], value.length > 1 && Boolean(value[1]));
    }

    public function totalProgress(...value):* {
      if (value.length == 0) return _time / duration();
      return totalTime(duration() * value[0], value.length > 1 && Boolean(value[1]));
    }

    public function startTime(...value):* {
      if (value.length == 0) return _startTime;
      var newStart:Number = value[0];
      if (newStart != _startTime) {
        _startTime = newStart;
        if (timeline != null && timeline._sortChildren) timeline.add(this, newStart - _delay);
      }
      return this;
    }

    // A zero or NaN scale is stored as 0.000001; under smooth child timing the start moves so that
    // the playhead stays where it is.
    public function timeScale(...value):* {
      if (value.length == 0) return _timeScale;
      var scale:Number = Number(value[0]) || 0.000001;
      if (_timeline != null && _timeline.smoothChildTiming) {
        var t:Number = _pauseTime == _pauseTime ? _pauseTime : _timeline._totalTime;
        _startTime = t - (t - _startTime) * _timeScale / scale;
      }
      _timeScale = scale;
      return _uncache(false);
    }

    public function reversed(...value):* {
      if (value.length == 0) return _reversed;
      var flag:Boolean = Boolean(value[0]);
      if (flag != _reversed) {
        _reversed = flag;
        totalTime((_timeline != null && !_timeline.smoothChildTiming) ? totalDuration() - _totalTime : _totalTime,
                  true);
      }
      return this;
    }

    public function paused(...value):* {
      if (value.length == 0) return _paused;
      var flag:Boolean = Boolean(value[0]);
      var tl:SimpleTimeline = _timeline;
      if (flag != _paused && tl != null) {
        var raw:Number = tl.rawTime();
        var elapsed:Number = raw - _pauseTime;
        if (!flag && tl.smoothChildTiming) {
          _startTime += elapsed;
          _uncache(false);
        }
        _pauseTime = flag ? raw : NaN;
        _paused = flag;
        _active = !flag && _totalTime > 0 && _totalTime < _totalDuration;
        if (!flag && elapsed != 0 && _initted && duration() != 0) {
          render(tl.smoothChildTiming ? _totalTime : (raw - _startTime) / _timeScale, true, true);
        }
      }
      if (_gc && !flag) _enabled(true, false);
      return this;
    }
  }
}
