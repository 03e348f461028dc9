// A timeline of tweens and timelines placed on its own time axis and played as one: labels and a
// position grammar (numbers, labels, "+=" and "-=" offsets from the end or from a label), add of
// arrays with sequencing and stagger, the tween constructors, pause points, a duration recomputed
// from its children, a render that walks them forwards or backwards and stops once it gets paused
// from inside, and exportRoot, which gathers a root's content into one timeline to pause as a whole.
package com.glidekit {
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;

  public class GlideTimeline extends SimpleTimeline {
    public static const version:String = "12.1.5";
    // Before every start time: getChildren lists everything from here.
    public static const _everything:Number = -9999999999;

    // Label name → time on this timeline's axis.
    public var _labels:Object;

    public function GlideTimeline(vars:Object = null) {
      super(vars);
      _labels = {};
      autoRemoveChildren = this.vars.autoRemoveChildren == true;
      smoothChildTiming = this.vars.smoothChildTiming == true;
      _sortChildren = true;
      _onUpdate = this.vars.onUpdate;
      for (var key:String in this.vars) {
        var list:Array = this.vars[key] as Array;
        if (list != null && list.join("").indexOf("{self}") != -1) this.vars[key] = _swapSelfInParams(list);
      }
      if (this.vars.tweens is Array) add(this.vars.tweens, 0, this.vars.align || "normal", this.vars.stagger || 0);
    }

    // Adds a tween or timeline, a function (as a delayed call), a label (a String), or an array of
    // them: "sequence" places each after the one before, "start" ignores their delays, and each
    // element is `stagger` later than the one before. An array inside the array becomes a timeline.
    override public function add(value:*, position:* = "+=0", align:String = "normal", stagger:Number = 0):* {
      if (!(position is Number)) position = _parseTimeOrLabel(position, 0, true, value);
      if (!(value is Animation)) {
        if (value is Array) {
          var list:Array = value as Array;
          var curTime:Number = Number(position);
          for (var i:int = 0; i < list.length; ++i) {
            var child:* = list[i];
            if (child is Array) child = new GlideTimeline({tweens: child});
            add(child, curTime, "normal", 0);
            if (!(child is String) && !(child is Function)) {
              var animation:Animation = child as Animation;
              if (align == "sequence") {
                curTime = animation._startTime + animation.totalDuration() / animation._timeScale;
              } else if (align == "start") {
                animation._startTime -= animation.delay();
              }
            }
            curTime += stagger;
          }
          return _uncache(true);
        }
        if (value is String) return addLabel(value, position);
        if (!(value is Function)) {
          trace("Cannot add " + value + " into the GlideTimeline/Max: it is not a tween, timeline, function, or string.");
          return this;
        }
        value = GlideLite.delayedCall(0, value);
      }
      var oldDuration:Number = _duration;
      super.add(value, position);
      // New content beyond a finished or disabled timeline's end brings it and its ancestors back.
      if ((_gc || _time == _duration) && !_paused && oldDuration < duration()) {
        var beforeRawTime:Boolean = rawTime() > (value as Animation)._startTime;
        for (var tl:Animation = this; tl._timeline != null; tl = tl._timeline) {
          if (beforeRawTime && tl._timeline.smoothChildTiming) {
            tl.totalTime(tl._totalTime, true);
          } else if (tl._gc) {
            tl._enabled(true, false);
          }
        }
      }
      return this;
    }

    override public function insert(value:*, timeOrLabel:* = 0):* {
      return add(value, timeOrLabel || 0, "normal", 0);
    }

    public function append(value:*, offsetOrLabel:* = 0):* {
      return add(value, _parseTimeOrLabel(null, offsetOrLabel, true, value), "normal", 0);
    }

    public function insertMultiple(tweens:Array, timeOrLabel:* = 0, align:String = "normal", stagger:Number = 0):* {
      return add(tweens, timeOrLabel || 0, align, stagger);
    }

    public function appendMultiple(tweens:Array, offsetOrLabel:* = 0, align:String = "normal",
                                   stagger:Number = 0):* {
      return add(tweens, _parseTimeOrLabel(null, offsetOrLabel, true, tweens), align, stagger);
    }

    public function to(target:Object, duration:Number, vars:Object, position:* = "+=0"):* {
      return duration ? add(new GlideLite(target, duration, vars), position) : set(target, vars, position);
    }

    public function from(target:Object, duration:Number, vars:Object, position:* = "+=0"):* {
      return add(GlideLite.from(target, duration, vars), position);
    }

    public function fromTo(target:Object, duration:Number, fromVars:Object, toVars:Object, position:* = "+=0"):* {
      return duration ? add(GlideLite.fromTo(target, duration, fromVars, toVars), position)
                      : set(target, toVars, position);
    }

    // A zero-duration tween renders at once only when it sits where the playing timeline is now.
    public function set(target:Object, vars:Object, position:* = "+=0"):* {
      position = _parseTimeOrLabel(position, 0, true);
      vars = GlideLite._prepVars(vars);
      if (vars.immediateRender == null) vars.immediateRender = position === _time && !_paused;
      return add(new GlideLite(target, 0, vars), position);
    }

    public function call(callback:Function, params:Array = null, position:* = "+=0"):* {
      return add(GlideLite.delayedCall(0, callback, params), position);
    }

    // One nested timeline holding a tween per target, i × stagger apart; onCompleteAll runs when
    // that timeline completes.
    public function staggerTo(targets:Array, duration:Number, vars:Object, stagger:Number = 0, position:* = "+=0",
                              onCompleteAll:Function = null, onCompleteAllParams:Array = null):* {
      var tl:GlideTimeline = new GlideTimeline({onComplete: onCompleteAll, onCompleteParams: onCompleteAllParams,
                                                smoothChildTiming: smoothChildTiming});
      for (var i:int = 0; i < targets.length; ++i) {
        if (vars.startAt != null) vars.startAt = GlideLite._copy(vars.startAt);
        tl.to(targets[i], duration, GlideLite._copy(vars), i * stagger);
      }
      return add(tl, position);
    }

    public function staggerFrom(targets:Array, duration:Number, vars:Object, stagger:Number = 0, position:* = "+=0",
                                onCompleteAll:Function = null, onCompleteAllParams:Array = null):* {
      vars = GlideLite._prepVars(vars, true);
      vars.runBackwards = true;
      return staggerTo(targets, duration, vars, stagger, position, onCompleteAll, onCompleteAllParams);
    }

    public function staggerFromTo(targets:Array, duration:Number, fromVars:Object, toVars:Object, stagger:Number = 0,
                                  position:* = "+=0", onCompleteAll:Function = null,
                                  onCompleteAllParams:Array = null):* {
      return staggerTo(targets, duration, GlideLite._linkFromTo(fromVars, toVars), stagger, position, onCompleteAll,
                       onCompleteAllParams);
    }

    // A point where the playing timeline stops (also when played backwards over it), then calls
    // callback.
    public function addPause(position:* = "+=0", callback:Function = null, params:Array = null):* {
      return call(_pauseCallback, ["{self}", callback, params], position);
    }

    public function _pauseCallback(tween:GlideLite, callback:Function = null, params:Array = null):void {
      pause(tween._startTime);
      if (callback != null) callback.apply(null, params);
    }

    // A label named in position that does not exist counts as 0 and is not created.
    public function addLabel(label:String, position:* = "+=0"):* {
      _labels[label] = _parseTimeOrLabel(position, 0, false);
      return this;
    }

    public function removeLabel(label:String):* {
      delete _labels[label];
      return this;
    }

    public function getLabelTime(label:String):Number {
      return (label in _labels) ? Number(_labels[label]) : -1;
    }

    // The time a position names: a number; null for the current end; a label (with appendIfAbsent
    // one that does not exist is made at the end); "+=x" or "-=x" from the end, or after a label's
    // name from that label. The animations in `ignore` leave this timeline first, so that what is
    // added again does not count towards the end.
    public function _parseTimeOrLabel(timeOrLabel:*, offsetOrLabel:* = 0, appendIfAbsent:Boolean = false,
                                      ignore:Object = null):Number {
      var ignored:Animation = ignore as Animation;
      if (ignored != null && ignored.timeline == this) {
        remove(ignored);
      } else if (ignore is Array) {
        var list:Array = ignore as Array;
        for (var i:int = list.length - 1; i > -1; --i) {
          var element:Animation = list[i] as Animation;
          if (element != null && element.timeline == this) remove(element);
        }
      }
      if (offsetOrLabel is String) {
        var labelOffset:Number = (appendIfAbsent && timeOrLabel is Number && !(offsetOrLabel in _labels))
                               ? timeOrLabel - duration() : 0;
        return _parseTimeOrLabel(offsetOrLabel, labelOffset, appendIfAbsent);
      }
      var offset:Number = Number(offsetOrLabel) || 0;
      if (timeOrLabel is String && (isNaN(timeOrLabel) || (timeOrLabel in _labels))) {
        var text:String = timeOrLabel;
        var at:int = text.indexOf("=");
        if (at == -1) {
          if (text in _labels) return _labels[text] + offset;
          if (!appendIfAbsent) return offset;
          return _labels[text] = duration() + offset;
        }
        var amount:Number = parseInt((at == 0 ? "" : text.charAt(at - 1)) + "1", 10) * Number(text.substr(at + 1));
        return (at < 2 ? duration() : _parseTimeOrLabel(text.substr(0, at - 1), 0, appendIfAbsent)) + amount;
      }
      if (timeOrLabel == null) return duration() + offset;
      return Number(timeOrLabel) + offset;
    }

    // Removes an animation, each element of an array, a label by name, or the tweens of a target.
    public function remove(value:*):* {
      if (value is Animation) return _remove(value, false);
      if (value is Array) {
        var list:Array = value as Array;
        for (var i:int = list.length - 1; i > -1; --i) remove(list[i]);
        return this;
      }
      if (value is String) return removeLabel(value);
      return kill(null, value);
    }

    override public function _remove(tween:Animation, skipDisable:Boolean = false):* {
      super._remove(tween, skipDisable);
      if (_last == null) {
        _time = _totalTime = _duration = _totalDuration = 0;
      } else if (_time > _last._startTime + _last._totalDuration / _last._timeScale) {
        _time = duration();
        _totalTime = _totalDuration;
      }
      return this;
    }

    // Disables every direct child and goes back to 0; with labels the labels go too.
    public function clear(labels:Boolean = true):* {
      var children:Array = getChildren(false, true, true);
      _time = _totalTime = 0;
      for (var i:int = children.length - 1; i > -1; --i) children[i]._enabled(false, false);
      if (labels) _labels = {};
      return _uncache(true);
    }

    override public function _kill(vars:Object = null, target:Object = null):Boolean {
      if (vars == null && target == null) return _enabled(false, false);
      var tweens:Array = target == null ? getChildren(true, true, false) : getTweensOf(target);
      var changed:Boolean = false;
      for (var i:int = tweens.length - 1; i > -1; --i) {
        if (tweens[i]._kill(vars, target)) changed = true;
      }
      return changed;
    }

    override public function _enabled(enabled:Boolean, ignoreTimeline:Boolean = false):Boolean {
      if (enabled == _gc) {
        for (var child:Animation = _first; child != null; child = child._next) child._enabled(enabled, true);
      }
      return super._enabled(enabled, ignoreTimeline);
    }

    // The children (with nested, the content of child timelines after each of them) that start at
    // or after ignoreBeforeTime.
    public function getChildren(nested:Boolean = true, tweens:Boolean = true, timelines:Boolean = true,
                                ignoreBeforeTime:Number = -9999999999):Array {
      var result:Array = [];
      for (var child:Animation = _first; child != null; child = child._next) {
        if (child._startTime < ignoreBeforeTime) continue;
        if (child is GlideLite) {
          if (tweens) result.push(child);
        } else {
          if (timelines) result.push(child);
          var nestedTimeline:GlideTimeline = child as GlideTimeline;
          if (nested && nestedTimeline != null) {
            result = result.concat(nestedTimeline.getChildren(true, tweens, timelines));
          }
        }
      }
      return result;
    }

    // The tweens of target on this timeline (with nested, at any depth below it), last registered
    // first.
    public function getTweensOf(target:Object, nested:Boolean = true):Array {
      var disabled:Boolean = _gc;
      if (disabled) _enabled(true, true);
      var tweens:Array = GlideLite.getTweensOf(target, false);
      var result:Array = [];
      for (var i:int = tweens.length - 1; i > -1; --i) {
        var tween:Animation = tweens[i];
        if (tween.timeline == this || (nested && _contains(tween))) result.push(tween);
      }
      if (disabled) _enabled(false, true);
      return result;
    }

    public function _contains(tween:Animation):Boolean {
      for (var tl:SimpleTimeline = tween.timeline; tl != null; tl = tl.timeline) {
        if (tl == this) return true;
      }
      return false;
    }

    public function _hasPausedChild():Boolean {
      for (var child:Animation = _first; child != null; child = child._next) {
        if (child._paused) return true;
        var nested:GlideTimeline = child as GlideTimeline;
        if (nested != null && nested._hasPausedChild()) return true;
      }
      return false;
    }

    public function usesFrames():Boolean {
      var tl:SimpleTimeline = _timeline;
      if (tl == null) return false;
      while (tl._timeline != null) tl = tl._timeline;
      return tl == _rootFramesTimeline;
    }

    override public function rawTime():Number {
      if (_paused || _timeline == null) return _totalTime;
      return (_timeline.rawTime() - _startTime) * _timeScale;
    }

    // Moves the children that start at or after ignoreBeforeTime (and with adjustLabels such labels).
    public function shiftChildren(amount:Number, adjustLabels:Boolean = false, ignoreBeforeTime:Number = 0):* {
      for (var child:Animation = _first; child != null; child = child._next) {
        if (child._startTime >= ignoreBeforeTime) child._startTime += amount;
      }
      if (adjustLabels) {
        for (var label:String in _labels) {
          if (_labels[label] >= ignoreBeforeTime) _labels[label] += amount;
        }
      }
      return _uncache(true);
    }

    override public function invalidate():* {
      for (var child:Animation = _first; child != null; child = child._next) child.invalidate();
      return this;
    }

    // Reading recomputes the cached end from the children: children whose start moved out of order
    // go back in order, and a child starting before 0 shifts every child (and, under smooth child
    // timing, this timeline's own start) so that it starts at 0. Setting scales the time instead.
    override public function totalDuration(...value):* {
      if (value.length != 0) {
        if (totalDuration() != 0 && value[0] != 0) timeScale(_totalDuration / value[0]);
        return this;
      }
      if (!_dirty) return _totalDuration;
      var max:Number = 0;
      var prevStart:Number = Infinity;
      var child:Animation = _last;
      while (child != null) {
        var prev:Animation = child._prev;
        if (child._dirty) child.totalDuration();
        if (child._startTime > prevStart && _sortChildren && !child._paused) {
          add(child, child._startTime - child._delay);
        } else {
          prevStart = child._startTime;
        }
        if (child._startTime < 0 && !child._paused) {
          max -= child._startTime;
          if (_timeline != null && _timeline.smoothChildTiming) _startTime += child._startTime / _timeScale;
          shiftChildren(-child._startTime, false, _everything);
          prevStart = 0;
        }
        var end:Number = child._startTime + child._totalDuration / child._timeScale;
        if (end > max) max = end;
        child = prev;
      }
      _duration = _totalDuration = max;
      _dirty = false;
      return _totalDuration;
    }

    override public function duration(...value):* {
      if (value.length != 0) {
        if (duration() != 0 && value[0] != 0) timeScale(_duration / value[0]);
        return this;
      }
      if (_dirty) totalDuration();
      return _duration;
    }

    // Plays the children at `time`: forwards from the first when the playhead moved on, backwards
    // from the last when it moved back; the walk stops once a child's callback pauses the timeline.
    // Completion is not reported while a child is paused, nor from a render during which a child's
    // callback moved or lengthened the timeline.
    override public function render(time:Number, suppressEvents:Boolean = false, force:Boolean = false):void {
      if (_gc) _enabled(true, false);
      var totalDur:Number = _dirty ? totalDuration() : _totalDuration;
      var prevTime:Number = _time;
      var prevStart:Number = _startTime;
      var prevTimeScale:Number = _timeScale;
      var prevPaused:Boolean = _paused;
      var isComplete:Boolean = false;
      var internalForce:Boolean = false;
      var callback:String = null;
      if (time >= totalDur) {
        _totalTime = _time = totalDur;
        if (!_reversed && !_hasPausedChild()) {
          isComplete = true;
          callback = "onComplete";
          if (_duration == 0 && (time == 0 || _rawPrevTime < 0 || _rawPrevTime == _tinyNum) &&
              _rawPrevTime != time && _first != null) {
            internalForce = true;
            if (_rawPrevTime > _tinyNum) callback = "onReverseComplete";
          }
        }
        _rawPrevTime = (_duration != 0 || !suppressEvents || time != 0 || _rawPrevTime == time) ? time : _tinyNum;
        time = totalDur + 0.0001;
      } else if (time < 0.0000001) {
        _totalTime = _time = 0;
        if (prevTime != 0 || (_duration == 0 && _rawPrevTime != _tinyNum &&
                              (_rawPrevTime > 0 || (time < 0 && _rawPrevTime >= 0)))) {
          callback = "onReverseComplete";
          isComplete = _reversed;
        }
        if (time < 0) {
          _active = false;
          if (_rawPrevTime >= 0 && _first != null) internalForce = true;
          _rawPrevTime = time;
        } else {
          _rawPrevTime = (_duration != 0 || !suppressEvents || time != 0 || _rawPrevTime == time) ? time : _tinyNum;
          time = 0;
          if (!_initted) internalForce = true;
        }
      } else {
        _totalTime = _time = _rawPrevTime = time;
      }
      if ((_time == prevTime || _first == null) && !force && !internalForce) return;
      _initted = true;
      if (!_active && !_paused && _time != prevTime && time > 0) _active = true;
      if (prevTime == 0 && vars.onStart && !suppressEvents && _time != 0) vars.onStart.apply(null, vars.onStartParams);
      var child:Animation;
      var next:Animation;
      if (_time >= prevTime) {
        for (child = _first; child != null; child = next) {
          next = child._next;
          if (_paused && !prevPaused) break;
          if (child._active || (child._startTime <= _time && !child._paused && !child._gc)) {
            _renderChild(child, time, suppressEvents, force);
          }
        }
      } else {
        for (child = _last; child != null; child = next) {
          next = child._prev;
          if (_paused && !prevPaused) break;
          if (child._active || (child._startTime <= prevTime && !child._paused && !child._gc)) {
            _renderChild(child, time, suppressEvents, force);
          }
        }
      }
      if (_onUpdate != null && !suppressEvents) _onUpdate.apply(null, vars.onUpdateParams);
      if (callback != null && !_gc && (_startTime == prevStart || _timeScale != prevTimeScale) &&
          (_time == 0 || totalDur >= totalDuration())) {
        if (isComplete) {
          if (_timeline.autoRemoveChildren) _enabled(false, false);
          _active = false;
        }
        if (!suppressEvents && vars[callback]) vars[callback].apply(null, vars[callback + "Params"]);
      }
    }

    public function _renderChild(child:Animation, time:Number, suppressEvents:Boolean, force:Boolean):void {
      if (!child._reversed) {
        child.render((time - child._startTime) * child._timeScale, suppressEvents, force);
      } else {
        var total:Number = child._dirty ? child.totalDuration() : child._totalDuration;
        child.render(total - (time - child._startTime) * child._timeScale, suppressEvents, force);
      }
    }

    // Positions may be labels; a label that does not exist counts as 0.
    override public function seek(position:*, suppressEvents:Boolean = true):* {
      return totalTime(position is Number ? position : _parseTimeOrLabel(position, 0, false), suppressEvents);
    }

    public function gotoAndPlay(position:*, suppressEvents:Boolean = true):* {
      return play(position, suppressEvents);
    }

    public function gotoAndStop(position:*, suppressEvents:Boolean = true):* {
      return pause(position, suppressEvents);
    }

    public function stop():* {
      return paused(true);
    }

    // Moves everything on a root (the frames root with useFrames) into a new timeline at the same
    // times, leaving delayed calls on the root unless omitDelayedCalls is false; pausing the result
    // stops all of it and resuming goes on without a jump.
    public static function exportRoot(vars:Object = null, omitDelayedCalls:Boolean = true):GlideTimeline {
      vars = vars || {};
      if (!("smoothChildTiming" in vars)) vars.smoothChildTiming = true;
      var tl:GlideTimeline = new GlideTimeline(vars);
      var root:SimpleTimeline = tl._timeline;
      root._remove(tl, true);
      tl._startTime = 0;
      tl._rawPrevTime = tl._time = tl._totalTime = root._time;
      var next:Animation;
      for (var child:Animation = root._first; child != null; child = next) {
        next = child._next;
        if (!omitDelayedCalls || !GlideLite._isDelayedCall(child)) tl.add(child, child._startTime - child._delay);
      }
      root.add(tl, 0);
      return tl;
    }
  }
}
