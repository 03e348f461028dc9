// A texture that owns one Stage3D texture object with its format, size in pixels, scale and flags.
// While it has a restore action it listens for the framework's "context3DCreate": each new context
// gives it a new Stage3D object of the same kind, which the action refills (transparent black when
// the action uploads nothing). It can also be cleared to one colour through the painter.
package skylark.textures {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display3D.textures.TextureBase;
  import lumio.media.Camera;
  import lumio.system.Capabilities;
  import lumio.utils.ByteArray;
  import lumio.utils.getQualifiedClassName;

  import skylark.core.Skylark;
  import skylark.errors.AbstractClassError;
  import skylark.errors.AbstractMethodError;
  import skylark.errors.NotSupportedError;
  import skylark.events.Event;
  import skylark.rendering.Painter;
  import skylark.utils.Color;
  import skylark.utils.execute;

  public class ConcreteTexture extends Texture {
    private var _base:TextureBase;
    private var _format:String;
    private var _width:int;
    private var _height:int;
    private var _mipMapping:Boolean;
    private var _premultipliedAlpha:Boolean;
    private var _optimizedForRenderTexture:Boolean;
    private var _scale:Number;
    private var _onRestore:Function;
    // Some content was uploaded or cleared since the Stage3D object was (re)made.
    private var _dataUploaded:Boolean;

    // A scale of zero or less counts as 1.
    public function ConcreteTexture(base:TextureBase, format:String, width:int, height:int, mipMapping:Boolean,
                                    premultipliedAlpha:Boolean, optimizedForRenderTexture:Boolean = false,
                                    scale:Number = 1) {
      super();
      if (Capabilities.isDebugger && getQualifiedClassName(this) == "skylark.textures::ConcreteTexture") {
        throw new AbstractClassError();
      }
      _base = base;
      _format = format;
      _width = width;
      _height = height;
      _mipMapping = mipMapping;
      _premultipliedAlpha = premultipliedAlpha;
      _optimizedForRenderTexture = optimizedForRenderTexture;
      _scale = scale <= 0 ? 1.0 : scale;
    }

    override public function dispose():void {
      if (_base) _base.dispose();
      onRestore = null;
      super.dispose();
    }

    public function uploadBitmap(bitmap:Bitmap):void {
      uploadBitmapData(bitmap.bitmapData);
    }

    public function uploadBitmapData(data:BitmapData):void {
      throw new NotSupportedError();
    }

    public function uploadZudData(data:ByteArray, offset:int = 0, async:* = null):void {
      throw new NotSupportedError();
    }

    // The stream stands untyped: a net stream's script class is not in this runtime yet.
    public function attachNetStream(netStream:Object, onComplete:Function = null):void {
      attachVideo("NetStream", netStream, onComplete);
    }

    public function attachCamera(camera:Camera, onComplete:Function = null):void {
      attachVideo("Camera", camera, onComplete);
    }

    internal function attachVideo(type:String, attachment:Object, onComplete:Function = null):void {
      throw new NotSupportedError();
    }

    // A new Stage3D object on the new context, refilled by the restore action.
    private function onContextCreated(event:Event):void {
      _dataUploaded = false;
      _base = createBase();
      execute(_onRestore, this);
      if (!_dataUploaded) clear();
    }

    // A new Stage3D texture of this kind, size, format and render-target flag on the current context.
    public function createBase():TextureBase {
      throw new AbstractMethodError();
    }

    // Fills the whole texture with one colour, multiplied by alpha when the texture holds
    // premultiplied alpha. A painter that fails to clear leaves the texture counted as filled.
    public function clear(color:uint = 0x0, alpha:Number = 0.0):void {
      if (_premultipliedAlpha && alpha < 1.0) {
        color = Color.rgb(int(Color.getRed(color) * alpha), int(Color.getGreen(color) * alpha),
                          int(Color.getBlue(color) * alpha));
      }

      var painter:Painter = Skylark.painter;
      painter.pushState();
      painter.state.renderTarget = this;

      try {
        painter.clear(color, alpha);
      } catch (e:Error) {
      }

      painter.popState();
      setDataUploaded();
    }

    protected function setDataUploaded():void {
      _dataUploaded = true;
    }

    public function get optimizedForRenderTexture():Boolean { return _optimizedForRenderTexture; }
    public function get isPotTexture():Boolean { return false; }

    // Setting it (re)registers the texture for the framework's "context3DCreate" exactly once;
    // null unregisters it.
    public function get onRestore():Function { return _onRestore; }
    public function set onRestore(value:Function):void {
      var target:Skylark = Skylark.current;
      if (target) target.removeEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
      if (value == null) {
        _onRestore = null;
        return;
      }
      _onRestore = value;
      if (target) target.addEventListener(Event.CONTEXT3D_CREATE, onContextCreated);
    }

    override public function get base():TextureBase { return _base; }
    override public function get root():ConcreteTexture { return this; }
    override public function get format():String { return _format; }
    override public function get width():Number { return _width / _scale; }
    override public function get height():Number { return _height / _scale; }
    override public function get nativeWidth():Number { return _width; }
    override public function get nativeHeight():Number { return _height; }
    override public function get scale():Number { return _scale; }
    override public function get mipMapping():Boolean { return _mipMapping; }
    override public function get premultipliedAlpha():Boolean { return _premultipliedAlpha; }
  }
}
