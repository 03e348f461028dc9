// Asynchronous texture uploads on a GPU view: each call checks its arguments at once, and each upload
// that starts reports on a later frame step on its texture: "textureReady", or ErrorEvent 2015 for a
// BitmapData without pixels and 3677 for a texture disposed before the report. The synchronous
// BitmapData forms check their arguments the same way. totalGPUMemory follows what the textures,
// buffers and programs book.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.Context3DTextureFormat;
  import lumio.display3D.textures.RectangleTexture;
  import lumio.display3D.textures.Texture;
  import lumio.display3D.textures.TextureBase;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  public class stage3d_uploads extends MovieClip {
    private var frame:int = 0;
    private var stage3D:Stage3D;

    private static function attempt(label:String, call:Function):void {
      try {
        call();
        trace(label + ": done");
      } catch (e:Error) {
        trace(label + ": " + e.toString());
      }
    }

    private static function bytes(count:int):ByteArray {
      var b:ByteArray = new ByteArray();
      b.length = count;
      return b;
    }

    private function watch(name:String, texture:TextureBase):void {
      texture.addEventListener("textureReady", function(e:Event):void {
        trace("frame", frame, name, e.type, e.bubbles, e.cancelable, e.target == texture);
      });
      texture.addEventListener("error", function(e:ErrorEvent):void { trace("frame", frame, name, "error", e.errorID, e.text); });
    }

    public function stage3d_uploads() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      stage3D = stage.stage3Ds[0];
      stage3D.addEventListener("context3DCreate", created);
      stage3D.requestContext3D();
    }

    private function created(e:Event):void {
      var context:Context3D = stage3D.context3D;
      context.configureBackBuffer(32, 32, 0, false);
      trace("memory at the start", context.totalGPUMemory);
      var bytesTexture:Texture = context.createTexture(8, 4, Context3DTextureFormat.BGRA, false);
      watch("bytes", bytesTexture);
      attempt("mip level 1 before the source", function():void { bytesTexture.uploadFromByteArrayAsync(null, 0, 1); });
      attempt("null data", function():void { bytesTexture.uploadFromByteArrayAsync(null, 0); });
      attempt("too few bytes", function():void { bytesTexture.uploadFromByteArrayAsync(bytes(8 * 4 * 4), 1); });
      attempt("offset at the end", function():void { bytesTexture.uploadFromByteArrayAsync(bytes(128), 128); });
      attempt("bytes", function():void { bytesTexture.uploadFromByteArrayAsync(bytes(8 * 4 * 4 + 3), 3); });

      var bitmapTexture:Texture = context.createTexture(4, 4, Context3DTextureFormat.BGRA, false);
      watch("bitmap", bitmapTexture);
      attempt("null source", function():void { bitmapTexture.uploadFromBitmapDataAsync(null); });
      attempt("bitmap", function():void { bitmapTexture.uploadFromBitmapDataAsync(new BitmapData(4, 4, true, 0x80ff0000)); });

      var emptyTexture:Texture = context.createTexture(4, 4, Context3DTextureFormat.BGRA, false);
      watch("disposed bitmap", emptyTexture);
      var gone:BitmapData = new BitmapData(4, 4);
      gone.dispose();
      attempt("disposed bitmap", function():void { emptyTexture.uploadFromBitmapDataAsync(gone); });

      var rectangle:RectangleTexture = context.createRectangleTexture(3, 5, Context3DTextureFormat.BGRA, false);
      watch("rectangle", rectangle);
      attempt("rectangle too few bytes", function():void { rectangle.uploadFromByteArrayAsync(bytes(59), 0); });
      attempt("rectangle", function():void { rectangle.uploadFromByteArrayAsync(bytes(60), 0); });

      var dropped:Texture = context.createTexture(4, 4, Context3DTextureFormat.BGRA, false);
      watch("dropped", dropped);
      attempt("dropped", function():void { dropped.uploadFromByteArrayAsync(bytes(64), 0); });
      trace("memory of five textures", context.totalGPUMemory);
      dropped.dispose();
      trace("memory after a dispose", context.totalGPUMemory);
      attempt("after dispose", function():void { dropped.uploadFromByteArrayAsync(bytes(64), 0); });
      // The synchronous BitmapData forms check the same way, at once.
      var plain:Texture = context.createTexture(4, 4, Context3DTextureFormat.BGRA, false);
      // Held until their memory is read: a resource nobody refers to gives its memory back when it is
      // collected.
      var resources:Array = [context.createVertexBuffer(10, 3), context.createIndexBuffer(6), context.createProgram()];
      trace("memory with buffers and a program", context.totalGPUMemory);
      if (resources.length != 3) trace("resources lost");
      attempt("sync null source", function():void { plain.uploadFromBitmapData(null); });
      attempt("sync disposed bitmap", function():void { plain.uploadFromBitmapData(gone); });
      attempt("sync mip level 3", function():void { plain.uploadFromBitmapData(new BitmapData(4, 4), 3); });
      attempt("sync bitmap", function():void { plain.uploadFromBitmapData(new BitmapData(4, 4)); });
      attempt("sync rectangle bitmap", function():void { rectangle.uploadFromBitmapData(new BitmapData(3, 5)); });
      // A refused synchronous upload waits for a running worker first: the reports all come on the
      // next frame step, however slow the workers were.
      for each (var waited:TextureBase in [bytesTexture, bitmapTexture, rectangle]) {
        attempt("wait", function():void { Object(waited).uploadFromByteArray(bytes(1), 0); });
      }
      trace("frame", frame, "uploads started");
    }
  }
}
