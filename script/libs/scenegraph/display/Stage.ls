// The root of the display tree: its size in points and background colour, the 3D camera through
// which 3D nodes are projected, the enter-frame event delivered to the registered nodes only, a hit
// for every point of its area, a drawing of itself into a bitmap, and no transformation of its own.
package skylark.display {
  import lumio.display.BitmapData;
  import lumio.display3D.Context3D;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.rendering.RenderState;
  import skylark.utils.RectangleUtil;

  import skylark.events.EnterFrameEvent;
  import skylark.events.Event;
  import skylark.utils.MatrixUtil;

  public class Stage extends DisplayObjectContainer {
    private static var sMatrix:Matrix = new Matrix();
    private static var sMatrix3D:Matrix3D = new Matrix3D();

    private var _width:int;
    private var _height:int;
    private var _color:uint;
    private var _fieldOfView:Number = 1.0;
    private var _projectionOffset:Point = new Point();
    private var _cameraPosition:Vector3D = new Vector3D();
    // One event for every frame, reset in place.
    private var _enterFrameEvent:EnterFrameEvent = new EnterFrameEvent(Event.ENTER_FRAME, 0.0);
    private var _enterFrameListeners:Vector.<DisplayObject> = new Vector.<DisplayObject>();

    public function Stage(width:int, height:int, color:uint = 0) {
      super();
      _width = width;
      _height = height;
      _color = color;
    }

    // This frame's enter-frame event, to the registered nodes in registration order.
    public function advanceTime(passedTime:Number):void {
      _enterFrameEvent.reset(Event.ENTER_FRAME, false, passedTime);
      broadcastEvent(_enterFrameEvent);
    }

    // All four edges belong to the stage; a point on it hits the front-most child or the stage.
    override public function hitTest(localPoint:Point):DisplayObject {
      if (!visible || !touchable) return null;
      if (localPoint.x < 0 || localPoint.x > _width || localPoint.y < 0 || localPoint.y > _height) return null;
      var target:DisplayObject = super.hitTest(localPoint);
      return target ? target : this;
    }

    // The whole tree drawn into the back buffer and read back: the bitmap follows the back buffer's
    // size in device pixels, not the stage's in points.
    public function drawToBitmapData(destination:BitmapData = null, transparent:Boolean = true):BitmapData {
      var painter:Painter = Skylark.painter;
      var state:RenderState = painter.state;
      var context:Context3D = painter.context;
      if (destination == null) destination = new BitmapData(context.backBufferWidth, context.backBufferHeight, transparent);
      painter.pushState();
      state.renderTarget = null;
      state.setProjectionMatrix(0, 0, _width, _height, _width, _height, cameraPosition);
      if (transparent) painter.clear();
      else painter.clear(_color, 1);
      render(painter);
      painter.finishMeshBatch();
      context.drawToBitmapData(destination);
      context.present();
      painter.popState();
      return destination;
    }

    // The stage rectangle's axis-aligned bounds in the target space.
    public function getStageBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      out.setTo(0, 0, _width, _height);
      getTransformationMatrix(targetSpace, sMatrix);
      return RectangleUtil.getBounds(out, sMatrix, out);
    }

    // Above the stage centre shifted by the projection offset, at the focal distance in front of it.
    public function getCameraPosition(space:DisplayObject = null, out:Vector3D = null):Vector3D {
      getTransformationMatrix3D(space, sMatrix3D);
      return MatrixUtil.transformCoords3D(sMatrix3D, _width * 0.5 + _projectionOffset.x,
                                          _height * 0.5 + _projectionOffset.y, -focalLength, out);
    }

    internal function addEnterFrameListener(listener:DisplayObject):void {
      if (_enterFrameListeners.indexOf(listener) < 0) _enterFrameListeners[_enterFrameListeners.length] = listener;
    }

    internal function removeEnterFrameListener(listener:DisplayObject):void {
      var index:int = _enterFrameListeners.indexOf(listener);
      if (index >= 0) _enterFrameListeners.removeAt(index);
    }

    // The enter-frame broadcast from the stage reads the registrations instead of walking the tree.
    override internal function getChildEventListeners(object:DisplayObject, eventType:String,
                                                      listeners:Vector.<DisplayObject>):void {
      if (eventType == Event.ENTER_FRAME && object == this) {
        var count:int = _enterFrameListeners.length;
        for (var i:int = 0; i < count; ++i) listeners[listeners.length] = _enterFrameListeners[i];
      } else {
        super.getChildEventListeners(object, eventType, listeners);
      }
    }

    override public function set width(value:Number):void { throw new IllegalOperationError("Cannot set width of stage"); }
    override public function set height(value:Number):void { throw new IllegalOperationError("Cannot set height of stage"); }
    override public function set x(value:Number):void { throw new IllegalOperationError("Cannot set x-coordinate of stage"); }
    override public function set y(value:Number):void { throw new IllegalOperationError("Cannot set y-coordinate of stage"); }
    override public function set scaleX(value:Number):void { throw new IllegalOperationError("Cannot scale stage"); }
    override public function set scaleY(value:Number):void { throw new IllegalOperationError("Cannot scale stage"); }
    override public function set rotation(value:Number):void { throw new IllegalOperationError("Cannot rotate stage"); }
    override public function set skewX(value:Number):void { throw new IllegalOperationError("Cannot skew stage"); }
    override public function set skewY(value:Number):void { throw new IllegalOperationError("Cannot skew stage"); }

    public function get color():uint { return _color; }
    public function set color(value:uint):void { _color = value; }

    public function get stageWidth():int { return _width; }
    public function set stageWidth(value:int):void { _width = value; }

    public function get stageHeight():int { return _height; }
    public function set stageHeight(value:int):void { _height = value; }

    public function get focalLength():Number { return _width / (Math.tan(_fieldOfView * 0.5) * 2); }
    public function set focalLength(value:Number):void { _fieldOfView = 2 * Math.atan(stageWidth / (2 * value)); }

    public function get fieldOfView():Number { return _fieldOfView; }
    public function set fieldOfView(value:Number):void { _fieldOfView = value; }

    // Set copies the point; get hands out the stored one.
    public function get projectionOffset():Point { return _projectionOffset; }
    public function set projectionOffset(value:Point):void { _projectionOffset.setTo(value.x, value.y); }

    public function get cameraPosition():Vector3D { return getCameraPosition(null, _cameraPosition); }
  }
}
