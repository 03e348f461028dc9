// Animates numeric properties of a target from the values they hold when the tween starts (after
// its delay) to end values, over a time shaped by a transition. It can repeat with a pause between
// cycles, play every odd cycle backwards, round to whole numbers, interpolate colours and angles
// (by a hint after "#" in the property name: "rgb", "rad" or "deg"; a name holding "color" or
// "Color" is always a colour), call back at start, update, repeat and completion, and name a next
// tween for its juggler to run after it.
package skylark.animation {
  import skylark.core.skylark_internal;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.utils.Color;

  public class Tween extends EventDispatcher implements IAnimatable {
    private static const HINT_MARKER:String = "#";

    // Spare tweens, reused last in, first out. Made at the first use: a class's own initialiser
    // cannot make a vector of the class yet.
    private static var sTweenPool:Vector.<Tween>;

    private var _target:Object;
    private var _transitionFunc:Function;
    private var _transitionName:String;

    // One entry per animated property at the same index of each list; a start value is NaN until
    // the property is first read from the target.
    private var _properties:Vector.<String>;
    private var _startValues:Vector.<Number>;
    private var _endValues:Vector.<Number>;
    private var _updateFuncs:Vector.<Function>;

    private var _onStart:Function;
    private var _onUpdate:Function;
    private var _onRepeat:Function;
    private var _onComplete:Function;
    private var _onStartArgs:Array;
    private var _onUpdateArgs:Array;
    private var _onRepeatArgs:Array;
    private var _onCompleteArgs:Array;

    private var _totalTime:Number;
    // Time into the current cycle; negative while the delay or a pause between cycles runs.
    private var _currentTime:Number;
    // The last eased value, not the time ratio.
    private var _progress:Number;
    private var _delay:Number;
    private var _roundToInt:Boolean;
    private var _nextTween:Tween;
    private var _repeatCount:int;
    private var _repeatDelay:Number;
    private var _reverse:Boolean;
    // -1 before the start, then 0 for the first cycle and one more per repeat.
    private var _currentCycle:int;

    public function Tween(target:Object, time:Number, transition:Object = "linear") {
      super();
      reset(target, time, transition);
    }

    // The tween as new, for this target, with no properties and no callbacks; a cycle is never
    // shorter than 0.0001 s.
    public function reset(target:Object, time:Number, transition:Object = "linear"):Tween {
      _target = target;
      _currentTime = 0;
      _totalTime = Math.max(0.0001, time);
      _progress = 0;
      _delay = _repeatDelay = 0;
      _onStart = _onUpdate = _onRepeat = _onComplete = null;
      _onStartArgs = _onUpdateArgs = _onRepeatArgs = _onCompleteArgs = null;
      _roundToInt = _reverse = false;
      _repeatCount = 1;
      _currentCycle = -1;
      _nextTween = null;

      if (transition is String) {
        this.transition = transition as String;
      } else if (transition is Function) {
        this.transitionFunc = transition as Function;
      } else {
        throw new ArgumentError("Transition must be either a string or a function");
      }

      if (_properties) {
        _properties.length = _startValues.length = _endValues.length = _updateFuncs.length = 0;
      } else {
        _properties = new Vector.<String>();
        _startValues = new Vector.<Number>();
        _endValues = new Vector.<Number>();
        _updateFuncs = new Vector.<Function>();
      }
      return this;
    }

    // The same property may be animated twice; both entries are updated, in order.
    public function animate(property:String, endValue:Number):void {
      if (_target == null) return;
      var index:int = _properties.length;
      _properties[index] = getPropertyName(property);
      _startValues[index] = Number.NaN;
      _endValues[index] = endValue;
      _updateFuncs[index] = getUpdateFuncFromProperty(property);
    }

    public function scaleTo(factor:Number):void {
      animate("scaleX", factor);
      animate("scaleY", factor);
    }

    public function moveTo(x:Number, y:Number):void {
      animate("x", x);
      animate("y", y);
    }

    public function fadeTo(alpha:Number):void {
      animate("alpha", alpha);
    }

    // The shorter way round, in radians ("rad") or degrees ("deg").
    public function rotateTo(angle:Number, type:String = "rad"):void {
      animate("rotation" + HINT_MARKER + type, angle);
    }

    // A step longer than what is left of a cycle carries over into the next one (or past the end,
    // where it is dropped).
    public function advanceTime(time:Number):void {
      while (time != 0 && !(_repeatCount == 1 && _currentTime == _totalTime)) {
        var oldTime:Number = _currentTime;
        var restTime:Number = _totalTime - _currentTime;
        var carryOverTime:Number = time > restTime ? time - restTime : 0.0;

        _currentTime += time;
        // Still in the delay: nothing changes yet.
        if (_currentTime <= 0) return;
        if (_currentTime > _totalTime) _currentTime = _totalTime;

        if (_currentCycle < 0 && oldTime <= 0 && _currentTime > 0) {
          _currentCycle++;
          if (_onStart != null) _onStart.apply(this, _onStartArgs);
        }

        var ratio:Number = _currentTime / _totalTime;
        var backwards:Boolean = _reverse && (_currentCycle % 2 == 1);
        _progress = backwards ? _transitionFunc(1.0 - ratio) : _transitionFunc(ratio);

        // Start values are read when the animation really begins, after the delay.
        var count:int = _startValues.length;
        for (var i:int = 0; i < count; ++i) {
          if (isNaN(_startValues[i])) _startValues[i] = Number(_target[_properties[i]]);
          var update:Function = _updateFuncs[i];
          update(_properties[i], _startValues[i], _endValues[i]);
        }

        if (_onUpdate != null) _onUpdate.apply(this, _onUpdateArgs);

        if (oldTime < _totalTime && _currentTime >= _totalTime) {
          if (_repeatCount == 0 || _repeatCount > 1) {
            _currentTime = -_repeatDelay;
            _currentCycle++;
            if (_repeatCount > 1) _repeatCount--;
            if (_onRepeat != null) _onRepeat.apply(this, _onRepeatArgs);
          } else {
            // The event goes first: its listeners may reset this tween and add it somewhere again.
            var onComplete:Function = _onComplete;
            var onCompleteArgs:Array = _onCompleteArgs;
            dispatchEventWith(Event.REMOVE_FROM_JUGGLER);
            if (onComplete != null) onComplete.apply(this, onCompleteArgs);
            // A tween reset meanwhile starts afresh on the next step.
            if (_currentTime == 0) carryOverTime = 0;
          }
        }
        time = carryOverTime;
      }
    }

    private function getUpdateFuncFromProperty(property:String):Function {
      var hint:String = getPropertyHint(property);
      switch (hint) {
        case null: return updateStandard;
        case "rgb": return updateRgb;
        case "rad": return updateRad;
        case "deg": return updateDeg;
      }
      trace("[Skylark] Ignoring unknown property hint:", hint);
      return updateStandard;
    }

    // Halves round up under roundToInt.
    private function updateStandard(property:String, startValue:Number, endValue:Number):void {
      var newValue:Number = (endValue - startValue) * _progress + startValue;
      if (_roundToInt) newValue = Math.round(newValue);
      _target[property] = newValue;
    }

    // Channel by channel, not as one number.
    private function updateRgb(property:String, startValue:Number, endValue:Number):void {
      _target[property] = Color.interpolate(uint(startValue), uint(endValue), _progress);
    }

    private function updateRad(property:String, startValue:Number, endValue:Number):void {
      updateAngle(Math.PI, property, startValue, endValue);
    }

    private function updateDeg(property:String, startValue:Number, endValue:Number):void {
      updateAngle(180, property, startValue, endValue);
    }

    // The end value moved by whole turns to within half a turn of the start; the stored end value
    // stays as it is.
    private function updateAngle(pi:Number, property:String, startValue:Number, endValue:Number):void {
      while (Math.abs(endValue - startValue) > pi) {
        if (startValue < endValue) endValue -= 2.0 * pi;
        else endValue += 2.0 * pi;
      }
      updateStandard(property, startValue, endValue);
    }

    public function getEndValue(property:String):Number {
      var index:int = _properties.indexOf(property);
      if (index == -1) throw new ArgumentError("The property '" + property + "' is not animated");
      return _endValues[index];
    }

    public function get isComplete():Boolean { return _currentTime >= _totalTime && _repeatCount == 1; }
    public function get target():Object { return _target; }

    public function get transition():String { return _transitionName; }
    // The name stays stored even when no function is registered under it.
    public function set transition(value:String):void {
      _transitionName = value;
      _transitionFunc = Transitions.getTransition(value);
      if (_transitionFunc == null) throw new ArgumentError("Invalid transiton: " + value);
    }

    public function get transitionFunc():Function { return _transitionFunc; }
    public function set transitionFunc(value:Function):void {
      _transitionName = "custom";
      _transitionFunc = value;
    }

    public function get totalTime():Number { return _totalTime; }
    public function get currentTime():Number { return _currentTime; }
    public function get progress():Number { return _progress; }

    // A later or earlier start moves the current time with it.
    public function get delay():Number { return _delay; }
    public function set delay(value:Number):void {
      _currentTime = _currentTime + _delay - value;
      _delay = value;
    }

    // 1 plays once, 0 forever, n > 1 n times.
    public function get repeatCount():int { return _repeatCount; }
    public function set repeatCount(value:int):void { _repeatCount = value; }
    public function get repeatDelay():Number { return _repeatDelay; }
    public function set repeatDelay(value:Number):void { _repeatDelay = value; }
    public function get reverse():Boolean { return _reverse; }
    public function set reverse(value:Boolean):void { _reverse = value; }
    public function get roundToInt():Boolean { return _roundToInt; }
    public function set roundToInt(value:Boolean):void { _roundToInt = value; }

    public function get onStart():Function { return _onStart; }
    public function set onStart(value:Function):void { _onStart = value; }
    public function get onUpdate():Function { return _onUpdate; }
    public function set onUpdate(value:Function):void { _onUpdate = value; }
    public function get onRepeat():Function { return _onRepeat; }
    public function set onRepeat(value:Function):void { _onRepeat = value; }
    public function get onComplete():Function { return _onComplete; }
    public function set onComplete(value:Function):void { _onComplete = value; }
    public function get onStartArgs():Array { return _onStartArgs; }
    public function set onStartArgs(value:Array):void { _onStartArgs = value; }
    public function get onUpdateArgs():Array { return _onUpdateArgs; }
    public function set onUpdateArgs(value:Array):void { _onUpdateArgs = value; }
    public function get onRepeatArgs():Array { return _onRepeatArgs; }
    public function set onRepeatArgs(value:Array):void { _onRepeatArgs = value; }
    public function get onCompleteArgs():Array { return _onCompleteArgs; }
    public function set onCompleteArgs(value:Array):void { _onCompleteArgs = value; }
    public function get nextTween():Tween { return _nextTween; }
    public function set nextTween(value:Tween):void { _nextTween = value; }

    // The name without its hint.
    internal static function getPropertyName(property:String):String {
      var hintMarkerIndex:int = property.indexOf(HINT_MARKER);
      return hintMarkerIndex == -1 ? property : property.substring(0, hintMarkerIndex);
    }

    // "rgb" for any name holding "color" or "Color", whatever its hint says; else the hint, or null.
    internal static function getPropertyHint(property:String):String {
      if (property.indexOf("color") != -1 || property.indexOf("Color") != -1) return "rgb";
      var hintMarkerIndex:int = property.indexOf(HINT_MARKER);
      return hintMarkerIndex == -1 ? null : property.substring(hintMarkerIndex + 1);
    }

    skylark_internal static function fromPool(target:Object, time:Number, transition:Object = "linear"):Tween {
      if (sTweenPool && sTweenPool.length) return sTweenPool.pop().reset(target, time, transition);
      return new Tween(target, time, transition);
    }

    // The next tween, the property lists and the times stay until the next reset.
    skylark_internal static function toPool(tween:Tween):void {
      tween._onStart = tween._onUpdate = tween._onRepeat = tween._onComplete = null;
      tween._onStartArgs = tween._onUpdateArgs = tween._onRepeatArgs = tween._onCompleteArgs = null;
      tween._target = null;
      tween._transitionFunc = null;
      tween.removeEventListeners();
      if (sTweenPool == null) sTweenPool = new Vector.<Tween>();
      sTweenPool[sTweenPool.length] = tween;
    }
  }
}
