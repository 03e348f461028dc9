// The view's new size: the data is a point with x = width and y = height.
package skylark.events {
  import lumio.geom.Point;

  public class ResizeEvent extends Event {
    public static const RESIZE:String = "resize";

    public function ResizeEvent(type:String, width:int, height:int, bubbles:Boolean = false) {
      super(type, bubbles, new Point(width, height));
    }

    public function get width():int { return int((data as Point).x); }
    public function get height():int { return int((data as Point).y); }
  }
}
