// A video plane behind the display list: where on the stage it shows (viewPort), which part of the
// picture (pan, zoom), its order among planes (depth), the colour spaces the plane can show, and the
// camera it shows.
package lumio.media {
  import lumio.events.EventDispatcher;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  [native(cls="StageVideoClass", instance="StageVideoObject", methods="auto", create="instance")]
  public class StageVideo extends EventDispatcher {
    public function StageVideo() {
      super(null);
    }

    public native function get viewPort():Rectangle;
    public native function set viewPort(rect:Rectangle):void;
    public native function get pan():Point;
    public native function set pan(point:Point):void;
    public native function get zoom():Point;
    public native function set zoom(point:Point):void;
    public native function get depth():int;
    public native function set depth(depth:int):void;
    public native function get videoWidth():int;
    public native function get videoHeight():int;
    public native function get colorSpaces():Vector.<String>;
    public native function attachCamera(camera:Camera):void;
  }
}
