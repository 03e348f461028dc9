// One bitmap-font text field, white "AVATAR Test" in the test font at (4, 8) of a dark stage, drawn
// through the GPU painter each frame. BitmapTextFrameTest.cpp composes the sheet's glyphs with cairo
// at the places it reads from testfont.xml and compares the last frame.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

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

    public function frame() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(128, 32, 0x202020);
      new Skylark(_stage, _painter);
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
      _painter.configureBackBuffer(new Rectangle(0, 0, 128, 32), 1.0, 0, true);
      var sheet:Texture = Texture.fromBitmapData(Bitmap(_loader.content).bitmapData);
      TextField.registerBitmapFont(new BitmapFont(sheet, new XML(_xml.data)));
      var field:TextField = new TextField(120, 24, "AVATAR Test", new TextFormat("test sans", 16, 0xffffff, "left", "top"));
      field.x = 4;
      field.y = 8;
      _stage.addChild(field);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 128, 32, 128, 32, _stage.cameraPosition);
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      trace("frame", _frame, "draws", _painter.drawCount);
    }
  }
}
