// A display object with children, read from its node's child list.
package lumio.display {
  public class DisplayObjectContainer extends InteractiveObject {
    public function DisplayObjectContainer() {
      super();
    }

    public native function get numChildren():int;
    // The child at index in child order; null when it has no script object yet.
    public native function getChildAt(index:int):DisplayObject;
  }
}
