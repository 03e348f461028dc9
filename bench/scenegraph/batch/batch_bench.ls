// N images of 32x32 points from one atlas of four regions on a 1920x1080 stage, drawn through the
// scene graph's painter every frame: "moving" moves every image each frame (the batch is refilled),
// "static" leaves them (the frame comes from the batch cache). N and the mode come from
// batch_bench.txt beside the movie (batch_bench.sh writes it; default 1000 moving). The draw calls of
// a frame are traced when they change.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;

  public class batch_bench extends Sprite {
    private static const WIDTH:int = 1920;
    private static const HEIGHT:int = 1080;

    private var _painter:Painter;
    private var _stage:Stage;
    private var _images:Vector.<Image> = new Vector.<Image>();
    private var _speeds:Vector.<Number> = new Vector.<Number>();
    private var _count:int = 1000;
    private var _moving:Boolean = true;
    private var _frame:int = 10;
    private var _draws:int = -1;
    // The settings and the context both come before the scene is built.
    private var _configured:Boolean;
    private var _regions:Vector.<Texture>;

    public function batch_bench() {
      var settings:URLLoader = new URLLoader();
      settings.addEventListener(Event.COMPLETE, function (event:Event):void {
        var words:Array = String(settings.data).split(/\s+/);
        if (words[0]) _count = int(words[0]);
        if (words[1]) _moving = words[1] != "static";
        _configured = true;
      });
      settings.addEventListener(IOErrorEvent.IO_ERROR, function (event:Event):void { _configured = true; });
      settings.load(new URLRequest("batch_bench.txt"));
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(WIDTH, HEIGHT);
      Skylark.withPainter(_stage, _painter);
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, WIDTH, HEIGHT), 1.0, 0, true);
      var pixels:BitmapData = new BitmapData(64, 64, true, 0);
      var colours:Array = [0xffe04020, 0xff20a040, 0xff2040e0, 0xfff0f0f0];
      var areas:Vector.<Rectangle> = new Vector.<Rectangle>();
      for (var i:int = 0; i < 4; ++i) {
        areas[i] = new Rectangle(32 * (i % 2), 32 * int(i / 2), 32, 32);
        pixels.fillRect(areas[i], colours[i]);
      }
      var atlas:Texture = Texture.fromBitmapData(pixels, false);
      _regions = new Vector.<Texture>();
      for (i = 0; i < 4; ++i) _regions[i] = Texture.fromTexture(atlas, areas[i]);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function build():void {
      for (var i:int = 0; i < _count; ++i) {
        var image:Image = new Image(_regions[i % 4]);
        image.x = (i * 37) % (WIDTH - 32);
        image.y = (i * 53) % (HEIGHT - 32);
        _images[i] = image;
        _speeds[i] = 1 + i % 5;
        _stage.addChild(image);
      }
    }

    private function onFrame(event:Event):void {
      if (!_configured) return;
      if (_images.length == 0) build();
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      if (_moving) {
        for (var i:int = 0; i < _count; ++i) {
          var image:Image = _images[i];
          var x:Number = image.x + _speeds[i];
          image.x = x > WIDTH - 32 ? 0 : x;
        }
      }
      _painter.state.setProjectionMatrix(0, 0, WIDTH, HEIGHT, WIDTH, HEIGHT, _stage.cameraPosition);
      _painter.clear();
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      if (_painter.drawCount != _draws) {
        _draws = _painter.drawCount;
        trace("frame", _frame, "images", _count, "draws", _draws);
      }
    }
  }
}
