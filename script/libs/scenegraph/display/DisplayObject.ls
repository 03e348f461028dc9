// The abstract node of the 2D scene graph: placement (position, pivot, scale, skew, rotation), alpha,
// visibility, touchability, blend mode and name, the parent link and an optional mask. It caches its
// local matrix, converts coordinates between any two nodes of a tree (through the stage's camera for
// nodes flagged 3D), hit-tests its bounds, and stamps its changes with frame numbers, so that a
// container replays unchanged subtrees from the painter's batch cache. Subclasses draw (`render`) and
// measure (`getBounds`).
package skylark.display {
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;
  import lumio.system.Capabilities;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.core.skylark_internal;
  import skylark.errors.AbstractClassError;
  import skylark.errors.AbstractMethodError;
  import skylark.events.Event;
  import skylark.events.EventDispatcher;
  import skylark.filters.FragmentFilter;
  import skylark.rendering.BatchToken;
  import skylark.rendering.Painter;
  import skylark.utils.Align;
  import skylark.utils.MathUtil;
  import skylark.utils.MatrixUtil;

  use namespace skylark_internal;

  public class DisplayObject extends EventDispatcher {
    // Scratch objects shared by every node: the operations below finish with them before returning.
    // Made at the first use: a class's own initialiser cannot make a vector of the class yet.
    private static var sAncestors:Vector.<DisplayObject>;
    private static var sHelperPoint:Point = new Point();
    private static var sHelperPoint3D:Vector3D = new Vector3D();
    private static var sHelperPointAlt3D:Vector3D = new Vector3D();
    private static var sHelperRect:Rectangle = new Rectangle();
    private static var sHelperMatrix:Matrix = new Matrix();
    private static var sHelperMatrixAlt:Matrix = new Matrix();
    private static var sHelperMatrix3D:Matrix3D = new Matrix3D();
    private static var sHelperMatrixAlt3D:Matrix3D = new Matrix3D();

    private var _x:Number = 0;
    private var _y:Number = 0;
    private var _pivotX:Number = 0;
    private var _pivotY:Number = 0;
    private var _scaleX:Number = 1;
    private var _scaleY:Number = 1;
    private var _skewX:Number = 0;
    private var _skewY:Number = 0;
    private var _rotation:Number = 0;
    private var _alpha:Number = 1;
    private var _visible:Boolean = true;
    private var _touchable:Boolean = true;
    private var _blendMode:String = "auto";
    private var _name:String;
    private var _useHandCursor:Boolean;
    private var _parent:DisplayObjectContainer;
    // One matrix for the node's life, rebuilt in place when stale.
    private var _transformationMatrix:Matrix = new Matrix();
    private var _transformationMatrix3D:Matrix3D;
    private var _orientationChanged:Boolean;
    private var _is3D:Boolean;
    private var _isMask:Boolean;

    // Read and written by the container's render and hit loops. The frame IDs are Skylark.frameID of
    // the frame in which this node or an ancestor, or a descendant, last changed, and in which its
    // tokens were last recorded (0xFFFFFFFF: kept out of the cache for one frame). They replace dirty
    // flags: nothing has to be cleared between frames.
    internal var _lastParentOrSelfChangeFrameID:uint;
    internal var _lastChildChangeFrameID:uint;
    internal var _tokenFrameID:uint;
    internal var _pushToken:BatchToken = new BatchToken();
    internal var _popToken:BatchToken = new BatchToken();
    // Alpha not 0, visible, not a mask and both scales not 0: the container draws the node.
    internal var _hasVisibleArea:Boolean = true;
    // Drawn by the container in place of the node's own render.
    internal var _filter:FragmentFilter;
    internal var _mask:DisplayObject;

    public function DisplayObject() {
      super();
      if (Capabilities.isDebugger && getQualifiedClassName(this) == "skylark.display::DisplayObject") {
        throw new AbstractClassError();
      }
    }

    // Disposes the filter and the mask and removes every listener; the node stays where it is in the
    // tree and keeps the disposed filter.
    public function dispose():void {
      if (_filter) _filter.dispose();
      if (_mask) _mask.dispose();
      removeEventListeners();
      mask = null;
    }

    public function removeFromParent(dispose:Boolean = false):void {
      if (_parent) {
        _parent.removeChild(this, dispose);
      } else if (dispose) {
        this.dispose();
      }
    }

    // From this node's space to targetSpace's (null: the space above the tree's top node). The
    // common relations (self, parent, an ancestor or the top space, a direct child) are short-cut
    // before the search for a common ancestor.
    public function getTransformationMatrix(targetSpace:DisplayObject, out:Matrix = null):Matrix {
      var node:DisplayObject;
      if (out) {
        out.identity();
      } else {
        out = new Matrix();
      }
      if (targetSpace == this) return out;
      if (targetSpace == _parent || (targetSpace == null && _parent == null)) {
        out.copyFrom(transformationMatrix);
        return out;
      }
      if (targetSpace == null || targetSpace == base) {
        for (node = this; node != targetSpace; node = node._parent) out.concat(node.transformationMatrix);
        return out;
      }
      if (targetSpace._parent == this) {
        targetSpace.getTransformationMatrix(this, out);
        out.invert();
        return out;
      }
      var common:DisplayObject = findCommonParent(this, targetSpace);
      for (node = this; node != common; node = node._parent) out.concat(node.transformationMatrix);
      if (common == targetSpace) return out;
      sHelperMatrix.identity();
      for (node = targetSpace; node != common; node = node._parent) sHelperMatrix.concat(node.transformationMatrix);
      sHelperMatrix.invert();
      out.concat(sHelperMatrix);
      return out;
    }

    public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      throw new AbstractMethodError();
    }

    // This node when the point lies in its bounds (left and top edges in, right and bottom out).
    public function hitTest(localPoint:Point):DisplayObject {
      if (!_visible || !_touchable) return null;
      if (_mask && !hitTestMask(localPoint)) return null;
      return getBounds(this, sHelperRect).containsPoint(localPoint) ? this : null;
    }

    // True without a mask; else whether the mask is hit at the point. A mask outside any displayed
    // tree is placed as if it were a child of this node.
    public function hitTestMask(localPoint:Point):Boolean {
      if (_mask == null) return true;
      if (_mask.stage) {
        getTransformationMatrix(_mask, sHelperMatrixAlt);
      } else {
        sHelperMatrixAlt.copyFrom(_mask.transformationMatrix);
        sHelperMatrixAlt.invert();
      }
      var helper:Point = localPoint == sHelperPoint ? new Point() : sHelperPoint;
      MatrixUtil.transformPoint(sHelperMatrixAlt, localPoint, helper);
      return _mask.hitTest(helper) != null;
    }

    public function localToGlobal(localPoint:Point, out:Point = null):Point {
      if (_is3D) {
        sHelperPoint3D.setTo(localPoint.x, localPoint.y, 0);
        return local3DToGlobal(sHelperPoint3D, out);
      }
      getTransformationMatrix(base, sHelperMatrixAlt);
      return MatrixUtil.transformPoint(sHelperMatrixAlt, localPoint, out);
    }

    public function globalToLocal(globalPoint:Point, out:Point = null):Point {
      if (_is3D) {
        globalToLocal3D(globalPoint, sHelperPoint3D);
        stage.getCameraPosition(this, sHelperPointAlt3D);
        return MathUtil.intersectLineWithXYPlane(sHelperPointAlt3D, sHelperPoint3D, out);
      }
      getTransformationMatrix(base, sHelperMatrixAlt);
      sHelperMatrixAlt.invert();
      return MatrixUtil.transformPoint(sHelperMatrixAlt, globalPoint, out);
    }

    public function render(painter:Painter):void {
      throw new AbstractMethodError();
    }

    // The pivot on an edge or the centre of the node's own bounds; the node is stamped changed first,
    // so a refused alignment leaves it changed (and a refused vertical one its new pivotX).
    public function alignPivot(horizontalAlign:String = "center", verticalAlign:String = "center"):void {
      var bounds:Rectangle = getBounds(this, sHelperRect);
      setOrientationChanged();
      if (horizontalAlign == Align.LEFT) _pivotX = bounds.x;
      else if (horizontalAlign == Align.CENTER) _pivotX = bounds.x + bounds.width * 0.5;
      else if (horizontalAlign == Align.RIGHT) _pivotX = bounds.x + bounds.width;
      else throw new ArgumentError("Invalid horizontal alignment: " + horizontalAlign);
      if (verticalAlign == Align.TOP) _pivotY = bounds.y;
      else if (verticalAlign == Align.CENTER) _pivotY = bounds.y + bounds.height * 0.5;
      else if (verticalAlign == Align.BOTTOM) _pivotY = bounds.y + bounds.height;
      else throw new ArgumentError("Invalid vertical alignment: " + verticalAlign);
    }

    public function getTransformationMatrix3D(targetSpace:DisplayObject, out:Matrix3D = null):Matrix3D {
      var node:DisplayObject;
      if (out) {
        out.identity();
      } else {
        out = new Matrix3D();
      }
      if (targetSpace == this) return out;
      if (targetSpace == _parent || (targetSpace == null && _parent == null)) {
        out.copyFrom(transformationMatrix3D);
        return out;
      }
      if (targetSpace == null || targetSpace == base) {
        for (node = this; node != targetSpace; node = node._parent) out.append(node.transformationMatrix3D);
        return out;
      }
      if (targetSpace._parent == this) {
        targetSpace.getTransformationMatrix3D(this, out);
        out.invert();
        return out;
      }
      var common:DisplayObject = findCommonParent(this, targetSpace);
      for (node = this; node != common; node = node._parent) out.append(node.transformationMatrix3D);
      if (common == targetSpace) return out;
      sHelperMatrix3D.identity();
      for (node = targetSpace; node != common; node = node._parent) sHelperMatrix3D.append(node.transformationMatrix3D);
      sHelperMatrix3D.invert();
      out.append(sHelperMatrix3D);
      return out;
    }

    // Where the line from the stage's camera through the transformed point meets the stage plane.
    public function local3DToGlobal(localPoint:Vector3D, out:Point = null):Point {
      var stage:Stage = requireStage();
      getTransformationMatrix3D(stage, sHelperMatrixAlt3D);
      MatrixUtil.transformPoint3D(sHelperMatrixAlt3D, localPoint, sHelperPoint3D);
      return MathUtil.intersectLineWithXYPlane(stage.cameraPosition, sHelperPoint3D, out);
    }

    public function globalToLocal3D(globalPoint:Point, out:Vector3D = null):Vector3D {
      var stage:Stage = requireStage();
      getTransformationMatrix3D(stage, sHelperMatrixAlt3D);
      sHelperMatrixAlt3D.invert();
      return MatrixUtil.transformCoords3D(sHelperMatrixAlt3D, globalPoint.x, globalPoint.y, 0, out);
    }

    private function requireStage():Stage {
      var stage:Stage = this.stage;
      if (stage == null) throw new IllegalOperationError("Object not connected to stage");
      return stage;
    }

    // Only the container attaches a node; it sends the events and stamps the change.
    skylark_internal function setParent(value:DisplayObjectContainer):void {
      for (var ancestor:DisplayObject = value; ancestor; ancestor = ancestor._parent) {
        if (ancestor == this) {
          throw new ArgumentError("An object cannot be added as a child to itself or one of its children " +
                                  "(or children's children, etc.)");
        }
      }
      _parent = value;
    }

    internal function setIs3D(value:Boolean):void { _is3D = value; }
    internal function get isMask():Boolean { return _isMask; }

    // Stamps this node with the current frame, and its ancestors (and their masks) up to the first
    // one already stamped in this frame.
    public function setRequiresRedraw():void {
      var frameID:uint = Skylark.frameID;
      _lastParentOrSelfChangeFrameID = frameID;
      _hasVisibleArea = _alpha != 0 && _visible && !_isMask && _scaleX != 0 && _scaleY != 0;
      for (var ancestor:DisplayObject = _parent; ancestor && ancestor._lastChildChangeFrameID != frameID;
           ancestor = ancestor._parent) {
        ancestor._lastChildChangeFrameID = frameID;
        if (ancestor._mask) ancestor._mask.setRequiresRedraw();
      }
      if (_isMask) {
        if (Skylark.current) Skylark.current.setRequiresRedraw();
      } else if (_mask) {
        _mask.setRequiresRedraw();
      }
    }

    public function get requiresRedraw():Boolean {
      var frameID:uint = Skylark.frameID;
      return _lastParentOrSelfChangeFrameID == frameID || _lastChildChangeFrameID == frameID;
    }

    // Keeps this node and its ancestors out of the cache in the next frame.
    skylark_internal function excludeFromCache():void {
      for (var node:DisplayObject = this; node && node._tokenFrameID != 0xFFFFFFFF; node = node._parent) {
        node._tokenFrameID = 0xFFFFFFFF;
      }
    }

    private function setOrientationChanged():void {
      _orientationChanged = true;
      setRequiresRedraw();
    }

    private static function findCommonParent(object1:DisplayObject, object2:DisplayObject):DisplayObject {
      if (sAncestors == null) sAncestors = new Vector.<DisplayObject>();
      for (var node:DisplayObject = object1; node; node = node._parent) sAncestors[sAncestors.length] = node;
      node = object2;
      while (node && sAncestors.indexOf(node) == -1) node = node._parent;
      sAncestors.length = 0;
      if (node == null) throw new ArgumentError("Object not connected to target");
      return node;
    }

    // Only nodes registered with the stage hear its enter-frame broadcast: the registration follows
    // the node's "enterFrame" listeners and its presence on a stage.
    override public function addEventListener(type:String, listener:Function):void {
      if (type == Event.ENTER_FRAME && !hasEventListener(type)) {
        addEventListener(Event.ADDED_TO_STAGE, addEnterFrameListenerToStage);
        addEventListener(Event.REMOVED_FROM_STAGE, removeEnterFrameListenerFromStage);
        if (stage) addEnterFrameListenerToStage();
      }
      super.addEventListener(type, listener);
    }

    override public function removeEventListener(type:String, listener:Function):void {
      super.removeEventListener(type, listener);
      if (type == Event.ENTER_FRAME && !hasEventListener(type)) {
        removeEventListener(Event.ADDED_TO_STAGE, addEnterFrameListenerToStage);
        removeEventListener(Event.REMOVED_FROM_STAGE, removeEnterFrameListenerFromStage);
        removeEnterFrameListenerFromStage();
      }
    }

    override public function removeEventListeners(type:String = null):void {
      if ((type == null || type == Event.ENTER_FRAME) && hasEventListener(Event.ENTER_FRAME)) {
        removeEventListener(Event.ADDED_TO_STAGE, addEnterFrameListenerToStage);
        removeEventListener(Event.REMOVED_FROM_STAGE, removeEnterFrameListenerFromStage);
        removeEnterFrameListenerFromStage();
      }
      super.removeEventListeners(type);
    }

    // The current instance's stage, not necessarily the node's own.
    private function addEnterFrameListenerToStage():void {
      Skylark.current.stage.addEnterFrameListener(this);
    }

    private function removeEnterFrameListenerFromStage():void {
      Skylark.current.stage.removeEnterFrameListener(this);
    }

    // A node without a stage hears no "removedFromStage".
    override public function dispatchEvent(event:Event):void {
      if (event.type == Event.REMOVED_FROM_STAGE && stage == null) return;
      super.dispatchEvent(event);
    }

    // The local matrix: the pivot of the node's own space lands on (x, y) of the parent's, scale, skew
    // and rotation acting around it. Rebuilt only when stale, by the cheapest of three ways.
    public function get transformationMatrix():Matrix {
      if (!_orientationChanged) return _transformationMatrix;
      _orientationChanged = false;
      if (_skewX == 0 && _skewY == 0) {
        if (_rotation == 0) {
          _transformationMatrix.setTo(_scaleX, 0, 0, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY);
        } else {
          var cos:Number = Math.cos(_rotation);
          var sin:Number = Math.sin(_rotation);
          var a:Number = _scaleX * cos;
          var b:Number = _scaleX * sin;
          var c:Number = -_scaleY * sin;
          var d:Number = _scaleY * cos;
          _transformationMatrix.setTo(a, b, c, d, _x - _pivotX * a - _pivotY * c, _y - _pivotX * b - _pivotY * d);
        }
      } else {
        _transformationMatrix.identity();
        _transformationMatrix.scale(_scaleX, _scaleY);
        MatrixUtil.skew(_transformationMatrix, _skewX, _skewY);
        _transformationMatrix.rotate(_rotation);
        _transformationMatrix.translate(_x, _y);
        if (_pivotX != 0 || _pivotY != 0) {
          var m:Matrix = _transformationMatrix;
          m.tx = _x - m.a * _pivotX - m.c * _pivotY;
          m.ty = _y - m.b * _pivotX - m.d * _pivotY;
        }
      }
      return _transformationMatrix;
    }

    // Decomposes the matrix into position, skew, scale and rotation (the pivot stays); the fields are
    // written directly, the angles not normalised, and the matrix kept as given.
    public function set transformationMatrix(matrix:Matrix):void {
      const PI_Q:Number = Math.PI / 4.0;
      setRequiresRedraw();
      _orientationChanged = false;
      _transformationMatrix.copyFrom(matrix);
      _x = matrix.tx;
      _y = matrix.ty;
      _skewX = Math.atan(-matrix.c / matrix.d);
      _skewY = Math.atan(matrix.b / matrix.a);
      if (_skewX != _skewX) _skewX = 0.0;
      if (_skewY != _skewY) _skewY = 0.0;
      _scaleY = (_skewX > -PI_Q && _skewX < PI_Q) ? matrix.d / Math.cos(_skewX) : -matrix.c / Math.sin(_skewX);
      _scaleX = (_skewY > -PI_Q && _skewY < PI_Q) ? matrix.a / Math.cos(_skewY) : matrix.b / Math.sin(_skewY);
      if (MathUtil.isEquivalent(_skewX, _skewY)) {
        _rotation = _skewX;
        _skewX = _skewY = 0;
      } else {
        _rotation = 0;
      }
    }

    public function get transformationMatrix3D():Matrix3D {
      if (_transformationMatrix3D == null) _transformationMatrix3D = new Matrix3D();
      return MatrixUtil.convertTo3D(transformationMatrix, _transformationMatrix3D);
    }

    public function get is3D():Boolean { return _is3D; }

    // Kept for the pointer: the cursor follows touch events once the framework has them.
    public function get useHandCursor():Boolean { return _useHandCursor; }
    public function set useHandCursor(value:Boolean):void { _useHandCursor = value; }

    public function get bounds():Rectangle { return getBounds(_parent); }

    // The size in the parent's space; the setters change the scale (a negative one becomes
    // positive; empty content keeps it, or leaves 1 where it was 0).
    public function get width():Number { return getBounds(_parent, sHelperRect).width; }
    public function set width(value:Number):void {
      var actual:Number;
      if (_scaleX != 0) {
        actual = Math.abs(getBounds(_parent, sHelperRect).width / _scaleX);
      } else {
        scaleX = 1.0;
        actual = getBounds(_parent, sHelperRect).width;
      }
      if (actual != 0 && actual == actual) scaleX = value / actual;
    }

    public function get height():Number { return getBounds(_parent, sHelperRect).height; }
    public function set height(value:Number):void {
      var actual:Number;
      if (_scaleY != 0) {
        actual = Math.abs(getBounds(_parent, sHelperRect).height / _scaleY);
      } else {
        scaleY = 1.0;
        actual = getBounds(_parent, sHelperRect).height;
      }
      if (actual != 0 && actual == actual) scaleY = value / actual;
    }

    // Placement setters store a differing value (NaN always differs) and make the matrix stale.
    public function get x():Number { return _x; }
    public function set x(value:Number):void {
      if (_x != value) {
        _x = value;
        setOrientationChanged();
      }
    }

    public function get y():Number { return _y; }
    public function set y(value:Number):void {
      if (_y != value) {
        _y = value;
        setOrientationChanged();
      }
    }

    public function get pivotX():Number { return _pivotX; }
    public function set pivotX(value:Number):void {
      if (_pivotX != value) {
        _pivotX = value;
        setOrientationChanged();
      }
    }

    public function get pivotY():Number { return _pivotY; }
    public function set pivotY(value:Number):void {
      if (_pivotY != value) {
        _pivotY = value;
        setOrientationChanged();
      }
    }

    public function get scaleX():Number { return _scaleX; }
    public function set scaleX(value:Number):void {
      if (_scaleX != value) {
        _scaleX = value;
        setOrientationChanged();
      }
    }

    public function get scaleY():Number { return _scaleY; }
    public function set scaleY(value:Number):void {
      if (_scaleY != value) {
        _scaleY = value;
        setOrientationChanged();
      }
    }

    public function get scale():Number { return scaleX; }
    public function set scale(value:Number):void {
      scaleY = value;
      scaleX = value;
    }

    // Angles are kept in [-pi, pi].
    public function get skewX():Number { return _skewX; }
    public function set skewX(value:Number):void {
      value = MathUtil.normalizeAngle(value);
      if (_skewX != value) {
        _skewX = value;
        setOrientationChanged();
      }
    }

    public function get skewY():Number { return _skewY; }
    public function set skewY(value:Number):void {
      value = MathUtil.normalizeAngle(value);
      if (_skewY != value) {
        _skewY = value;
        setOrientationChanged();
      }
    }

    public function get rotation():Number { return _rotation; }
    public function set rotation(value:Number):void {
      value = MathUtil.normalizeAngle(value);
      if (_rotation != value) {
        _rotation = value;
        setOrientationChanged();
      }
    }

    // Compared before it is clamped to [0, 1].
    public function get alpha():Number { return _alpha; }
    public function set alpha(value:Number):void {
      if (value != _alpha) {
        _alpha = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
        setRequiresRedraw();
      }
    }

    public function get visible():Boolean { return _visible; }
    public function set visible(value:Boolean):void {
      if (value != _visible) {
        _visible = value;
        setRequiresRedraw();
      }
    }

    public function get touchable():Boolean { return _touchable; }
    public function set touchable(value:Boolean):void { _touchable = value; }

    public function get blendMode():String { return _blendMode; }
    public function set blendMode(value:String):void {
      if (value != _blendMode) {
        _blendMode = value;
        setRequiresRedraw();
      }
    }

    public function get name():String { return _name; }
    public function set name(value:String):void { _name = value; }

    // The node that masks this one; a mask node is neither drawn nor hit by its own container.
    public function get mask():DisplayObject { return _mask; }
    public function set mask(value:DisplayObject):void {
      if (_mask != value) {
        if (_mask) _mask._isMask = false;
        if (value) {
          value._isMask = true;
          value._hasVisibleArea = false;
        }
        _mask = value;
        setRequiresRedraw();
      }
    }

    // A filter moved here from another node leaves that node without one; the node it leaves detaches
    // it only while it is still the filter's target.
    public function get filter():FragmentFilter { return _filter; }
    public function set filter(value:FragmentFilter):void {
      if (value == _filter) return;
      if (_filter && _filter.target == this) _filter.setTarget(null);
      if (value) value.setTarget(this);
      _filter = value;
      setRequiresRedraw();
    }

    public function get parent():DisplayObjectContainer { return _parent; }

    // The topmost ancestor (this node without a parent).
    public function get base():DisplayObject {
      var node:DisplayObject = this;
      while (node._parent) node = node._parent;
      return node;
    }

    // The child of the stage that holds this node; null without a stage, and for the stage.
    public function get root():DisplayObject {
      for (var node:DisplayObject = this; node._parent; node = node._parent) {
        if (node._parent is Stage) return node;
      }
      return null;
    }

    public function get stage():Stage { return base as Stage; }
  }
}
