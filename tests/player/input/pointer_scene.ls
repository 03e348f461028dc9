// A scene for the pointer search, whose expected targets check_pointer_scene.py works out with
// cairo_in_fill over the same paths: a disc drawn with curves, a clip layer (a triangle) over a bar,
// a sprite hidden by script, a sprite whose children do not take the pointer themselves (a disc and
// a square ring), a sprite hit through its hit area (which is hidden) and through the bar it holds,
// a button hit by its hit-state disc, and a bar masked by a disc (the mask takes no pointer). Each
// click names its target.
package {
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.events.MouseEvent;

  public class pointer_scene extends MovieClip {
    public var disc:MovieClip;
    public var clipped:MovieClip;
    public var hidden:MovieClip;
    public var holder:MovieClip;
    public var hitter:MovieClip;
    public var area:MovieClip;
    public var btn:SimpleButton;
    public var masked:MovieClip;
    public var maskDisc:MovieClip;

    public function pointer_scene() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      stop();
      hidden.visible = false;
      holder.mouseChildren = false;
      area.visible = false;
      hitter.hitArea = area;
      masked.mask = maskDisc;
      stage.addEventListener(MouseEvent.CLICK, onClick);
    }

    private function onClick(e:MouseEvent):void {
      trace("click on", e.target == stage ? "stage" : e.target.name);
    }
  }
}
