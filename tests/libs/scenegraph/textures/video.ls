// Video textures on the headless host's synthetic camera: before the first picture the size is 0,
// the callback hears the first picture once (with the texture), the size in points follows the
// video texture's picture over the scale at every read, and after the context is made again the
// restore action attaches the camera anew without calling back. A net stream that is its own client
// gets a client that ignores metadata; one with another client keeps it.
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.Event;
  import lumio.media.Camera;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;

  import testsupport.attempt;

  public class video extends Sprite {
    private var _stage3D:Stage3D;
    private var _contexts:int;
    private var _frame:int;
    private var _texture:Texture;
    private var _callbacks:int;
    private var _sizeShownAfterRestore:Boolean;

    public function video() {
      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(null, new Painter(_stage3D));
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      addEventListener(Event.ENTER_FRAME, onFrame);
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      ++_contexts;
      if (_contexts > 1) {
        trace("context", _contexts, "callbacks so far", _callbacks);
        return;
      }
      var camera:Camera = Camera.getCamera();
      camera.setMode(194, 144, 30);
      _texture = Texture.fromCamera(camera, 2, function (texture:Texture):void {
        ++_callbacks;
        trace("first picture: the same texture", texture == _texture, "size", size(texture));
      });
      trace("before a picture", size(_texture), "restores", _texture.root.onRestore != null);
      showNetStreamClients();
    }

    private static function size(texture:Texture):String {
      return texture.width + "x" + texture.height + " pt " + texture.nativeWidth + "x" + texture.nativeHeight + " px";
    }

    private function onFrame(event:Event):void {
      ++_frame;
      if (_texture == null || _callbacks == 0) return;
      if (_contexts == 1 && _frame > 6) {
        trace("frame", _frame, "size", size(_texture), "callbacks", _callbacks);
        _stage3D.context3D.dispose();
      } else if (_contexts == 2 && !_sizeShownAfterRestore && _texture.nativeWidth > 0) {
        _sizeShownAfterRestore = true;
        trace("after the restore: size", size(_texture), "callbacks", _callbacks);
      }
    }

    // Streams stand in as plain objects: the attachment itself refuses them.
    private static function showNetStreamClients():void {
      var ownClient:Object = {};
      ownClient.client = ownClient;
      attempt("a stream that is its own client", function ():* { return Texture.fromNetStream(ownClient); });
      trace("its client replaced", ownClient.client != ownClient, "ignores metadata",
            ownClient.client.onMetaData is Function);
      var other:Object = {};
      var stream:Object = {client: other};
      attempt("a stream with another client", function ():* { return Texture.fromNetStream(stream); });
      trace("its client kept", stream.client == other);
    }
  }
}
