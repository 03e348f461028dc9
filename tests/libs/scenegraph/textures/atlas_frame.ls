// Regions of an atlas made by Pillow (fixtures/make_atlas_picture.py: a PNG and its XML, bound to
// classes by atlas_frame.json) drawn 1:1 with nearest sampling over a grey clear: the flag stored
// upright, the flag stored turned (drawn upright), a trimmed sprite placed inside its frame, a dot of
// half-transparent pixels, and the flag's top-left corner taken from the turned flag through a
// region of it. TextureAtlasFrameTest.cpp compares the frame with cairo's composite of the same
// regions; the movie prints what it read back at a few points.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.display.BlendMode;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;

  import skylarksupport.TexturedQuad;

  import testsupport.hex;

  public class atlas_frame extends Sprite {
    private static const WIDTH:int = 96;
    private static const HEIGHT:int = 64;
    private var _stage3D:Stage3D;
    private var _quads:Array = [];
    private var _shown:Boolean;

    public function atlas_frame() {
      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(null, new Painter(_stage3D));
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      addEventListener(Event.ENTER_FRAME, onFrame);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      _stage3D.context3D.configureBackBuffer(WIDTH, HEIGHT, 0, false);
      var xmlBytes:ByteArray = new AtlasPictureXml();
      var atlas:TextureAtlas = new TextureAtlas(Texture.fromEmbeddedAsset(AtlasPicture),
                                                new XML(xmlBytes.readUTFBytes(xmlBytes.length)));
      var corner:Texture = Texture.fromTexture(atlas.getTexture("flag_turned"), new Rectangle(0, 0, 10, 6));
      // [texture, x, y]: the places cairo draws the same regions at.
      var places:Array = [[atlas.getTexture("flag"), 4, 4], [atlas.getTexture("flag_turned"), 30, 4],
                          [atlas.getTexture("trimmed"), 56, 4], [atlas.getTexture("dot"), 4, 30],
                          [corner, 30, 30]];
      for each (var place:Array in places) _quads.push(new TexturedQuad(place[0], place[1], place[2], WIDTH, HEIGHT));
    }

    private function onFrame(event:Event):void {
      var context:Context3D = _stage3D.context3D;
      if (context == null || _quads.length == 0) return;
      context.clear(0.25, 0.25, 0.25, 1);
      BlendMode.get(BlendMode.NORMAL).activate();
      for each (var quad:TexturedQuad in _quads) quad.draw();
      if (!_shown) {
        _shown = true;
        var pixels:BitmapData = new BitmapData(WIDTH, HEIGHT, false, 0);
        context.drawToBitmapData(pixels);
        var samples:Array = [];
        for each (var at:Array in [[4, 4], [49, 4], [30, 13], [59, 6], [7, 33], [30, 30]]) {
          samples.push(at + " " + hex(pixels.getPixel32(at[0], at[1])));
        }
        trace("read back", samples.join(", "));
      }
      context.present();
    }
  }
}

package {
  import lumio.display.Bitmap;

  public class AtlasPicture extends Bitmap {}
}

package {
  import lumio.utils.ByteArray;

  public class AtlasPictureXml extends ByteArray {}
}
