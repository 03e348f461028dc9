// Images from a PNG atlas and its XML (atlas.png and atlas.xml beside the movie, drawn by
// make_atlas.py), drawn through the GPU painter without smoothing: a plain region, a region stored
// turned, one at half alpha, a nine-slice panel stretched (corners kept), a tile repeated and cropped
// at the edges, and a render texture the movie fills with two quads. ImagesTest.cpp composes the same
// scene with cairo from the unpacked sprites.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Quad;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  public class images extends Sprite {
    private var _painter:Painter;
    private var _stage:Stage;
    private var _frame:int = 10;
    private var _loader:Loader;
    private var _xml:URLLoader;

    public function images() {
      _painter = new Painter(stage.stage3Ds[0]);
      _stage = new Stage(64, 64, 0x202020);
      Skylark.withPainter(_stage, _painter);
      _xml = new URLLoader();
      _xml.addEventListener(Event.COMPLETE, function (event:Event):void {
        _loader = new Loader();
        _loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function (event:Event):void {
          stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
          stage.stage3Ds[0].requestContext3D("auto", "standard");
        });
        _loader.load(new URLRequest("atlas.png"));
      });
      _xml.load(new URLRequest("atlas.xml"));
    }

    private function onContext(event:Event):void {
      _painter.configureBackBuffer(new Rectangle(0, 0, 64, 64), 1.0, 0, true);
      var atlasTexture:Texture = Texture.fromBitmapData(Bitmap(_loader.content).bitmapData, false);
      var atlas:TextureAtlas = new TextureAtlas(atlasTexture, new XML(_xml.data));
      add(new Image(atlas.getTexture("checker")), 2, 2);
      add(new Image(atlas.getTexture("turned")), 22, 2);
      add(new Image(atlas.getTexture("checker")), 2, 22).alpha = 0.5;
      var panel:Image = add(new Image(atlas.getTexture("panel")), 2, 40);
      panel.scale9Grid = new Rectangle(3, 3, 6, 6);
      panel.width = 24;
      panel.height = 18;
      var tiles:Image = add(new Image(atlas.getTexture("tile")), 32, 40);
      tiles.tileGrid = new Rectangle();
      tiles.readjustSize(20, 12);
      add(new Image(renderTexture()), 44, 20);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function add(image:Image, x:Number, y:Number):Image {
      image.textureSmoothing = "none";
      image.x = x;
      image.y = y;
      _stage.addChild(image);
      return image;
    }

    // A texture drawn into: transparent, a red square at its top left and a blue one at its bottom
    // right.
    private function renderTexture():Texture {
      var texture:Texture = Texture.empty(16, 16, true, false, true);
      _painter.pushState();
      _painter.state.setRenderTarget(texture, false);
      _painter.state.setProjectionMatrix(0, 0, 16, 16);
      _painter.clear();
      var red:Quad = new Quad(8, 8, 0xff0000);
      var blue:Quad = new Quad(8, 8, 0x0000ff);
      blue.x = blue.y = 8;
      for each (var quad:Quad in [red, blue]) {
        _painter.pushState();
        _painter.setStateTo(quad.transformationMatrix);
        quad.render(_painter);
        _painter.popState();
      }
      _painter.finishMeshBatch();
      _painter.popState();
      return texture;
    }

    private function onFrame(event:Event):void {
      _painter.nextFrame();
      _painter.frameID = Skylark.current.frameID = ++_frame;
      _painter.state.setProjectionMatrix(0, 0, 64, 64, 64, 64, _stage.cameraPosition);
      _painter.clear(_stage.color, 1.0);
      _stage.render(_painter);
      _painter.finishFrame();
      _painter.present();
      trace("frame", _frame, "draws", _painter.drawCount);
    }
  }
}
