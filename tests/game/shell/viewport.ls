// The letterbox of the running game at the screen size of the run: Skylark's view port, the pointer
// mapping, the menu's aspect code and the root layer's placement, traced on frame 10 for viewport.py,
// with a backdrop of the design's size at the bottom of the root layer.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.core.Skylark;
  import skylark.display.Quad;

  public class viewport extends PondwickiOS {
    private var frame:int = 0;

    public function viewport() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (++frame == 2) root.rootLayer.addChildAt(new Quad(1920, 1080, 0x2E5A88), 0);
        if (frame != 10) return;
        trace("viewport", Skylark.current.viewPort.x, Skylark.current.viewPort.y, Skylark.current.viewPort.width,
              Skylark.current.viewPort.height);
        trace("mapping", MouseManager.factor, MouseManager.factorInv, MouseManager.dx, MouseManager.dy);
        trace("aspect", root.pondwickMenu.IS_RATIO);
        trace("root", root.rootLayer.scaleX, root.rootLayer.scaleY, root.rootLayer.x, root.rootLayer.y);
      });
    }
  }
}
