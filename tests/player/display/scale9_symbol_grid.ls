// A symbol's scaling grid comes with every instance of it: the one the timeline places and the ones
// scripts make of its class alike, while a plain clip has none.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;

  public class scale9_symbol_grid extends MovieClip {
    public var placed:MovieClip;

    public function scale9_symbol_grid() {
      addEventListener(Event.ENTER_FRAME, report);
    }

    private function report(e:Event):void {
      removeEventListener(Event.ENTER_FRAME, report);
      trace("placed", placed.scale9Grid);
      trace("made", new GridPanel().scale9Grid);
      trace("plain", new MovieClip().scale9Grid);
    }
  }
}

package {
  import lumio.display.MovieClip;

  public class GridPanel extends MovieClip {}
}
