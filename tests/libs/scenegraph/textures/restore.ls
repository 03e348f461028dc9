// Textures drawn on the headless GPU, and refilled after the context goes: colours cleared with and
// without premultiplied alpha, a bitmap padded into a power-of-two texture (at level 0 and in its
// mip levels), a full mip chain drawn small, an embedded bitmap asset, an `empty` texture and one
// whose restore action uploads nothing. The frame is read back, then the context is lost twice:
// once by `Context3D.dispose()` from the script, once by the device (the input line `gpu lost` in
// restore.in, reported at the next present). Each time "context3DCreate" reaches the framework's
// listeners again, every restore action runs once, the GPU memory is back at its figure and the
// frame read back equals the first one (but for the texture refilled with nothing).
// TextureRestoreFrameTest.cpp compares the pictures the host writes of the three contexts' frames.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.BlendMode;
  import skylark.rendering.Painter;
  import skylark.textures.ConcreteTexture;
  import skylark.textures.Texture;
  import skylark.textures.TextureOptions;

  import skylark.utils.execute;

  import skylarksupport.TexturedQuad;

  import testsupport.hex;

  public class restore extends Sprite {
    private var _stage3D:Stage3D;
    private var _skylark:Skylark;
    private var _contexts:int;
    private var _frame:int;
    private var _framesDrawn:int;
    private var _quads:Vector.<TexturedQuad> = new Vector.<TexturedQuad>();
    private var _firstFrame:BitmapData;
    private var _memory:Number;
    private var _restores:int;
    private var _unregistered:ConcreteTexture;
    // Context number to true once its first frame was compared.
    private var _compared:Object = {};

    // [name, x, y, width, height] of each drawn texture, in back-buffer pixels (128 x 128).
    private static const PLACES:Array = [
      ["red at half alpha, premultiplied", 0, 0, 16, 16],
      ["red at half alpha, straight", 16, 0, 16, 16],
      ["100x50 bitmap padded to 128x64", 0, 16, 128, 64],
      ["padded with mip levels, at a quarter", 32, 0, 32, 16],
      ["256x64 mip chain at 8x2", 64, 0, 8, 2],
      ["embedded bitmap asset", 80, 0, 8, 8],
      ["empty", 96, 0, 8, 8],
      ["restore that uploads nothing", 112, 0, 8, 8],
    ];
    private static const UNREGISTERED_SIDE:int = 4;
    // [x, y] of each sample read back.
    private static const SAMPLES:Array = [[8, 8], [24, 8], [50, 40], [110, 40], [50, 70], [36, 4], [62, 14],
                                          [68, 1], [84, 4], [100, 4], [116, 4], [0, 100]];

    public function restore() {
      _stage3D = stage.stage3Ds[0];
      _skylark = Skylark.withPainter(null, new Painter(_stage3D));
      _skylark.addEventListener("context3DCreate", function (event:Object):void {
        trace("framework heard context3DCreate, data is the context", event.data == _stage3D.context3D);
      });
      // The back buffer is set up before the framework hears of the context, as its view port is: a
      // texture cannot be cleared on a context without one.
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, function (event:Event):void {
        _stage3D.context3D.configureBackBuffer(128, 128, 0, false);
      }, false, 20);
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      addEventListener(Event.ENTER_FRAME, onFrame);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      ++_contexts;
      if (_contexts == 1) makeTextures();
      else trace("context", _contexts, "restore actions run", _restores);
      _restores = 0;

    }

    private function makeTextures():void {
      var straight:Texture = Texture.fromTextureBase(_stage3D.context3D.createRectangleTexture(16, 16, "bgra", false),
                                                     16, 16, new TextureOptions(1, false, "bgra", false));
      straight.root.clear(0xff0000, 0.5);
      straight.root.onRestore = function ():void { straight.root.clear(0xff0000, 0.5); };

      var padded:BitmapData = new BitmapData(100, 50, false, 0xff0000);
      var paddedMipmaps:BitmapData = new BitmapData(100, 50, false, 0x00ff00);
      var textures:Array = [
        Texture.fromColor(16, 16, 0xff0000, 0.5),
        straight,
        Texture.fromBitmapData(padded, false, false, 1, "bgra", true).root,
        Texture.fromBitmapData(paddedMipmaps, true).root,
        Texture.fromBitmapData(new BitmapData(256, 64, false, 0x0000ff), true),
        Texture.fromEmbeddedAsset(YellowSquare),
        Texture.empty(8, 8),
        Texture.fromColor(8, 8, 0xffffff),
      ];
      trace("padded texture", textures[2].nativeWidth, "x", textures[2].nativeHeight, "mipmapped",
            textures[3].mipMapping, "chain", textures[4].nativeWidth, "x", textures[4].nativeHeight);

      // Set twice, the action runs once per context; the last one uploads nothing, so the texture
      // comes back transparent.
      var silent:ConcreteTexture = textures[7].root;
      silent.onRestore = countRestore;
      silent.onRestore = countRestore;
      // Without an action the texture is not refilled: its counted action never runs.
      _unregistered = Texture.fromColor(UNREGISTERED_SIDE, UNREGISTERED_SIDE, 0x00ffff).root;
      _unregistered.onRestore = counted(_unregistered.onRestore);
      _unregistered.onRestore = null;

      for (var i:int = 0; i < PLACES.length; ++i) {
        var place:Array = PLACES[i];
        _quads.push(new TexturedQuad(textures[i], 0, 0, 128, 128, new Rectangle(place[1], place[2], place[3], place[4]),
                                     "bilinear"));
      }
      for each (var texture:Texture in textures) {
        var action:Function = texture.root.onRestore;
        if (texture.root != silent) texture.root.onRestore = counted(action);
      }
    }

    private function countRestore():void {
      ++_restores;
    }

    private function counted(action:Function):Function {
      return function (texture:ConcreteTexture):void {
        ++_restores;
        execute(action, texture);
      };
    }

    // Draws every frame; the first frame drawn is read back, and after the third the script disposes
    // the context, so that frames of the first context reach the pictures the host writes.
    private function onFrame(event:Event):void {
      ++_frame;
      var context:Context3D = _stage3D.context3D;
      if (context == null || _quads.length == 0) return;
      // Through the painter: the textures' clears left their own target on the context, and the
      // painter sends the back buffer again before it clears.
      _skylark.painter.clear(0x000000, 1.0);
      BlendMode.get(BlendMode.NORMAL).activate();
      for each (var quad:TexturedQuad in _quads) quad.draw();
      ++_framesDrawn;

      var pixels:BitmapData = new BitmapData(128, 128, false, 0);
      context.drawToBitmapData(pixels);
      if (_firstFrame == null) {
        _firstFrame = pixels;
        _memory = context.totalGPUMemory;
        showSamples(pixels);
      } else if (_contexts > 1 && !_compared[_contexts]) {
        _compared[_contexts] = true;
        // The texture whose action uploads nothing came back transparent; the rest of the frame is
        // as it was.
        trace("context", _contexts, "silent texture now", hex(pixels.getPixel32(116, 4)),
              "rest of the frame equals the first", outsideSilent(pixels).compare(outsideSilent(_firstFrame)) === 0,
              "memory back at its figure without the texture left unrestored",
              context.totalGPUMemory == _memory - UNREGISTERED_SIDE * UNREGISTERED_SIDE * 4);
      }
      context.present();
      if (_framesDrawn == 3) {
        trace("frame", _frame, "disposing the context from the script");
        context.dispose();
      }
    }

    private static function outsideSilent(pixels:BitmapData):BitmapData {
      var copy:BitmapData = pixels.clone();
      copy.fillRect(new Rectangle(112, 0, 8, 8), 0xff000000);
      return copy;
    }

    private static function showSamples(pixels:BitmapData):void {
      for (var i:int = 0; i < SAMPLES.length; ++i) {
        var at:Array = SAMPLES[i];
        trace("sample", at[0], at[1], hex(pixels.getPixel32(at[0], at[1])));
      }
    }
  }
}

import lumio.display.Bitmap;
import lumio.display.BitmapData;

// An asset class of a bitmap, as an embedded picture is.
class YellowSquare extends Bitmap {
  public function YellowSquare() {
    super(new BitmapData(8, 8, false, 0xffff00));
  }
}
