// The splashes on the tweening library's clock: the edition splash's pictures in order (each alpha
// every half second, so the logo, the health notice and the studio picture follow one another), its end
// step at 12 s with the pictures left on the layer until the end step clears them; a debug run that
// shows nothing and ends after 0.3 s; the load splash shown twice and taken off once.
package {
  import com.glidekit.GlideLite;
  import lumio.events.Event;
  import lumio.utils.getTimer;
  import pondwick.core.EditionSplash;
  import pondwick.core.LoadSplash;
  import skylark.display.Quad;
  import lumio.display.Sprite;
  import skylark.display.Sprite;

  public class splashes extends lumio.display.Sprite {
    private var layer:skylark.display.Sprite = new skylark.display.Sprite();
    private var pictures:Array = [new Quad(10, 10, 0xFF0000), new Quad(10, 10, 0x00FF00), new Quad(10, 10, 0x0000FF)];
    private var start:int;
    private var frames:int = 0;

    public function splashes() {
      loadSplash();
      var debugLayer:skylark.display.Sprite = new skylark.display.Sprite();
      start = getTimer();
      EditionSplash.play(debugLayer, [new Quad(1, 1, 0)], true, function():void {
        trace("debug end step at", seconds(), "s, pictures on the layer", debugLayer.numChildren);
      });
      layer.addChild(new Quad(1920, 1080, 0xFFFFFF));
      EditionSplash.play(layer, pictures, false, function():void {
        trace("end step at", seconds(), "s, layer holds", layer.numChildren);
        EditionSplash.clear(pictures);
        trace("cleared: layer holds", layer.numChildren, "logo alpha", pictures[0].alpha);
      });
      var logo:Quad = pictures[0];
      trace("placed:", pictures.map(function(p:Quad, i:int, all:Array):String {
        return p.x + "," + p.y + " scale " + p.scaleX + " alpha " + p.alpha + " index " + layer.getChildIndex(p);
      }).join("; "));
      addEventListener(Event.ENTER_FRAME, sample);
    }

    private function seconds():Number { return Math.round((getTimer() - start) / 100) / 10; }

    // The alphas every half second (the movie runs at 10 frames a second).
    private function sample(event:Event):void {
      if (++frames % 5 != 0 || frames > 125) return;
      trace("at", seconds(), "s:", pictures.map(function(p:Quad, i:int, all:Array):String {
        return String(Math.round(p.alpha * 100) / 100);
      }).join(" "));
    }

    private function loadSplash():void {
      var menuLayer:skylark.display.Sprite = new skylark.display.Sprite();
      var picture:Quad = new Quad(4, 4, 0);
      var other:Quad = new Quad(4, 4, 0);
      picture.visible = false;
      LoadSplash.show(menuLayer, picture);
      menuLayer.addChild(other);
      LoadSplash.show(menuLayer, picture);
      trace("load splash shown twice: children", menuLayer.numChildren, "top", menuLayer.getChildIndex(picture),
            "at", picture.x, picture.y, "visible", picture.visible);
      LoadSplash.hide(picture);
      trace("taken off: children", menuLayer.numChildren, "parent", picture.parent);
      LoadSplash.hide(picture);
      trace("taken off again: parent", picture.parent);
    }
  }
}
