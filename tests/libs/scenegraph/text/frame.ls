// Two text fields on a dark stage, drawn through the GPU painter each frame: white "AVATAR Test" in the
// test font at (4, 8), and white "Lumio text" in Verdana at (4, 36) through the TrueType compositor.
// The movie compares the TrueType field's pixels with the engine's own text field drawn by
// BitmapData.draw at the same place; after the fourth frame it disposes the context, and on the new
// one both textures restore themselves. BitmapTextFrameTest.cpp composes the bitmap font's glyphs with
// cairo at the places it reads from testfont.xml, and compares the frames of both contexts.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  import skylark.core.Skylark;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.text.BitmapFont;
  import skylark.text.TextField;
  import skylark.text.TextFormat;
  import skylark.textures.Texture;

  public class frame extends lumio.display.Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _loader:Loader;
    private var _xml:URLLoader;
    private var _frame:int = 10;
    private var _framesDrawn:int;
    private var _contexts:int;

    public function frame() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(128, 64, 0x202020);
      Skylark.withPainter(_stage, _painter);
      _xml = new URLLoader();
      _loader = new Loader();
      _xml.addEventListener(Event.COMPLETE, function (event:Event):void {
        _loader.load(new URLRequest("testfont.png"));
      });
      _loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function (event:Event):void {
        stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
        stage.stage3Ds[0].requestContext3D("auto", "standard");
      });
      _xml.load(new URLRequest("testfont.xml"));
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 128, 64), 1.0, 0, true);
      if (++_contexts > 1) return;
      var sheet:Texture = Texture.fromBitmapData(Bitmap(_loader.content).bitmapData);
      TextField.registerBitmapFont(new BitmapFont(sheet, new XML(_xml.data)));
      var field:TextField = new TextField(120, 24, "AVATAR Test", new TextFormat("test sans", 16, 0xffffff, "left", "top"));
      field.x = 4;
      field.y = 8;
      _stage.addChild(field);
      // Full colour depth, so that the texture holds what the engine's field drew.
      TextField.defaultTextureFormat = "bgra";
      var trueType:TextField = new TextField(120, 24, "Lumio text", new TextFormat("Verdana", 12, 0xffffff, "left", "top"));
      trueType.x = 4;
      trueType.y = 36;
      _stage.addChild(trueType);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 128, 64, 128, 64, _stage.cameraPosition);
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      if (++_framesDrawn == 2) compareTrueType();
      _painter.present();
      trace("frame", _frame, "draws", _painter.drawCount);
      if (_framesDrawn == 4) {
        trace("disposing the context");
        _painter.context.dispose();
      }
    }

    // The largest channel difference over the TrueType field's box between the frame and the
    // engine's field drawn over the stage colour.
    private function compareTrueType():void {
      var frame:BitmapData = new BitmapData(128, 64, false, 0);
      _painter.context.drawToBitmapData(frame);
      var native:lumio.text.TextField = new lumio.text.TextField();
      native.defaultTextFormat = new lumio.text.TextFormat("Verdana", 12, 0xffffff);
      native.width = 120;
      native.height = 24;
      native.antiAliasType = "advanced";
      native.multiline = true;
      native.wordWrap = true;
      native.text = "Lumio text";
      var oracle:BitmapData = new BitmapData(128, 64, false, 0x202020);
      oracle.draw(native, new Matrix(1, 0, 0, 1, 4, 36));
      var largest:int = 0;
      var inked:int = 0;
      for (var y:int = 36; y < 60; ++y) {
        for (var x:int = 4; x < 124; ++x) {
          var a:uint = frame.getPixel(x, y);
          var b:uint = oracle.getPixel(x, y);
          if (b != 0x202020) ++inked;
          for (var shift:int = 0; shift < 24; shift += 8) {
            largest = Math.max(largest, Math.abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
          }
        }
      }
      trace("TrueType field within 2 levels of the engine's field", largest <= 2, "inked pixels", inked > 50);
    }
  }
}
