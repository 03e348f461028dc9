// The texture resources of a context. TextureBase may be constructed by scripts (it then has no
// texture behind it); the four kinds come only from the context's create natives.
package lumio.display3D.textures {
  import lumio.display.BitmapData;
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;

  [native(cls="TextureBaseClass", instance="TextureBase3DObject", methods="auto", create="instance")]
  public class TextureBase extends EventDispatcher {
    public function TextureBase() {
      super();
    }

    public native function dispose():void;
  }

  [native(cls="TextureClass", instance="Texture3DObject", methods="auto", construct="native")]
  public final class Texture extends TextureBase {
    public function Texture() {
      super();
    }

    public native function uploadFromBitmapData(source:BitmapData, miplevel:uint = 0):void;
    public native function uploadFromByteArray(data:ByteArray, byteArrayOffset:uint, miplevel:uint = 0):void;
    public native function uploadCompressedTextureFromByteArray(data:ByteArray, byteArrayOffset:uint,
                                                                async:Boolean = false):void;
    public native function uploadFromBitmapDataAsync(source:BitmapData, miplevel:uint = 0):void;
    public native function uploadFromByteArrayAsync(data:ByteArray, byteArrayOffset:uint, miplevel:uint = 0):void;
  }

  [native(cls="CubeTextureClass", instance="TextureCube3DObject", methods="auto", construct="native")]
  public final class CubeTexture extends TextureBase {
    public function CubeTexture() {
      super();
    }

    public native function uploadFromBitmapData(source:BitmapData, side:uint, miplevel:uint = 0):void;
    public native function uploadFromByteArray(data:ByteArray, byteArrayOffset:uint, side:uint,
                                               miplevel:uint = 0):void;
    public native function uploadCompressedTextureFromByteArray(data:ByteArray, byteArrayOffset:uint,
                                                                async:Boolean = false):void;
  }

  [native(cls="RectangleTextureClass", instance="TextureRectangle3DObject", methods="auto", construct="native")]
  public final class RectangleTexture extends TextureBase {
    public function RectangleTexture() {
      super();
    }

    public native function uploadFromBitmapData(source:BitmapData):void;
    public native function uploadFromByteArray(data:ByteArray, byteArrayOffset:uint):void;
    public native function uploadFromBitmapDataAsync(source:BitmapData):void;
    public native function uploadFromByteArrayAsync(data:ByteArray, byteArrayOffset:uint):void;
  }

  // The frame source is a camera or a net stream; those classes are not in this block, so the
  // attach natives take any object and check its class themselves.
  [native(cls="VideoTextureClass", instance="TextureVideo3DObject", methods="auto", construct="native")]
  public final class VideoTexture extends TextureBase {
    public function VideoTexture() {
      super();
    }

    public native function attachCamera(theCamera:Object):void;
    public native function attachNetStream(netStream:Object):void;
    public native function get videoWidth():int;
    public native function get videoHeight():int;
  }
}
