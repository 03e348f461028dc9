// A node holding an ordered list of children, drawn index 0 first and hit-tested the other way. It
// sends "addedToStage" and "removedFromStage" into added and removed subtrees, replays unchanged
// children from the painter's batch cache, unites its children's bounds and broadcasts events to
// every listening node of its subtree.
package skylark.display {
  import lumio.geom.Matrix;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.system.Capabilities;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.skylark_internal;
  import skylark.errors.AbstractClassError;
  import skylark.events.Event;
  import skylark.rendering.BatchToken;
  import skylark.rendering.Painter;
  import skylark.utils.MatrixUtil;

  use namespace skylark_internal;

  public class DisplayObjectContainer extends DisplayObject {
    private static var sHelperMatrix:Matrix = new Matrix();
    private static var sHelperPoint:Point = new Point();
    // Broadcast receivers; a nested broadcast works above the outer one's range.
    private static var sBroadcastListeners:Vector.<DisplayObject> = new Vector.<DisplayObject>();
    private static var sSortBuffer:Vector.<DisplayObject> = new Vector.<DisplayObject>();
    private static var sCacheToken:BatchToken = new BatchToken();

    private var _children:Vector.<DisplayObject>;
    private var _touchGroup:Boolean;

    public function DisplayObjectContainer() {
      super();
      if (Capabilities.isDebugger && getQualifiedClassName(this) == "skylark.display::DisplayObjectContainer") {
        throw new AbstractClassError();
      }
      _children = new Vector.<DisplayObject>();
    }

    // The children are disposed last to first and stay in the list.
    override public function dispose():void {
      for (var i:int = _children.length - 1; i >= 0; --i) _children[i].dispose();
      super.dispose();
    }

    public function addChild(child:DisplayObject):DisplayObject {
      return addChildAt(child, _children.length);
    }

    public function addChildAt(child:DisplayObject, index:int):DisplayObject {
      var numChildren:int = _children.length;
      if (index < 0 || index > numChildren) throw new RangeError("Invalid child index");
      // The cycle test before anything changes.
      for (var ancestor:DisplayObject = this; ancestor; ancestor = ancestor.parent) {
        if (ancestor == child) {
          throw new ArgumentError("An object cannot be added as a child to itself or one of its children " +
                                  "(or children's children, etc.)");
        }
      }
      setRequiresRedraw();
      if (child.parent == this) {
        setChildIndex(child, index);
      } else {
        _children.insertAt(index, child);
        child.removeFromParent();
        child.setParent(this);
        if (stage) notifyStage(child, Event.ADDED_TO_STAGE);
      }
      return child;
    }

    // A container's whole listening subtree hears it; any other node alone.
    private static function notifyStage(child:DisplayObject, type:String):void {
      var container:DisplayObjectContainer = child as DisplayObjectContainer;
      if (container) {
        container.broadcastEventWith(type);
      } else {
        child.dispatchEventWith(type);
      }
    }

    public function removeChild(child:DisplayObject, dispose:Boolean = false):DisplayObject {
      var index:int = getChildIndex(child);
      return index == -1 ? null : removeChildAt(index, dispose);
    }

    // Listeners of "removedFromStage" run while the child is still attached, and may move it.
    public function removeChildAt(index:int, dispose:Boolean = false):DisplayObject {
      if (index < 0 || index >= _children.length) throw new RangeError("Invalid child index");
      setRequiresRedraw();
      var child:DisplayObject = _children[index];
      if (stage) notifyStage(child, Event.REMOVED_FROM_STAGE);
      child.setParent(null);
      index = _children.indexOf(child);
      if (index >= 0) _children.removeAt(index);
      if (dispose) child.dispose();
      return child;
    }

    public function removeChildren(beginIndex:int = 0, endIndex:int = -1, dispose:Boolean = false):void {
      if (endIndex < 0 || endIndex >= _children.length) endIndex = _children.length - 1;
      for (var i:int = beginIndex; i <= endIndex; ++i) removeChildAt(beginIndex, dispose);
    }

    // A negative index counts from the end.
    public function getChildAt(index:int):DisplayObject {
      return _children[childIndex(index)];
    }

    private function childIndex(index:int):int {
      var numChildren:int = _children.length;
      if (index < 0) index += numChildren;
      if (index < 0 || index >= numChildren) throw new RangeError("Invalid child index");
      return index;
    }

    public function getChildByName(name:String):DisplayObject {
      for each (var child:DisplayObject in _children) {
        if (child.name == name) return child;
      }
      return null;
    }

    public function getChildIndex(child:DisplayObject):int {
      return _children.indexOf(child);
    }

    // The new index is the vector's: past the end appends, negative counts from the shortened end.
    public function setChildIndex(child:DisplayObject, index:int):void {
      var oldIndex:int = getChildIndex(child);
      if (oldIndex == index) return;
      if (oldIndex == -1) throw new ArgumentError("Not a child of this container");
      _children.removeAt(oldIndex);
      _children.insertAt(index, child);
      setRequiresRedraw();
    }

    public function swapChildren(child1:DisplayObject, child2:DisplayObject):void {
      var index1:int = getChildIndex(child1);
      var index2:int = getChildIndex(child2);
      if (index1 == -1 || index2 == -1) throw new ArgumentError("Not a child of this container");
      swapChildrenAt(index1, index2);
    }

    // Negative indices count from the end for the writes as for the reads, so a bad index fails
    // before either position is written.
    public function swapChildrenAt(index1:int, index2:int):void {
      index1 = childIndex(index1);
      index2 = childIndex(index2);
      var child1:DisplayObject = _children[index1];
      _children[index1] = _children[index2];
      _children[index2] = child1;
      setRequiresRedraw();
    }

    // Stable: children that compare equal keep their order.
    public function sortChildren(compareFunction:Function):void {
      sSortBuffer.length = _children.length;
      mergeSort(_children, compareFunction, 0, _children.length, sSortBuffer);
      sSortBuffer.length = 0;
      setRequiresRedraw();
    }

    private static function mergeSort(input:Vector.<DisplayObject>, compareFunc:Function, startIndex:int,
                                      length:int, buffer:Vector.<DisplayObject>):void {
      if (length < 2) return;
      var half:int = int(length * 0.5);
      mergeSort(input, compareFunc, startIndex, half, buffer);
      mergeSort(input, compareFunc, startIndex + half, length - half, buffer);
      var l:int = startIndex;
      var r:int = startIndex + half;
      var leftEnd:int = startIndex + half;
      var endIndex:int = startIndex + length;
      for (var i:int = 0; i < length; ++i) {
        if (l < leftEnd && (r == endIndex || compareFunc(input[l], input[r]) <= 0)) {
          buffer[i] = input[l++];
        } else {
          buffer[i] = input[r++];
        }
      }
      for (i = startIndex; i < endIndex; ++i) input[i] = buffer[int(i - startIndex)];
    }

    // The container itself or a descendant.
    public function contains(child:DisplayObject):Boolean {
      for (; child; child = child.parent) {
        if (child == this) return true;
      }
      return false;
    }

    // Every child counts, invisible ones and masks too; without children, the origin.
    override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      var numChildren:int = _children.length;
      if (numChildren == 0) {
        getTransformationMatrix(targetSpace, sHelperMatrix);
        MatrixUtil.transformCoords(sHelperMatrix, 0.0, 0.0, sHelperPoint);
        out.setTo(sHelperPoint.x, sHelperPoint.y, 0, 0);
      } else if (numChildren == 1) {
        _children[0].getBounds(targetSpace, out);
      } else {
        var minX:Number = Number.MAX_VALUE, maxX:Number = -Number.MAX_VALUE;
        var minY:Number = Number.MAX_VALUE, maxY:Number = -Number.MAX_VALUE;
        for (var i:int = 0; i < numChildren; ++i) {
          _children[i].getBounds(targetSpace, out);
          if (minX > out.x) minX = out.x;
          if (maxX < out.right) maxX = out.right;
          if (minY > out.y) minY = out.y;
          if (maxY < out.bottom) maxY = out.bottom;
        }
        out.setTo(minX, minY, maxX - minX, maxY - minY);
      }
      return out;
    }

    // Front to back over the children (masks skipped); the container never answers for its own empty
    // area, but for any hit descendant when it is a touch group.
    override public function hitTest(localPoint:Point):DisplayObject {
      if (!visible || !touchable || !hitTestMask(localPoint)) return null;
      var localX:Number = localPoint.x;
      var localY:Number = localPoint.y;
      for (var i:int = _children.length - 1; i >= 0; --i) {
        var child:DisplayObject = _children[i];
        if (child.isMask) continue;
        sHelperMatrix.copyFrom(child.transformationMatrix);
        sHelperMatrix.invert();
        MatrixUtil.transformCoords(sHelperMatrix, localX, localY, sHelperPoint);
        var target:DisplayObject = child.hitTest(sHelperPoint);
        if (target) return _touchGroup ? this : target;
      }
      return null;
    }

    // Children drawn in index order (a filtered child through its filter); one unchanged since a frame
    // in which it was drawn is replayed from the cache. Children added during the loop are drawn from
    // the next frame on.
    override public function render(painter:Painter):void {
      var numChildren:int = _children.length;
      var frameID:uint = painter.frameID;
      // No stored frame ID equals the previous frame of frame 0: nothing is replayed then.
      var previousFrameID:Number = Number(frameID) - 1;
      var selfOrParentChanged:Boolean = _lastParentOrSelfChangeFrameID == frameID;
      for (var i:int = 0; i < numChildren; ++i) {
        var child:DisplayObject = _children[i];
        if (!child._hasVisibleArea) continue;
        // A change of this container travels down one level per rendered container.
        if (selfOrParentChanged) child._lastParentOrSelfChangeFrameID = frameID;
        if (child._lastParentOrSelfChangeFrameID != frameID && child._lastChildChangeFrameID != frameID &&
            child._tokenFrameID == previousFrameID) {
          painter.pushState(sCacheToken);
          painter.drawFromCache(child._pushToken, child._popToken);
          painter.popState(child._popToken);
          child._pushToken.copyFrom(sCacheToken);
        } else {
          var mask:DisplayObject = child._mask;
          painter.pushState(child._pushToken);
          painter.setStateTo(child.transformationMatrix, child.alpha, child.blendMode);
          if (mask) painter.drawMask(mask, child);
          if (child._filter) child._filter.render(painter);
          else child.render(painter);
          if (mask) painter.eraseMask(mask, child);
          painter.popState(child._popToken);
        }
        child._tokenFrameID = frameID;
      }
    }

    // To every listening node of the subtree, fixed before the first dispatch. Bubbling is refused.
    public function broadcastEvent(event:Event):void {
      if (event.bubbles) throw new ArgumentError("Broadcast of bubbling events is prohibited");
      var fromIndex:int = sBroadcastListeners.length;
      getChildEventListeners(this, event.type, sBroadcastListeners);
      var toIndex:int = sBroadcastListeners.length;
      for (var i:int = fromIndex; i < toIndex; ++i) sBroadcastListeners[i].dispatchEvent(event);
      sBroadcastListeners.length = fromIndex;
    }

    public function broadcastEventWith(eventType:String, data:Object = null):void {
      var event:Event = Event.fromPool(eventType, false, data);
      broadcastEvent(event);
      Event.toPool(event);
    }

    public function get numChildren():int { return _children.length; }

    public function get touchGroup():Boolean { return _touchGroup; }
    public function set touchGroup(value:Boolean):void { _touchGroup = value; }

    // Pre-order: a node before its descendants, children in index order.
    internal function getChildEventListeners(object:DisplayObject, eventType:String,
                                             listeners:Vector.<DisplayObject>):void {
      if (object.hasEventListener(eventType)) listeners[listeners.length] = object;
      var container:DisplayObjectContainer = object as DisplayObjectContainer;
      if (container) {
        var children:Vector.<DisplayObject> = container._children;
        var numChildren:int = children.length;
        for (var i:int = 0; i < numChildren; ++i) getChildEventListeners(children[i], eventType, listeners);
      }
    }
  }
}
