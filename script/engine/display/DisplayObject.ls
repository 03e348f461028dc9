// The base of everything on a display list. Its native half (DisplayObjectObject) binds the object
// to its display-list node: the node being constructed when the timeline placed it, else a node made
// for it. Only what the timeline's script objects need is here yet: the name and the parent.
package lumio.display {
  import lumio.events.EventDispatcher;

  [native(cls="DisplayObjectClass", instance="DisplayObjectObject", methods="auto")]
  public class DisplayObject extends EventDispatcher {
    public function DisplayObject() {
      super();
      bindNode();
    }

    private native function bindNode():void;

    // The metadata value the timeline's placement of this object carried, or null. (Kept by the
    // native object: a class with a native object of its own declares no variables.)
    public native function get metaData():Object;
    public native function set metaData(value:Object):void;

    public native function get name():String;
    public native function get parent():DisplayObjectContainer;
  }
}
