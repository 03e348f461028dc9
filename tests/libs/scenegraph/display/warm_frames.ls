// Once warm, a frame through the painter makes no object: fifty frames of a scene with a quad that
// moves every frame (its batch refilled), a subtree that stands still (copied from the batch cache),
// a quad clipped by a scissor mask and one inside a stencil mask, counted by the sampler's
// new-object samples. The first frame shows what the samples catch.
package {
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;
  import lumio.sampler.NewObjectSample;
  import lumio.sampler.Sample;
  import lumio.sampler.clearSamples;
  import lumio.sampler.getSamples;
  import lumio.sampler.pauseSampling;
  import lumio.sampler.startSampling;
  import lumio.sampler.stopSampling;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  public class warm_frames extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _frame:int = 10;
    private var _moving:Quad;

    public function warm_frames() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Object):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      var still:skylark.display.Sprite = new skylark.display.Sprite();
      for (var i:int = 0; i < 8; ++i) {
        var quad:Quad = new Quad(4, 4, 0x102030 * i);
        quad.x = 5 * i;
        still.addChild(quad);
      }
      _stage.addChild(still);
      _moving = new Quad(6, 6, 0xff0000);
      _stage.addChild(_moving);
      var clipped:Quad = new Quad(20, 20, 0x00ff00);
      clipped.y = 20;
      clipped.mask = new Quad(10, 10);
      _stage.addChild(clipped);
      var masked:Quad = new Quad(20, 20, 0x0000ff);
      masked.y = 40;
      var turned:Quad = new Quad(10, 10);
      turned.rotation = Math.PI / 4;
      masked.mask = turned;
      _stage.addChild(masked);

      clearSamples();
      startSampling();
      drawFrame();
      pauseSampling();
      trace("first frame: objects made", madeTypes().length > 0);
      for (i = 0; i < 5; ++i) drawFrame();
      clearSamples();
      startSampling();
      for (i = 0; i < 50; ++i) drawFrame();
      pauseSampling();
      var made:Array = madeTypes();
      trace("warm: draws a frame", _painter.drawCount, "objects made in fifty frames " + made.length +
            (made.length ? ": " + made.join(" ") : ""));
      stopSampling();
    }

    private function drawFrame():void {
      _moving.x = _frame % 40;
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
      _painter.clear();
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
    }

    private static function madeTypes():Array {
      var types:Array = [];
      for each (var sample:Sample in getSamples()) {
        var made:NewObjectSample = sample as NewObjectSample;
        if (made) types.push(getQualifiedClassName(made.type));
      }
      return types;
    }
  }
}
