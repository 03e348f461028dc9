// The pointer over a sprite with a scaling grid that is cached as a bitmap: the cache draws its
// content plainly scaled, so at half its 100 px width the top corner bars span 10..20 and 50..60 px
// across, and the pointer finds the sprite there, not on the 20..30 and 40..50 px the grid would
// add. Each click names its target.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.MouseEvent;

  public class scale9_cached_hits extends MovieClip {
    public var frame:MovieClip;
    private var clicks:int = 0;

    public function scale9_cached_hits() {
      stage.addEventListener(MouseEvent.CLICK, onClick);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(e:Event):void {
      frame.cacheAsBitmap = true;
      removeEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onClick(e:MouseEvent):void {
      trace("click", ++clicks, "on", e.target == stage ? "stage" : e.target.name);
    }
  }
}
