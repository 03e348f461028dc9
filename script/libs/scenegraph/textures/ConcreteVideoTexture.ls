// A concrete texture showing the frames of a camera or a net stream. Its size follows the video
// texture's current picture at every read.
package skylark.textures {
  import lumio.display3D.textures.TextureBase;
  import lumio.display3D.textures.VideoTexture;
  import lumio.events.Event;

  import skylark.core.Skylark;
  import skylark.utils.execute;

  internal class ConcreteVideoTexture extends ConcreteTexture {
    private var _textureReadyCallback:Function;

    public function ConcreteVideoTexture(base:VideoTexture, scale:Number = 1) {
      super(base, "bgra", base.videoWidth, base.videoHeight, false, false, false, scale);
    }

    override public function dispose():void {
      base.removeEventListener(Event.TEXTURE_READY, onTextureReady);
      super.dispose();
    }

    override public function createBase():TextureBase {
      return Skylark.context.createVideoTexture();
    }

    // Attaches through "attachNetStream" or "attachCamera"; the callback hears the first frame only.
    override internal function attachVideo(type:String, attachment:Object, onComplete:Function = null):void {
      _textureReadyCallback = onComplete;
      base["attach" + type](attachment);
      base.addEventListener(Event.TEXTURE_READY, onTextureReady);
      setDataUploaded();
    }

    private function onTextureReady(event:Event):void {
      base.removeEventListener(Event.TEXTURE_READY, onTextureReady);
      execute(_textureReadyCallback, this);
      _textureReadyCallback = null;
    }

    override public function get nativeWidth():Number { return videoBase.videoWidth; }
    override public function get nativeHeight():Number { return videoBase.videoHeight; }
    override public function get width():Number { return nativeWidth / scale; }
    override public function get height():Number { return nativeHeight / scale; }

    private function get videoBase():VideoTexture {
      return base as VideoTexture;
    }
  }
}
