// One contact (or the hovering mouse) as the touch processor keeps it: its position in stage
// coordinates and the one before, its phase, its tap count, the object it hit when it began or
// hovered, and that object's chain of ancestors, along which its touch events travel. The mouse is
// id 0, the simulated second finger id 1.
package skylark.events {
  import lumio.geom.Point;

  import skylark.display.DisplayObject;
  import skylark.utils.StringUtil;

  public class Touch {
    private static var sHelperPoint:Point = new Point();

    private var _id:int;
    private var _globalX:Number;
    private var _globalY:Number;
    private var _previousGlobalX:Number;
    private var _previousGlobalY:Number;
    private var _tapCount:int;
    private var _phase:String;
    private var _target:DisplayObject;
    private var _timestamp:Number;
    private var _pressure:Number;
    private var _width:Number;
    private var _height:Number;
    private var _cancelled:Boolean;
    // The target, then its ancestors, nearest first.
    private var _bubbleChain:Vector.<EventDispatcher>;

    public function Touch(id:int) {
      _id = id;
      _globalX = _globalY = _previousGlobalX = _previousGlobalY = Number.NaN;
      _tapCount = 0;
      _phase = TouchPhase.HOVER;
      _timestamp = Number.NaN;
      _pressure = _width = _height = 1.0;
      _bubbleChain = new Vector.<EventDispatcher>();
    }

    public function getLocation(space:DisplayObject, out:Point = null):Point {
      sHelperPoint.setTo(_globalX, _globalY);
      return space.globalToLocal(sHelperPoint, out);
    }

    public function getPreviousLocation(space:DisplayObject, out:Point = null):Point {
      sHelperPoint.setTo(_previousGlobalX, _previousGlobalY);
      return space.globalToLocal(sHelperPoint, out);
    }

    // The movement since the last update, in the coordinates of `space`.
    public function getMovement(space:DisplayObject, out:Point = null):Point {
      if (out == null) out = new Point();
      getLocation(space, out);
      var x:Number = out.x;
      var y:Number = out.y;
      getPreviousLocation(space, out);
      out.setTo(x - out.x, y - out.y);
      return out;
    }

    // Whether the touch's target is `target` or lies inside it.
    public function isTouching(target:DisplayObject):Boolean {
      return _bubbleChain.indexOf(target) != -1;
    }

    public function clone():Touch {
      var clone:Touch = new Touch(_id);
      clone._globalX = _globalX;
      clone._globalY = _globalY;
      clone._previousGlobalX = _previousGlobalX;
      clone._previousGlobalY = _previousGlobalY;
      clone._phase = _phase;
      clone._tapCount = _tapCount;
      clone._timestamp = _timestamp;
      clone._pressure = _pressure;
      clone._width = _width;
      clone._height = _height;
      clone._cancelled = _cancelled;
      clone.target = _target;
      return clone;
    }

    public function toString():String {
      return StringUtil.format("[Touch {0}: globalX={1}, globalY={2}, phase={3}]", _id, _globalX, _globalY, _phase);
    }

    public function get id():int { return _id; }
    public function get previousGlobalX():Number { return _previousGlobalX; }
    public function get previousGlobalY():Number { return _previousGlobalY; }

    // The previous position follows; a fresh touch shows no movement.
    public function get globalX():Number { return _globalX; }
    public function set globalX(value:Number):void {
      _previousGlobalX = isNaN(_globalX) ? value : _globalX;
      _globalX = value;
    }

    public function get globalY():Number { return _globalY; }
    public function set globalY(value:Number):void {
      _previousGlobalY = isNaN(_globalY) ? value : _globalY;
      _globalY = value;
    }

    public function get tapCount():int { return _tapCount; }
    public function set tapCount(value:int):void { _tapCount = value; }
    public function get phase():String { return _phase; }
    public function set phase(value:String):void { _phase = value; }

    public function get target():DisplayObject { return _target; }
    public function set target(value:DisplayObject):void {
      if (_target == value) return;
      _target = value;
      var length:int = 0;
      for (var element:DisplayObject = value; element; element = element.parent) {
        _bubbleChain[int(length++)] = element;
      }
      _bubbleChain.length = length;
    }

    public function get timestamp():Number { return _timestamp; }
    public function set timestamp(value:Number):void { _timestamp = value; }
    public function get pressure():Number { return _pressure; }
    public function set pressure(value:Number):void { _pressure = value; }
    public function get width():Number { return _width; }
    public function set width(value:Number):void { _width = value; }
    public function get height():Number { return _height; }
    public function set height(value:Number):void { _height = value; }
    public function get cancelled():Boolean { return _cancelled; }
    public function set cancelled(value:Boolean):void { _cancelled = value; }

    internal function get bubbleChain():Vector.<EventDispatcher> { return _bubbleChain.concat(); }

    // Along the chain of the target; nothing without one.
    internal function dispatchEvent(event:TouchEvent):void {
      if (_target) event.dispatch(_bubbleChain);
    }
  }
}
