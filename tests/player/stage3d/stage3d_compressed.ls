// Compressed texture uploads from ZUD containers (written by tools/zudpack: zud_all_sets.zud
// "3 4 4 1", zud_pvrtc_only.zud "3 4 4 1 absent=0:1 absent=2:1 absent=3:1", zud_cube.zud
// "3 2 2 1 cube", zud_alpha.zud "5 4 4 1"): the checks of the container's header, the refusals of
// containers that do not fit the texture, uploads of a device encoding or of pixels decoded in
// software, and the asynchronous form reporting on a later frame step.
package {
  import lumio.display.MovieClip;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.display3D.Context3DTextureFormat;
  import lumio.display3D.textures.CubeTexture;
  import lumio.display3D.textures.Texture;
  import lumio.display3D.textures.TextureBase;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  public class stage3d_compressed extends MovieClip {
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

    // The first `count` bytes of a container after `offset` bytes of zeros.
    private static function cut(source:ByteArray, offset:int, count:int):ByteArray {
      var b:ByteArray = bytes(offset);
      b.position = offset;
      b.writeBytes(source, 0, count);
      return b;
    }

    // The outcomes of asynchronous uploads come at a later frame step, which one depending on how long
    // the worker takes: they are traced, in name order, once both are in.
    private var outcomes:Array = [];

    private function note(outcome:String):void {
      outcomes.push(outcome);
      if (outcomes.length == 2) trace("later, sorted:", outcomes.sort().join("; "), "(after frame 0: " + (frame > 0) + ")");
    }

    private function watch(name:String, texture:TextureBase):void {
      texture.addEventListener("textureReady", function(e:Event):void { note(name + " " + e.type); });
      texture.addEventListener("error", function(e:ErrorEvent):void { note(name + " error " + e.errorID); });
    }

    public function stage3d_compressed() {
      addEventListener(Event.ENTER_FRAME, function(e:Event):void { frame++; });
      stage3D = stage.stage3Ds[0];
      stage3D.addEventListener("context3DCreate", created);
      stage3D.requestContext3D();
    }

    private function created(e:Event):void {
      var context:Context3D = stage3D.context3D;
      var allSets:ByteArray = new ZudAllSets();
      var square:Texture = context.createTexture(16, 16, Context3DTextureFormat.COMPRESSED, false);
      attempt("null data", function():void { square.uploadCompressedTextureFromByteArray(null, 0); });
      attempt("shorter than a header", function():void { square.uploadCompressedTextureFromByteArray(bytes(5), 0); });
      attempt("offset past the end", function():void { square.uploadCompressedTextureFromByteArray(allSets, 600); });
      attempt("no signature", function():void { square.uploadCompressedTextureFromByteArray(bytes(64), 0); });
      attempt("length past the end", function():void {
        square.uploadCompressedTextureFromByteArray(cut(allSets, 0, 100), 0);
      });
      attempt("all sets", function():void { square.uploadCompressedTextureFromByteArray(allSets, 0); });
      attempt("all sets again", function():void { square.uploadCompressedTextureFromByteArray(allSets, 0); });
      attempt("at an offset", function():void {
        var shifted:Texture = context.createTexture(16, 16, Context3DTextureFormat.COMPRESSED, false);
        shifted.uploadCompressedTextureFromByteArray(cut(allSets, 3, allSets.length), 3);
      });
      var large:Texture = context.createTexture(32, 32, Context3DTextureFormat.COMPRESSED, false);
      attempt("another size", function():void { large.uploadCompressedTextureFromByteArray(allSets, 0); });
      attempt("blocks into bgra", function():void {
        context.createTexture(16, 16, Context3DTextureFormat.BGRA, false).uploadCompressedTextureFromByteArray(allSets, 0);
      });
      attempt("pvrtc only, decoded", function():void {
        context.createTexture(16, 16, Context3DTextureFormat.COMPRESSED, false)
            .uploadCompressedTextureFromByteArray(new ZudPvrtcOnly(), 0);
      });
      attempt("alpha", function():void {
        context.createTexture(16, 16, Context3DTextureFormat.COMPRESSED_ALPHA, false)
            .uploadCompressedTextureFromByteArray(new ZudAlpha(), 0);
      });
      var cube:CubeTexture = context.createCubeTexture(4, Context3DTextureFormat.COMPRESSED, false);
      attempt("cube", function():void { cube.uploadCompressedTextureFromByteArray(new ZudCube(), 0); });
      attempt("cube from a flat container", function():void { cube.uploadCompressedTextureFromByteArray(allSets, 0); });
      // The asynchronous form returns at once and reports on the next frame step.
      var later:Texture = context.createTexture(16, 16, Context3DTextureFormat.COMPRESSED, false);
      watch("later", later);
      watch("large", large);
      attempt("async", function():void { later.uploadCompressedTextureFromByteArray(allSets, 0, true); });
      attempt("async another size", function():void { large.uploadCompressedTextureFromByteArray(allSets, 0, true); });
      attempt("async no signature", function():void { later.uploadCompressedTextureFromByteArray(bytes(64), 0, true); });
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class ZudAllSets extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ZudPvrtcOnly extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ZudCube extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ZudAlpha extends ByteArray {}
}
