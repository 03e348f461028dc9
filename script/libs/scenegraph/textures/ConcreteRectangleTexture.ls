// A concrete texture of any size: bitmaps are uploaded as they are, without padding or mip levels.
package skylark.textures {
  import lumio.display.BitmapData;
  import lumio.display3D.textures.RectangleTexture;
  import lumio.display3D.textures.TextureBase;

  import skylark.core.Skylark;

  internal class ConcreteRectangleTexture extends ConcreteTexture {
    public function ConcreteRectangleTexture(base:RectangleTexture, format:String, width:int, height:int,
                                             premultipliedAlpha:Boolean, optimizedForRenderTexture:Boolean = false,
                                             scale:Number = 1) {
      super(base, format, width, height, false, premultipliedAlpha, optimizedForRenderTexture, scale);
    }

    override public function uploadBitmapData(data:BitmapData):void {
      rectangleBase.uploadFromBitmapData(data);
      setDataUploaded();
    }

    override public function createBase():TextureBase {
      return Skylark.context.createRectangleTexture(int(nativeWidth), int(nativeHeight), format,
                                                    optimizedForRenderTexture);
    }

    private function get rectangleBase():RectangleTexture {
      return base as RectangleTexture;
    }
  }
}
