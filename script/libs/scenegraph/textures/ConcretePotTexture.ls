// A concrete texture with power-of-two sides: bitmaps padded to its size with their mip levels drawn
// from the full-size source, and compressed ZUD data, uploaded at once or in the background.
package skylark.textures {
  import lumio.display.BitmapData;
  import lumio.display3D.textures.TextureBase;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.utils.MathUtil;
  import skylark.utils.execute;

  internal class ConcretePotTexture extends ConcreteTexture {
    private var _textureReadyCallback:Function;

    private static var sMatrix:Matrix = new Matrix();
    private static var sRectangle:Rectangle = new Rectangle();
    private static var sOrigin:Point = new Point();

    public function ConcretePotTexture(base:lumio.display3D.textures.Texture, format:String, width:int, height:int,
                                       mipMapping:Boolean, premultipliedAlpha:Boolean,
                                       optimizedForRenderTexture:Boolean = false, scale:Number = 1) {
      super(base, format, width, height, mipMapping, premultipliedAlpha, optimizedForRenderTexture, scale);
      if (width != MathUtil.getNextPowerOfTwo(width)) throw new ArgumentError("width must be a power of two");
      if (height != MathUtil.getNextPowerOfTwo(height)) throw new ArgumentError("height must be a power of two");
    }

    override public function dispose():void {
      base.removeEventListener(Event.TEXTURE_READY, onTextureReady);
      super.dispose();
    }

    override public function createBase():TextureBase {
      return Skylark.context.createTexture(int(nativeWidth), int(nativeHeight), format, optimizedForRenderTexture, 0);
    }

    // A bitmap smaller than the texture is copied into a transparent buffer of the texture's size
    // first. Every mip level is drawn from that full-size source into one canvas, level by level,
    // until both sides reach zero.
    override public function uploadBitmapData(data:BitmapData):void {
      var buffer:BitmapData = null;
      if (data.width != int(nativeWidth) || data.height != int(nativeHeight)) {
        buffer = new BitmapData(int(nativeWidth), int(nativeHeight), true, 0);
        buffer.copyPixels(data, data.rect, sOrigin);
        data = buffer;
      }

      potBase.uploadFromBitmapData(data, 0);

      if (mipMapping && data.width > 1 && data.height > 1) {
        var currentWidth:int = data.width >> 1;
        var currentHeight:int = data.height >> 1;
        var level:int = 1;
        var canvas:BitmapData = new BitmapData(currentWidth, currentHeight, true, 0);
        sMatrix.setTo(0.5, 0.0, 0.0, 0.5, 0.0, 0.0);

        while (currentWidth >= 1 || currentHeight >= 1) {
          sRectangle.setTo(0, 0, currentWidth, currentHeight);
          canvas.fillRect(sRectangle, 0);
          canvas.draw(data, sMatrix, null, null, null, true);
          potBase.uploadFromBitmapData(canvas, level++);
          sMatrix.scale(0.5, 0.5);
          currentWidth = currentWidth >> 1;
          currentHeight = currentHeight >> 1;
        }

        canvas.dispose();
      }

      if (buffer) buffer.dispose();
      setDataUploaded();
    }

    // Asynchronous when async is a function, called with the texture once the data is on the GPU,
    // or exactly true.
    override public function uploadZudData(data:ByteArray, offset:int = 0, async:* = null):void {
      var isAsync:Boolean = async is Function || async === true;
      if (async is Function) {
        _textureReadyCallback = async as Function;
        base.addEventListener(Event.TEXTURE_READY, onTextureReady);
      }
      potBase.uploadCompressedTextureFromByteArray(data, offset, isAsync);
      setDataUploaded();
    }

    private function onTextureReady(event:Event):void {
      base.removeEventListener(Event.TEXTURE_READY, onTextureReady);
      execute(_textureReadyCallback, this);
      _textureReadyCallback = null;
    }

    override public function get isPotTexture():Boolean { return true; }

    private function get potBase():lumio.display3D.textures.Texture {
      return base as lumio.display3D.textures.Texture;
    }
  }
}
