// Runs of compatible meshes, one draw call each, in a scene that stands still and is redrawn from
// the batch cache: four plain quads, one of another style, three plain ones, then two plain ones in
// a sprite of the add blend mode make four draws a frame. (Two siblings each in the add mode would
// be two draws: the state goes back to the parent's blend mode between them.) count_draw_calls.py counts the same frames' draw calls
// on the GL side, in a trace of the program, and compares them with the counts traced here.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  public class draw_calls extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _frame:int = 10;

    public function draw_calls() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64);
      Skylark.withPainter(_stage, _painter);
      var added:skylark.display.Sprite = new skylark.display.Sprite();
      added.blendMode = "add";
      for (var i:int = 0; i < 10; ++i) {
        var quad:Quad = new Quad(6, 6, 0x204080 + i * 0x101010);
        if (i == 4) quad.style = new OtherStyle();
        quad.x = 6 * i;
        if (i < 8) _stage.addChild(quad);
        else added.addChild(quad);
      }
      _stage.addChild(added);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      addEventListener("enterFrame", onFrame);
    }

    private function onFrame(event:Object):void {
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
      _painter.clear();
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      trace("frame", _frame, "draws", _painter.drawCount);
    }
  }
}

import skylark.styles.MeshStyle;

class OtherStyle extends MeshStyle {
}
