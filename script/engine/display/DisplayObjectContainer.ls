// A display object with children. Every member is a native of the display list.
package lumio.display {
  import lumio.geom.Point;
  import lumio.text.TextSnapshot;
  import lumio.text.lumio_text_snapshot;

  public class DisplayObjectContainer extends InteractiveObject {
    public function DisplayObjectContainer() {
      super();
    }

    public native function get numChildren():int;
    public native function get mouseChildren():Boolean;
    public native function set mouseChildren(value:Boolean):void;
    public native function get tabChildren():Boolean;
    public native function set tabChildren(value:Boolean):void;

    public native function addChild(child:DisplayObject):DisplayObject;
    public native function addChildAt(child:DisplayObject, index:int):DisplayObject;
    public native function removeChild(child:DisplayObject):DisplayObject;
    public native function removeChildAt(index:int):DisplayObject;
    public native function removeChildren(beginIndex:int = 0, endIndex:int = 2147483647):void;
    // The child at index in child order; null when it has no script object yet.
    public native function getChildAt(index:int):DisplayObject;
    public native function getChildByName(name:String):DisplayObject;
    public native function getChildIndex(child:DisplayObject):int;
    public native function setChildIndex(child:DisplayObject, index:int):void;
    public native function swapChildren(child1:DisplayObject, child2:DisplayObject):void;
    public native function swapChildrenAt(index1:int, index2:int):void;
    public native function contains(child:DisplayObject):Boolean;
    public native function getObjectsUnderPoint(point:Point):Array;
    public native function areInaccessibleObjectsUnderPoint(point:Point):Boolean;
    public native function stopAllMovieClips():void;

    // The static texts directly inside this clip; null when it is not a movie clip.
    public function get textSnapshot():TextSnapshot {
      var snapshot:TextSnapshot = new TextSnapshot();
      return snapshot.lumio_text_snapshot::bind(this) ? snapshot : null;
    }
  }
}
