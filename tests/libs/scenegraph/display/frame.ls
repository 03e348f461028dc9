// A scene drawn through the GPU painter every frame, from the batch cache once it stands still:
// opaque and half-transparent quads, a quad in each blend mode, a quad clipped
// by a rectangular (scissor) mask, one by a mask turned 45 degrees (stencil) and one inside two nested
// stencil masks. At frame 13 the
// context is disposed and made again, later the device goes away (frame.in); the scene is drawn the
// same on each new context. FrameTest.cpp
// compares the frames with cairo's drawing of the scene, the frame before the loss with the last one,
// and the frame with the points the movie read back through Stage.drawToBitmapData.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;

  import testsupport.hex;

  public class frame extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _frame:int = 10;
    private var _contexts:int;

    public function frame() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64, 0x404040);
      Skylark.withPainter(_stage, _painter);
      add(new Quad(24, 16, 0xff0000), 4, 4);
      var half:Quad = add(new Quad(24, 16, 0x00ff00), 12, 12);
      half.alpha = 0.5;
      add(new Quad(16, 12, 0x2040c0), 40, 4).blendMode = "add";
      add(new Quad(16, 12, 0x80ff80), 40, 20).blendMode = "multiply";
      add(new Quad(16, 12, 0x800000), 40, 36).blendMode = "screen";
      // The blend modes that change the back buffer's alpha (the frame keeps it).
      var replacing:Quad = add(new Quad(6, 6, 0x00ff00), 2, 56);
      replacing.alpha = 0.5;
      replacing.blendMode = "none";
      var masking:Quad = add(new Quad(6, 6), 12, 56);
      masking.alpha = 0.5;
      masking.blendMode = "mask";
      add(new Quad(8, 8, 0xff00ff), 44, 52).blendMode = "erase";
      add(new Quad(8, 8, 0xffff00), 48, 56).blendMode = "below";
      var clipped:Quad = add(new Quad(30, 30, 0xffffff), 0, 34);
      clipped.mask = new Quad(10, 8);
      clipped.mask.x = 4;
      clipped.mask.y = 4;
      var diamond:Quad = add(new Quad(16, 16, 0x00ffff), 20, 40);
      var turned:Quad = new Quad(8, 8);
      // Off the pixel centres, so that no edge leaves a tie to the rasteriser.
      turned.x = 8.25;
      turned.rotation = Math.PI / 4;
      diamond.mask = turned;
      // The back buffer is set up before the framework hears of a new context, as its view port is:
      // the colour textures refill themselves by clearing, which needs one.
      stage.stage3Ds[0].addEventListener("context3DCreate", function (event:Object):void {
        stage.stage3Ds[0].context3D.configureBackBuffer(64, 64, 0, true);
      }, false, 20);
      stage.stage3Ds[0].addEventListener("context3DCreate", onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function add(quad:Quad, x:Number, y:Number):Quad {
      quad.x = x;
      quad.y = y;
      _stage.addChild(quad);
      return quad;
    }

    private function onContext(event:Object):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      if (++_contexts == 1) {
        addNestedMasks();
        addEventListener("enterFrame", onFrame);
      }
      trace("context", _contexts);
    }

    // Yellow inside two stencil masks: a sprite masked by a square turned 45 degrees, and in it a
    // quad masked by a textured quad over its left half.
    private function addNestedMasks():void {
      var outer:skylark.display.Sprite = new skylark.display.Sprite();
      var diamond:Quad = new Quad(7, 7);
      diamond.x = 28.25;
      diamond.y = 29.25;
      diamond.rotation = Math.PI / 4;
      outer.mask = diamond;
      var inner:Quad = new Quad(20, 10, 0xffff00);
      inner.x = 18;
      inner.y = 29;
      var half:Quad = new Quad(10, 10);
      half.texture = Texture.fromColor(4, 4, 0x808080);
      inner.mask = half;
      outer.addChild(inner);
      _stage.addChildAt(outer, 0);
    }

    private function onFrame(event:Object):void {
      if (_painter.context.driverInfo == "Disposed") return;
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
      if (_frame == 15) readBack();
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      trace("frame", _frame, "draws", _painter.drawCount);
      if (_frame == 13) _painter.context.dispose();
    }

    // Stage.drawToBitmapData, within a frame before its drawing, draws the whole tree into the back
    // buffer and reads it.
    private function readBack():void {
      var pixels:BitmapData = _stage.drawToBitmapData(null, false);
      var samples:Array = [];
      for each (var point:Array in [[6, 6], [20, 14], [14, 24], [48, 8], [48, 24], [48, 40], [9, 42], [2, 36],
                                    [28, 48], [21, 41], [60, 60]]) {
        samples.push(point[0] + "," + point[1] + " " + hex(pixels.getPixel32(point[0], point[1])));
      }
      trace("bitmap", pixels.width, pixels.height, samples.join(" "));
    }
  }
}
