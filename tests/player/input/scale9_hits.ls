// The pointer over a sprite with a scaling grid: its four 20 x 5 px corner bars keep their size
// when the sprite is placed at half its 100 px width, so the bars span 10..30 and 40..60 px across
// where a plain scaling would leave them 10 px wide (10..20 and 50..60). Clicks on the parts of the
// bars only the grid draws take the sprite; the gap between the bars stays the stage's. Each click
// names its target.
package {
  import lumio.display.MovieClip;
  import lumio.events.MouseEvent;

  public class scale9_hits extends MovieClip {
    public var frame:MovieClip;
    private var clicks:int = 0;

    public function scale9_hits() {
      stage.addEventListener(MouseEvent.CLICK, onClick);
    }

    private function onClick(e:MouseEvent):void {
      trace("click", ++clicks, "on", e.target == stage ? "stage" : e.target.name);
    }
  }
}
