// The tween scenes create most: a GlideLite that repeats (`repeat` further cycles, `repeatDelay`
// between them, every odd cycle backwards with `yoyo`), dispatches TweenEvents to listeners, can be
// retargeted while it runs (updateTo), and whose statics reach every tween and timeline of both roots:
// the stagger constructors, queries, kill, pause and resume of everything, killing by display-tree
// ancestry and the global time scale. Loading the class activates the standard plugin set.
package com.glidekit {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IEventDispatcher;
  import lumio.utils.getTimer;

  import com.glidekit.core.Animation;
  import com.glidekit.core.PropTween;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.events.TweenEvent;
  import com.glidekit.plugins.*;

  public class GlideMax extends GlideLite implements IEventDispatcher {
    public static const version:String = "12.1.5";
    // The total duration of an endlessly repeating tween.
    public static const _endless:Number = 999999999999;
    // vars key → the event type its listener hears.
    public static var _listenerLookup:Object = {
      onCompleteListener: TweenEvent.COMPLETE, onUpdateListener: TweenEvent.UPDATE,
      onStartListener: TweenEvent.START, onRepeatListener: TweenEvent.REPEAT,
      onReverseCompleteListener: TweenEvent.REVERSE_COMPLETE
    };
    public static var ticker:Shape = Animation.ticker;
    public static var _pluginsActivated:Boolean = TweenPlugin.activate([
      AutoAlphaPlugin, EndArrayPlugin, FramePlugin, RemoveTintPlugin, TintPlugin, VisiblePlugin, VolumePlugin,
      BevelFilterPlugin, BezierPlugin, BezierThroughPlugin, BlurFilterPlugin, ColorMatrixFilterPlugin, ColorTransformPlugin, DropShadowFilterPlugin,
      FrameLabelPlugin, GlowFilterPlugin, HexColorsPlugin, RoundPropsPlugin, ShortRotationPlugin
    ]);

    // A "change" listener exists, however it was added: render dispatches "change" only then.
    public var _hasUpdateListener:Boolean;
    public var _repeat:int;
    public var _cycle:int = 0;
    public var _yoyo:Boolean;
    public var _dispatcher:EventDispatcher;
    public var _repeatDelay:Number;

    public function GlideMax(target:Object, duration:Number, vars:Object) {
      super(target, duration, vars);
      _yoyo = this.vars.yoyo == true;
      _repeat = int(this.vars.repeat);
      _repeatDelay = Number(this.vars.repeatDelay) || 0;
      _dirty = true;
      if (_initDispatcher() && _duration == 0 && _delay == 0 && this.vars.immediateRender) {
        _dispatch(TweenEvent.UPDATE);
        _dispatch(TweenEvent.COMPLETE);
      }
    }

    // Registers the listener functions vars names (weakly, as the tween's own listeners); true when
    // it registered any.
    public function _initDispatcher():Boolean {
      var found:Boolean = false;
      for (var key:String in _listenerLookup) {
        var listener:Function = vars[key] as Function;
        if (listener == null) continue;
        if (_dispatcher == null) _dispatcher = new EventDispatcher(this);
        _dispatcher.addEventListener(_listenerLookup[key], listener, false, 0, true);
        found = true;
      }
      _noteUpdateListener();
      return found;
    }

    public function _noteUpdateListener():void {
      _hasUpdateListener = _dispatcher != null && _dispatcher.hasEventListener(TweenEvent.UPDATE);
    }

    // An event object is made only when someone listens for its type.
    public function _dispatch(type:String):void {
      if (_dispatcher != null && _dispatcher.hasEventListener(type)) _dispatcher.dispatchEvent(new TweenEvent(type));
    }

    override public function invalidate():* {
      _yoyo = vars.yoyo == true;
      _repeat = int(vars.repeat) || 0;
      _repeatDelay = Number(vars.repeatDelay) || 0;
      _initDispatcher();
      _uncache(true);
      return super.invalidate();
    }

    // Gives the running tween new end values without a jump: from where it is now, its remaining
    // ratio leads to them (near the end it starts again from the current values at the same time).
    // resetDuration starts it afresh from now with fresh start values.
    public function updateTo(newVars:Object, resetDuration:Boolean = false):* {
      var curRatio:Number = ratio;
      if (resetDuration && _startTime < _timeline._time) {
        _startTime = _timeline._time;
        _uncache(false);
        if (_gc) {
          _enabled(true, false);
        } else {
          _timeline.insert(this, _startTime - _delay);
        }
      }
      for (var key:String in newVars) vars[key] = newVars[key];
      if (!_initted) return this;
      if (resetDuration) {
        _initted = false;
        return this;
      }
      if (_gc) _enabled(true, false);
      if (_notifyPluginsOfEnabled && _firstPT != null) _onPluginEvent("_onDisable", this);
      if (_time / _duration > 0.998) {
        var prevTime:Number = _time;
        render(0, true, false);
        _initted = false;
        render(prevTime, true, false);
      } else if (_time > 0) {
        _initted = false;
        _init();
        var inv:Number = 1 / (1 - curRatio);
        for (var pt:PropTween = _firstPT; pt != null; pt = pt._next) {
          var end:Number = pt.s + pt.c;
          pt.c *= inv;
          pt.s = end - pt.c;
        }
      }
      return this;
    }

    // Draws the tween at `time` on its own total time axis: the cycle and the time inside it, the
    // members, then callbacks and events. Allocates nothing unless a dispatcher has an event due.
    override public function render(time:Number, suppressEvents:Boolean = false, force:Boolean = false):void {
      if (!_initted && _duration == 0 && vars.repeat) invalidate();
      var totalDur:Number = _dirty ? totalDuration() : _totalDuration;
      var prevTime:Number = _time;
      var prevTotalTime:Number = _totalTime;
      var prevCycle:int = _cycle;
      var isComplete:Boolean = false;
      var callback:String = null;
      var rawPrevTime:Number = NaN;
      if (time >= totalDur) {
        _totalTime = totalDur;
        _cycle = _repeat;
        if (_yoyo && (_cycle & 1) != 0) {
          _time = 0;
          ratio = _ease._calcEnd ? _ease.getRatio(0) : 0;
        } else {
          _time = _duration;
          ratio = _ease._calcEnd ? _ease.getRatio(1) : 1;
        }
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
            if (rawPrevTime > _tinyNum) callback = "onReverseComplete";
          }
          _rawPrevTime = rawPrevTime = (!suppressEvents || time != 0 || _rawPrevTime == time) ? time : _tinyNum;
        }
      } else if (time < 0.0000001) {
        _totalTime = _time = 0;
        _cycle = 0;
        ratio = _ease._calcEnd ? _ease.getRatio(0) : 0;
        if (prevTotalTime != 0 || (_duration == 0 && _rawPrevTime > 0 && _rawPrevTime != _tinyNum)) {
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
        if (_repeat != 0) {
          // A playhead exactly on a cycle boundary belongs to the earlier cycle.
          var cycleDuration:Number = _duration + _repeatDelay;
          _cycle = int(_totalTime / cycleDuration);
          if (_cycle != 0 && _cycle == _totalTime / cycleDuration) _cycle--;
          _time = _totalTime - _cycle * cycleDuration;
          if (_yoyo && (_cycle & 1) != 0) _time = _duration - _time;
          if (_time > _duration) {
            _time = _duration;
          } else if (_time < 0) {
            _time = 0;
          }
        }
        ratio = _ratioAt(_time / _duration);
      }
      if (prevTime == _time && !force && prevCycle == _cycle) {
        // Crossing a repeat delay still updates.
        if (prevTotalTime != _totalTime && !suppressEvents && _onUpdate != null) {
          _onUpdate.apply(vars.onUpdateScope || this, vars.onUpdateParams);
        }
        return;
      }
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
      if (prevTotalTime == 0) {
        if (_startAt != null) {
          if (time >= 0) {
            _startAt.render(time, suppressEvents, force);
          } else if (callback == null) {
            // No vars entry has this name: it only lets the callback step below run.
            callback = "_dummyGS";
          }
        }
        if ((_totalTime != 0 || _duration == 0) && !suppressEvents) {
          if (vars.onStart) vars.onStart.apply(null, vars.onStartParams);
          _dispatch(TweenEvent.START);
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
        if (!suppressEvents && (_totalTime != prevTotalTime || isComplete)) _onUpdate.apply(null, vars.onUpdateParams);
      }
      if (_hasUpdateListener) {
        if (time < 0 && _startAt != null && _onUpdate == null && _startTime != 0) {
          _startAt.render(time, suppressEvents, force);
        }
        if (!suppressEvents) _dispatch(TweenEvent.UPDATE);
      }
      if (_cycle != prevCycle && !suppressEvents && !_gc) {
        if (vars.onRepeat) vars.onRepeat.apply(null, vars.onRepeatParams);
        _dispatch(TweenEvent.REPEAT);
      }
      if (callback != null && !_gc) {
        if (time < 0 && _startAt != null && _onUpdate == null && !_hasUpdateListener && _startTime != 0) {
          _startAt.render(time, suppressEvents, true);
        }
        if (isComplete) {
          if (_timeline.autoRemoveChildren) _enabled(false, false);
          _active = false;
        }
        if (!suppressEvents) {
          if (vars[callback]) vars[callback].apply(null, vars[callback + "Params"]);
          _dispatch(callback == "onComplete" ? TweenEvent.COMPLETE : TweenEvent.REVERSE_COMPLETE);
        }
        if (_duration == 0 && _rawPrevTime == _tinyNum && rawPrevTime != _tinyNum) _rawPrevTime = 0;
      }
    }

    // The listener interface, over a dispatcher made on first need with the tween as its target.
    public function addEventListener(type:String, listener:Function, useCapture:Boolean = false, priority:int = 0,
                                     useWeakReference:Boolean = false):void {
      if (_dispatcher == null) _dispatcher = new EventDispatcher(this);
      _dispatcher.addEventListener(type, listener, useCapture, priority, useWeakReference);
      _noteUpdateListener();
    }

    public function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void {
      if (_dispatcher == null) return;
      _dispatcher.removeEventListener(type, listener, useCapture);
      _noteUpdateListener();
    }

    public function hasEventListener(type:String):Boolean {
      return _dispatcher != null && _dispatcher.hasEventListener(type);
    }

    public function willTrigger(type:String):Boolean {
      return _dispatcher != null && _dispatcher.willTrigger(type);
    }

    public function dispatchEvent(event:Event):Boolean {
      return _dispatcher != null && _dispatcher.dispatchEvent(event);
    }

    // The time accessors work inside the current cycle (mirrored in an odd yoyo cycle).
    override public function time(...value):* {
      if (value.length == 0) return _time;
      if (_dirty) totalDuration();
      var newTime:Number = value[0];
      if (newTime > _duration) newTime = _duration;
      if (_yoyo && (_cycle & 1) != 0) {
        newTime = (_duration - newTime) + _cycle * (_duration + _repeatDelay);
      } else if (_repeat != 0) {
        newTime += _cycle * (_duration + _repeatDelay);
      }
      return totalTime(newTime, value.length > 1 && Boolean(value[1]));
    }

    override public function progress(...value):* {
      if (value.length == 0) return _time / duration();
      var p:Number = (_yoyo && (_cycle & 1) != 0) ? 1 - value[0] : value[0];
      return totalTime(duration() * p + _cycle * (_duration + _repeatDelay), value.length > 1 && Boolean(value[1]));
    }

    override public function totalProgress(...value):* {
      if (value.length == 0) return _totalTime / totalDuration();
      return totalTime(totalDuration() * value[0], value.length > 1 && Boolean(value[1]));
    }

    // Reading the duration leaves the cached total duration stale when it is.
    override public function duration(...value):* {
      if (value.length == 0) return _duration;
      return super.duration(value[0]);
    }

    // With repeats the total is every cycle and the delays between them; setting it scales the cycles
    // (an endless tween keeps its duration).
    override public function totalDuration(...value):* {
      if (value.length == 0) {
        if (_dirty) {
          _totalDuration = _repeat == -1 ? _endless : _duration * (_repeat + 1) + _repeatDelay * _repeat;
          _dirty = false;
        }
        return _totalDuration;
      }
      if (_repeat == -1) return this;
      return duration((value[0] - _repeat * _repeatDelay) / (_repeat + 1));
    }

    public function repeat(...value):* {
      if (value.length == 0) return _repeat;
      _repeat = int(value[0]);
      return _uncache(true);
    }

    public function repeatDelay(...value):* {
      if (value.length == 0) return _repeatDelay;
      _repeatDelay = Number(value[0]);
      return _uncache(true);
    }

    public function yoyo(...value):* {
      if (value.length == 0) return _yoyo;
      _yoyo = Boolean(value[0]);
      return this;
    }

    public static function to(target:Object, duration:Number, vars:Object):GlideMax {
      return new GlideMax(target, duration, vars);
    }

    public static function from(target:Object, duration:Number, vars:Object):GlideMax {
      vars = _prepVars(vars, true);
      vars.runBackwards = true;
      return new GlideMax(target, duration, vars);
    }

    public static function fromTo(target:Object, duration:Number, fromVars:Object, toVars:Object):GlideMax {
      return new GlideMax(target, duration, _linkFromTo(fromVars, toVars));
    }

    public static function set(target:Object, vars:Object):GlideMax {
      return new GlideMax(target, 0, vars);
    }

    public static function delayedCall(delay:Number, callback:Function, params:Array = null,
                                       useFrames:Boolean = false):GlideMax {
      return new GlideMax(callback, 0, _delayedCallVars(delay, callback, params, useFrames));
    }

    // One tween per target, each `stagger` later than the one before; onCompleteAll runs once, right
    // after the last target's own onComplete.
    public static function staggerTo(targets:Array, duration:Number, vars:Object, stagger:Number = 0,
                                     onCompleteAll:Function = null, onCompleteAllParams:Array = null):Array {
      vars = _prepVars(vars, false);
      var result:Array = [];
      var count:int = targets.length;
      var delay:Number = Number(vars.delay) || 0;
      for (var i:int = 0; i < count; ++i) {
        var copy:Object = _copy(vars);
        copy.delay = delay;
        if (i == count - 1 && onCompleteAll != null) {
          copy.onComplete = function(...args):void {
            if (vars.onComplete) vars.onComplete.apply(null, args);
            onCompleteAll.apply(null, onCompleteAllParams);
          };
        }
        result[i] = new GlideMax(targets[i], duration, copy);
        delay += stagger;
      }
      return result;
    }

    public static function staggerFrom(targets:Array, duration:Number, vars:Object, stagger:Number = 0,
                                       onCompleteAll:Function = null, onCompleteAllParams:Array = null):Array {
      vars = _prepVars(vars, true);
      vars.runBackwards = true;
      if (vars.immediateRender != false) vars.immediateRender = true;
      return staggerTo(targets, duration, vars, stagger, onCompleteAll, onCompleteAllParams);
    }

    public static function staggerFromTo(targets:Array, duration:Number, fromVars:Object, toVars:Object,
                                         stagger:Number = 0, onCompleteAll:Function = null,
                                         onCompleteAllParams:Array = null):Array {
      return staggerTo(targets, duration, _linkFromTo(fromVars, toVars), stagger, onCompleteAll,
                       onCompleteAllParams);
    }

    public static var allTo:Function = staggerTo;
    public static var allFrom:Function = staggerFrom;
    public static var allFromTo:Function = staggerFromTo;

    public static function getTweensOf(target:*, onlyActive:Boolean = false):Array {
      return GlideLite.getTweensOf(target, onlyActive);
    }

    public static function killTweensOf(target:*, onlyActive:* = false, vars:Object = null):void {
      GlideLite.killTweensOf(target, onlyActive, vars);
    }

    public static function killDelayedCallsTo(func:Function):void {
      GlideLite.killTweensOf(func, false, null);
    }

    // Active tweens only: one waiting out its delay, or paused, does not count.
    public static function isTweening(target:Object):Boolean {
      return GlideLite.getTweensOf(target, true).length > 0;
    }

    // Every tween of both roots (and with includeTimelines the timelines, each before its children).
    public static function getAllTweens(includeTimelines:Boolean = false):Array {
      return _getChildrenOf(_rootTimeline, includeTimelines).concat(_getChildrenOf(_rootFramesTimeline,
                                                                                   includeTimelines));
    }

    public static function _getChildrenOf(timeline:SimpleTimeline, includeTimelines:Boolean):Array {
      var result:Array = [];
      if (timeline == null) return result;
      for (var child:Animation = timeline._first; child != null; child = child._next) {
        if (child is GlideLite) {
          result.push(child);
        } else {
          if (includeTimelines) result.push(child);
          result = result.concat(_getChildrenOf(child as SimpleTimeline, includeTimelines));
        }
      }
      return result;
    }

    // Whether the kind of animation is selected by the tweens, delayedCalls and timelines flags.
    public static function _selected(animation:Animation, tweens:Boolean, delayedCalls:Boolean,
                                     timelines:Boolean):Boolean {
      if (tweens && delayedCalls && timelines) return true;
      if (animation is SimpleTimeline) return timelines;
      return _isDelayedCall(animation) ? delayedCalls : tweens;
    }

    // With complete, each selected animation goes to its end (to its start when reversed) with its
    // callbacks; without, it is disabled and leaves its timeline.
    public static function killAll(complete:Boolean = false, tweens:Boolean = true, delayedCalls:Boolean = true,
                                   timelines:Boolean = true):void {
      var all:Array = getAllTweens(timelines);
      for (var i:int = 0; i < all.length; ++i) {
        var animation:Animation = all[i];
        if (!_selected(animation, tweens, delayedCalls, timelines)) continue;
        if (complete) {
          animation.totalTime(animation._reversed ? 0 : animation.totalDuration(), false);
        } else {
          animation._enabled(false, false);
        }
      }
    }

    // The tweens whose targets sit anywhere below parent in the display tree (or lists holding one).
    public static function killChildTweensOf(parent:DisplayObjectContainer, complete:Boolean = false):void {
      var all:Array = getAllTweens(false);
      for (var i:int = 0; i < all.length; ++i) {
        var tween:GlideLite = all[i];
        if (!_containsChildOf(parent, tween.target)) continue;
        if (complete) {
          tween.totalTime(tween.totalDuration(), false);
        } else {
          tween._enabled(false, false);
        }
      }
    }

    public static function _containsChildOf(parent:DisplayObjectContainer, obj:Object):Boolean {
      var list:Array = obj as Array;
      if (list != null) {
        for (var i:int = list.length - 1; i > -1; --i) {
          if (_containsChildOf(parent, list[i])) return true;
        }
        return false;
      }
      var display:DisplayObject = obj as DisplayObject;
      if (display == null) return false;
      for (var above:DisplayObjectContainer = display.parent; above != null; above = above.parent) {
        if (above == parent) return true;
      }
      return false;
    }

    public static function pauseAll(tweens:Boolean = true, delayedCalls:Boolean = true, timelines:Boolean = true):void {
      _changePause(true, tweens, delayedCalls, timelines);
    }

    public static function resumeAll(tweens:Boolean = true, delayedCalls:Boolean = true,
                                     timelines:Boolean = true):void {
      _changePause(false, tweens, delayedCalls, timelines);
    }

    public static function _changePause(pause:Boolean, tweens:Boolean = true, delayedCalls:Boolean = false,
                                        timelines:Boolean = true):void {
      var all:Array = getAllTweens(timelines);
      for (var i:int = all.length - 1; i > -1; --i) {
        var animation:Animation = all[i];
        if (_selected(animation, tweens, delayedCalls, timelines)) animation.paused(pause);
      }
    }

    // Both roots run at the new scale from now on; each root's start moves so that its current local
    // time stays where it is. 0 and NaN store 0.0001.
    public static function globalTimeScale(...value):Number {
      if (value.length == 0) return _rootTimeline == null ? 1 : _rootTimeline._timeScale;
      var scale:Number = Number(value[0]) || 0.0001;
      if (_rootTimeline == null) GlideLite.to({}, 0, {});
      var now:Number = getTimer() / 1000;
      _rootTimeline._startTime = now - (now - _rootTimeline._startTime) * _rootTimeline._timeScale / scale;
      _rootFramesTimeline._startTime = _rootFrame -
                                       (_rootFrame - _rootFramesTimeline._startTime) * _rootFramesTimeline._timeScale / scale;
      _rootTimeline._timeScale = _rootFramesTimeline._timeScale = scale;
      return scale;
    }
  }
}
