// The image that meshes sample: either a concrete texture that owns one Stage3D texture or a
// sub-texture showing a region of another texture. Renderers see only the members below. The class
// also holds the factory through which textures are made from bitmaps, embedded assets, ZUD data,
// video sources, a plain colour or nothing: it picks a power-of-two or a rectangle texture, sizes it
// in pixels from a size in points and a scale, and gives it the action that refills it after the
// Stage3D context was lost and made again.
package skylark.textures {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display3D.Context3D;
  import lumio.display3D.textures.RectangleTexture;
  import lumio.display3D.textures.TextureBase;
  import lumio.display3D.textures.VideoTexture;
  import lumio.geom.Matrix;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.system.Capabilities;
  import lumio.utils.ByteArray;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.errors.AbstractClassError;
  import skylark.errors.MissingContextError;
  import skylark.errors.NotSupportedError;
  import skylark.rendering.VertexData;
  import skylark.utils.MathUtil;
  import skylark.utils.MatrixUtil;
  import skylark.utils.SystemUtil;

  public class Texture {
    private static var sDefaultOptions:TextureOptions = new TextureOptions();
    // Scratch objects of every texture: no result keeps a reference to them.
    private static var sRectangle:Rectangle = new Rectangle();
    private static var sMatrix:Matrix = new Matrix();
    private static var sPoint:Point = new Point();

    public function Texture() {
      if (Capabilities.isDebugger && getQualifiedClassName(this) == "skylark.textures::Texture") {
        throw new AbstractClassError();
      }
    }

    public function dispose():void {
    }

    // The four corners at the texture's size in points, placed inside its frame; with bounds, the
    // whole frame is stretched onto that rectangle.
    public function setupVertexPositions(vertexData:VertexData, vertexID:int = 0, attrName:String = "position",
                                         bounds:Rectangle = null):void {
      var frame:Rectangle = this.frame;
      var width:Number = this.width;
      var height:Number = this.height;
      if (frame) sRectangle.setTo(-frame.x, -frame.y, width, height);
      else sRectangle.setTo(0, 0, width, height);

      vertexData.setQuadPoints(vertexID, attrName, sRectangle.left, sRectangle.top, sRectangle.right,
                               sRectangle.bottom);

      if (bounds) {
        var scaleX:Number = bounds.width / frameWidth;
        var scaleY:Number = bounds.height / frameHeight;
        if (scaleX != 1.0 || scaleY != 1.0 || bounds.x != 0 || bounds.y != 0) {
          sMatrix.identity();
          sMatrix.scale(scaleX, scaleY);
          sMatrix.translate(bounds.x, bounds.y);
          vertexData.transformPoints(attrName, sMatrix, vertexID, 4);
        }
      }
    }

    public function setupTextureCoordinates(vertexData:VertexData, vertexID:int = 0,
                                            attrName:String = "texCoords"):void {
      setTexCoords(vertexData, vertexID, attrName, 0.0, 0.0);
      setTexCoords(vertexData, vertexID + 1, attrName, 1.0, 0.0);
      setTexCoords(vertexData, vertexID + 2, attrName, 0.0, 1.0);
      setTexCoords(vertexData, vertexID + 3, attrName, 1.0, 1.0);
    }

    // This texture's (u, v) in the root texture's coordinates.
    public function localToGlobal(u:Number, v:Number, out:Point = null):Point {
      if (out == null) out = new Point();
      if (this == root) out.setTo(u, v);
      else MatrixUtil.transformCoords(transformationMatrixToRoot, u, v, out);
      return out;
    }

    // The root texture's (u, v) in this texture's coordinates.
    public function globalToLocal(u:Number, v:Number, out:Point = null):Point {
      if (out == null) out = new Point();
      if (this == root) {
        out.setTo(u, v);
      } else {
        sMatrix.identity();
        sMatrix.copyFrom(transformationMatrixToRoot);
        sMatrix.invert();
        MatrixUtil.transformCoords(sMatrix, u, v, out);
      }
      return out;
    }

    // A vertex always stores coordinates of the root texture.
    public function setTexCoords(vertexData:VertexData, vertexID:int, attrName:String, u:Number, v:Number):void {
      localToGlobal(u, v, sPoint);
      vertexData.setPoint(vertexID, attrName, sPoint.x, sPoint.y);
    }

    public function getTexCoords(vertexData:VertexData, vertexID:int, attrName:String = "texCoords",
                                 out:Point = null):Point {
      if (out == null) out = new Point();
      vertexData.getPoint(vertexID, attrName, out);
      return globalToLocal(out.x, out.y, out);
    }

    // Where the texture lies inside a larger virtual image, in points; null without one.
    public function get frame():Rectangle { return null; }
    public function get frameWidth():Number { return frame ? frame.width : width; }
    public function get frameHeight():Number { return frame ? frame.height : height; }
    public function get width():Number { return 0; }
    public function get height():Number { return 0; }
    public function get nativeWidth():Number { return 0; }
    public function get nativeHeight():Number { return 0; }
    // Pixels per point.
    public function get scale():Number { return 1.0; }
    public function get base():TextureBase { return null; }
    public function get root():ConcreteTexture { return null; }
    public function get format():String { return "bgra"; }
    public function get mipMapping():Boolean { return false; }
    public function get premultipliedAlpha():Boolean { return false; }
    // This texture's (u, v) to its parent's, and to the root's.
    public function get transformationMatrix():Matrix { return null; }
    public function get transformationMatrixToRoot():Matrix { return null; }

    // A bitmap, bitmap data, embedded asset class or ZUD bytes, made with the given options.
    public static function fromData(data:Object, options:TextureOptions = null):Texture {
      if (data is Bitmap) data = (data as Bitmap).bitmapData;
      if (options == null) options = sDefaultOptions;

      if (data is Class) {
        return fromEmbeddedAsset(data as Class, options.mipMapping, options.optimizeForRenderToTexture,
                                 options.scale, options.format, options.forcePotTexture);
      } else if (data is BitmapData) {
        return fromBitmapData(data as BitmapData, options.mipMapping, options.optimizeForRenderToTexture,
                              options.scale, options.format, options.forcePotTexture);
      } else if (data is ByteArray) {
        return fromZudData(data as ByteArray, options.scale, options.mipMapping, options.onReady);
      }
      throw new ArgumentError("Unsupported 'data' type: " + getQualifiedClassName(data));
    }

    // Wraps a Stage3D texture made elsewhere; its contents stay the caller's, so nothing refills it.
    public static function fromTextureBase(base:TextureBase, width:int, height:int,
                                           options:TextureOptions = null):ConcreteTexture {
      if (options == null) options = sDefaultOptions;
      if (base is lumio.display3D.textures.Texture) {
        return new ConcretePotTexture(base as lumio.display3D.textures.Texture, options.format, width, height,
                                      options.mipMapping, options.premultipliedAlpha,
                                      options.optimizeForRenderToTexture, options.scale);
      } else if (base is RectangleTexture) {
        return new ConcreteRectangleTexture(base as RectangleTexture, options.format, width, height,
                                            options.premultipliedAlpha, options.optimizeForRenderToTexture,
                                            options.scale);
      } else if (base is VideoTexture) {
        return new ConcreteVideoTexture(base as VideoTexture, options.scale);
      }
      throw new ArgumentError("Unsupported 'base' type: " + getQualifiedClassName(base));
    }

    // An instance of the class, a bitmap or ZUD bytes, is made again at every restore.
    public static function fromEmbeddedAsset(assetClass:Class, mipMapping:Boolean = false,
                                             optimizeForRenderToTexture:Boolean = false, scale:Number = 1,
                                             format:String = "bgra", forcePotTexture:Boolean = false):Texture {
      var texture:Texture;
      var asset:Object = new assetClass();

      if (asset is Bitmap) {
        texture = fromBitmap(asset as Bitmap, mipMapping, optimizeForRenderToTexture, scale, format,
                             forcePotTexture);
        texture.root.onRestore = function ():void {
          texture.root.uploadBitmap(new assetClass() as Bitmap);
        };
      } else if (asset is ByteArray) {
        texture = fromZudData(asset as ByteArray, scale, mipMapping, null);
        texture.root.onRestore = function ():void {
          texture.root.uploadZudData(new assetClass() as ByteArray, 0);
        };
      } else {
        throw new ArgumentError("Invalid asset type: " + getQualifiedClassName(asset));
      }
      return texture;
    }

    public static function fromBitmap(bitmap:Bitmap, generateMipMaps:Boolean = false,
                                      optimizeForRenderToTexture:Boolean = false, scale:Number = 1,
                                      format:String = "bgra", forcePotTexture:Boolean = false):Texture {
      return fromBitmapData(bitmap.bitmapData, generateMipMaps, optimizeForRenderToTexture, scale, format,
                            forcePotTexture);
    }

    // Bitmap textures always hold premultiplied alpha; the restore uploads the same bitmap data.
    public static function fromBitmapData(data:BitmapData, generateMipMaps:Boolean = false,
                                          optimizeForRenderToTexture:Boolean = false, scale:Number = 1,
                                          format:String = "bgra", forcePotTexture:Boolean = false):Texture {
      var texture:Texture = Texture.empty(data.width / scale, data.height / scale, true, generateMipMaps,
                                          optimizeForRenderToTexture, scale, format, forcePotTexture);
      texture.root.uploadBitmapData(data);
      texture.root.onRestore = function ():void {
        texture.root.uploadBitmapData(data);
      };
      return texture;
    }

    // A power-of-two texture of the size and format the header gives; never wrapped in a sub-texture.
    public static function fromZudData(data:ByteArray, scale:Number = 1, useMipMaps:Boolean = true,
                                       async:Function = null, premultipliedAlpha:Boolean = false):Texture {
      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();

      var zudData:ZudData = new ZudData(data);
      var nativeTexture:lumio.display3D.textures.Texture = context.createTexture(
          zudData.width, zudData.height, zudData.format, false, 0);
      var concreteTexture:ConcreteTexture = new ConcretePotTexture(nativeTexture, zudData.format, zudData.width,
          zudData.height, useMipMaps && zudData.numTextures > 1, premultipliedAlpha, false, scale);

      concreteTexture.uploadZudData(data, 0, async);
      concreteTexture.onRestore = function ():void {
        concreteTexture.uploadZudData(data, 0);
      };
      return concreteTexture;
    }

    // The stream stands untyped: a net stream's script class is not in this runtime yet. A stream that
    // is its own client gets a client that ignores its metadata, as the stream would otherwise fail
    // on it.
    public static function fromNetStream(stream:Object, scale:Number = 1, onComplete:Function = null):Texture {
      if (stream["client"] == stream && !("onMetaData" in stream)) {
        stream["client"] = { onMetaData: function (metaData:Object):void {} };
      }
      return fromVideoAttachment("NetStream", stream, scale, onComplete);
    }

    public static function fromCamera(camera:Camera, scale:Number = 1, onComplete:Function = null):Texture {
      return fromVideoAttachment("Camera", camera, scale, onComplete);
    }

    // onComplete runs once, when the first frame is ready.
    private static function fromVideoAttachment(type:String, attachment:Object, scale:Number,
                                                onComplete:Function):Texture {
      if (!SystemUtil.supportsVideoTexture) {
        throw new NotSupportedError("Video Textures are not supported on this platform");
      }
      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();

      var texture:ConcreteTexture = new ConcreteVideoTexture(context.createVideoTexture(), scale);
      texture.attachVideo(type, attachment, onComplete);
      texture.onRestore = function ():void {
        texture.root.attachVideo(type, attachment);
      };
      return texture;
    }

    // Restored to the same colour after a context loss.
    public static function fromColor(width:Number, height:Number, color:uint = 0xffffff, alpha:Number = 1.0,
                                     optimizeForRenderToTexture:Boolean = false, scale:Number = -1,
                                     format:String = "bgra", forcePotTexture:Boolean = false):Texture {
      var texture:Texture = Texture.empty(width, height, true, false, optimizeForRenderToTexture, scale, format,
                                          forcePotTexture);
      texture.root.clear(color, alpha);
      texture.root.onRestore = function ():void {
        texture.root.clear(color, alpha);
      };
      return texture;
    }

    // A texture of the size in points, transparent black, and again so after a context loss. A
    // power-of-two texture larger than asked for is shown through a sub-texture that owns it.
    public static function empty(width:Number, height:Number, premultipliedAlpha:Boolean = true,
                                 mipMapping:Boolean = false, optimizeForRenderToTexture:Boolean = false,
                                 scale:Number = -1, format:String = "bgra",
                                 forcePotTexture:Boolean = false):Texture {
      if (scale <= 0) scale = Skylark.contentScaleFactor;

      var context:Context3D = Skylark.context;
      if (context == null) throw new MissingContextError();

      var origWidth:Number = width * scale;
      var origHeight:Number = height * scale;
      var useRectTexture:Boolean = !forcePotTexture && !mipMapping &&
                                   Skylark.current.profile != "baselineConstrained" &&
                                   format.indexOf("compressed") == -1;
      var actualWidth:int;
      var actualHeight:int;
      var concreteTexture:ConcreteTexture;

      if (useRectTexture) {
        // A size just above a whole number by rounding error keeps that number.
        actualWidth = Math.ceil(origWidth - 0.000000001);
        actualHeight = Math.ceil(origHeight - 0.000000001);
        concreteTexture = new ConcreteRectangleTexture(
            context.createRectangleTexture(actualWidth, actualHeight, format, optimizeForRenderToTexture),
            format, actualWidth, actualHeight, premultipliedAlpha, optimizeForRenderToTexture, scale);
      } else {
        actualWidth = MathUtil.getNextPowerOfTwo(origWidth);
        actualHeight = MathUtil.getNextPowerOfTwo(origHeight);
        concreteTexture = new ConcretePotTexture(
            context.createTexture(actualWidth, actualHeight, format, optimizeForRenderToTexture, 0),
            format, actualWidth, actualHeight, mipMapping, premultipliedAlpha, optimizeForRenderToTexture, scale);
      }

      concreteTexture.onRestore = concreteTexture.clear;

      if (actualWidth - origWidth < 0.001 && actualHeight - origHeight < 0.001) return concreteTexture;
      return new SubTexture(concreteTexture, new Rectangle(0, 0, width, height), true);
    }

    // A region of another texture, which stays the caller's.
    public static function fromTexture(texture:Texture, region:Rectangle = null, frame:Rectangle = null,
                                       rotated:Boolean = false, scaleModifier:Number = 1.0):Texture {
      return new SubTexture(texture, region, false, frame, rotated, scaleModifier);
    }

    // The largest side the profile allows.
    public static function get maxSize():int {
      var target:Skylark = Skylark.current;
      var profile:String = target ? target.profile : "baseline";
      return profile == "baseline" || profile == "baselineConstrained" ? 2048 : 4096;
    }
  }
}
