// The menu with its bar open, drawn for title_pixels.py: the bar opens on frame 2 and the frame of the
// check is drawn once the buttons have popped in and the border shows.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.SRoot;

  public class title_pixels extends PondwickiOS {
    private var frames:int = 0;

    public function title_pixels() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (root == null || root.pondwickMenu == null || ++frames != 2) return;
        root.pondwickMenu.isLocked = false;
        root.pondwickMenu.initState(1);
      });
    }
  }
}
