// The letterbox of the running game at the screen size of the run: Skylark's view port, the pointer
// mapping, the menu's aspect code and the root layer's placement, traced on frame 10 for viewport.py.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.core.Skylark;

  public class viewport extends PondwickiOS {
    private var frame:int = 0;

    public function viewport() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        if (++frame != 10) return;
        var root:SRoot = AppBase.instance.sRoot;
        trace("viewport", Skylark.current.viewPort.x, Skylark.current.viewPort.y, Skylark.current.viewPort.width,
              Skylark.current.viewPort.height);
        trace("mapping", MouseManager.factor, MouseManager.factorInv, MouseManager.dx, MouseManager.dy);
        trace("aspect", root.pondwickMenu.IS_RATIO);
        trace("root", root.rootLayer.scaleX, root.rootLayer.scaleY, root.rootLayer.x, root.rootLayer.y);
      });
    }
  }
}
