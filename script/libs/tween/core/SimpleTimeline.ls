// A timeline that owns an ordered, doubly linked list of child animations and renders them at its
// own time. The two roots are SimpleTimelines; timelines with labels and positions build on it.
package com.glidekit.core {
  public class SimpleTimeline extends Animation {
    // A child that completes disables itself and leaves the list.
    public var autoRemoveChildren:Boolean;
    // A child whose timing changes has its start moved so that playback goes on without a jump.
    public var smoothChildTiming:Boolean;
    // Children go in start-time order instead of at the end.
    public var _sortChildren:Boolean;
    public var _first:Animation;
    public var _last:Animation;

    public function SimpleTimeline(vars:Object = null) {
      super(0, vars);
      autoRemoveChildren = smoothChildTiming = true;
    }

    public function insert(child:*, position:* = 0):* {
      return add(child, position || 0, "normal", 0);
    }

    // Places child at position (plus its delay) and links it after the last child that starts no
    // later, so that children with equal starts keep their order.
    public function add(child:*, position:* = "+=0", align:String = "normal", stagger:Number = 0):* {
      var tween:Animation = child as Animation;
      tween._startTime = Number(position || 0) + tween._delay;
      if (tween._paused && tween._timeline != this) {
        tween._pauseTime = tween._startTime + (rawTime() - tween._startTime) / tween._timeScale;
      }
      if (tween.timeline != null) tween.timeline._remove(tween, true);
      tween.timeline = tween._timeline = this;
      if (tween._gc) tween._enabled(true, true);
      var before:Animation = _last;
      if (_sortChildren) {
        while (before != null && before._startTime > tween._startTime) before = before._prev;
      }
      if (before != null) {
        tween._next = before._next;
        before._next = tween;
      } else {
        tween._next = _first;
        _first = tween;
      }
      if (tween._next != null) {
        tween._next._prev = tween;
      } else {
        _last = tween;
      }
      tween._prev = before;
      if (_timeline != null) _uncache(true);
      return this;
    }

    public function _remove(tween:Animation, skipDisable:Boolean = false):* {
      if (tween.timeline == this) {
        if (!skipDisable) tween._enabled(false, true);
        if (tween._prev != null) {
          tween._prev._next = tween._next;
        } else if (_first == tween) {
          _first = tween._next;
        }
        if (tween._next != null) {
          tween._next._prev = tween._prev;
        } else if (_last == tween) {
          _last = tween._prev;
        }
        tween._next = tween._prev = null;
        tween.timeline = null;
        if (_timeline != null) _uncache(true);
      }
      return this;
    }

    // Renders every active child, and every playing child whose start has come, at its local time.
    // The successor is read before a child renders, so a child may leave the list meanwhile.
    override public function render(time:Number, suppressEvents:Boolean = false, force:Boolean = false):void {
      _totalTime = _time = _rawPrevTime = time;
      var tween:Animation = _first;
      while (tween != null) {
        var next:Animation = tween._next;
        if (tween._active || (time >= tween._startTime && !tween._paused)) {
          if (!tween._reversed) {
            tween.render((time - tween._startTime) * tween._timeScale, suppressEvents, force);
          } else {
            var total:Number = tween._dirty ? tween.totalDuration() : tween._totalDuration;
            tween.render(total - (time - tween._startTime) * tween._timeScale, suppressEvents, force);
          }
        }
        tween = next;
      }
    }

    public function rawTime():Number {
      return _totalTime;
    }
  }
}
