// Four margins that announce every change with a "change" event.
package skylark.utils {
  import skylark.events.Event;
  import skylark.events.EventDispatcher;

  public class Padding extends EventDispatcher {
    // NaN at first, so the constructor's setTo always counts as a change.
    private var _left:Number;
    private var _right:Number;
    private var _top:Number;
    private var _bottom:Number;

    public function Padding(left:Number = 0, right:Number = 0, top:Number = 0, bottom:Number = 0) {
      setTo(left, right, top, bottom);
    }

    // All four are stored; one "change" is dispatched when any of them differed (NaN always does).
    public function setTo(left:Number = 0, right:Number = 0, top:Number = 0, bottom:Number = 0):void {
      var changed:Boolean = _left != left || _right != right || _top != top || _bottom != bottom;
      _left = left;
      _right = right;
      _top = top;
      _bottom = bottom;
      if (changed) dispatchEventWith(Event.CHANGE);
    }

    // Null counts as no margins.
    public function copyFrom(padding:Padding):void {
      if (padding == null) {
        setTo(0, 0, 0, 0);
      } else {
        setTo(padding._left, padding._right, padding._top, padding._bottom);
      }
    }

    public function clone():Padding {
      return new Padding(_left, _right, _top, _bottom);
    }

    public function get left():Number { return _left; }
    public function set left(value:Number):void {
      if (_left != value) {
        _left = value;
        dispatchEventWith(Event.CHANGE);
      }
    }

    public function get right():Number { return _right; }
    public function set right(value:Number):void {
      if (_right != value) {
        _right = value;
        dispatchEventWith(Event.CHANGE);
      }
    }

    public function get top():Number { return _top; }
    public function set top(value:Number):void {
      if (_top != value) {
        _top = value;
        dispatchEventWith(Event.CHANGE);
      }
    }

    public function get bottom():Number { return _bottom; }
    public function set bottom(value:Number):void {
      if (_bottom != value) {
        _bottom = value;
        dispatchEventWith(Event.CHANGE);
      }
    }
  }
}
