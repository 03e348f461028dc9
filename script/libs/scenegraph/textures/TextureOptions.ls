// The settings a texture is made with: scale, mipmaps, format, premultiplied alpha, whether it is a
// render target, whether it must have power-of-two sides, and the callback of an asynchronous upload.
package skylark.textures {
  import skylark.core.Skylark;

  public class TextureOptions {
    private var _scale:Number;
    private var _format:String;
    private var _mipMapping:Boolean;
    private var _optimizeForRenderToTexture:Boolean = false;
    private var _premultipliedAlpha:Boolean;
    private var _forcePotTexture:Boolean;
    private var _onReady:Function = null;

    // The arguments are kept as given; only the scale setter checks its value.
    public function TextureOptions(scale:Number = 1.0, mipMapping:Boolean = false, format:String = "bgra",
                                   premultipliedAlpha:Boolean = true, forcePotTexture:Boolean = false) {
      _scale = scale;
      _format = format;
      _mipMapping = mipMapping;
      _premultipliedAlpha = premultipliedAlpha;
      _forcePotTexture = forcePotTexture;
    }

    public function clone():TextureOptions {
      var clone:TextureOptions = new TextureOptions(_scale, _mipMapping, _format);
      clone._optimizeForRenderToTexture = _optimizeForRenderToTexture;
      clone._premultipliedAlpha = _premultipliedAlpha;
      clone._forcePotTexture = _forcePotTexture;
      clone._onReady = _onReady;
      return clone;
    }

    public function get scale():Number { return _scale; }
    // Zero, a negative value or NaN stands for the content scale factor.
    public function set scale(value:Number):void { _scale = value > 0 ? value : Skylark.contentScaleFactor; }

    public function get format():String { return _format; }
    public function set format(value:String):void { _format = value; }

    public function get mipMapping():Boolean { return _mipMapping; }
    public function set mipMapping(value:Boolean):void { _mipMapping = value; }

    public function get optimizeForRenderToTexture():Boolean { return _optimizeForRenderToTexture; }
    public function set optimizeForRenderToTexture(value:Boolean):void { _optimizeForRenderToTexture = value; }

    public function get forcePotTexture():Boolean { return _forcePotTexture; }
    public function set forcePotTexture(value:Boolean):void { _forcePotTexture = value; }

    // Called with the texture when an asynchronous upload of compressed data has finished.
    public function get onReady():Function { return _onReady; }
    public function set onReady(value:Function):void { _onReady = value; }

    public function get premultipliedAlpha():Boolean { return _premultipliedAlpha; }
    public function set premultipliedAlpha(value:Boolean):void { _premultipliedAlpha = value; }
  }
}
