// ZUD data through the texture factory, from zudpack's files (fixtures/make_fixtures.sh): the header
// of each (both layouts, the formats, a cube map, the level count), the texture made from it and its
// upload, embedded ZUD assets with their restore action, an asynchronous upload whose callback gets
// the texture on a later frame, and headers changed byte by byte: the level count of the newer
// layout's byte 5, format bytes, data too short or not ZUD at all. The files come in as the
// binary assets of zud.json, one class each.
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.Event;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;
  import skylark.textures.TextureOptions;
  import skylark.textures.ZudData;

  import testsupport.attempt;

  public class zud extends Sprite {
    private var _stage3D:Stage3D;
    private var _frame:int;

    public function zud() {
      _stage3D = stage.stage3Ds[0];
      new Skylark(null, new Painter(_stage3D));
      _stage3D.addEventListener(Event.CONTEXT3D_CREATE, onContext);
      addEventListener(Event.ENTER_FRAME, function (event:Event):void { ++_frame; });
      _stage3D.requestContext3D("auto", "standard");
    }

    private function onContext(event:Event):void {
      // The asset classes are defined once the movie's symbols are, after this class.
      var files:Array = [["levels", LevelsZud], ["alpha, first layout", AlphaFirstLayoutZud], ["cube", CubeZud],
                         ["image", ImageZud], ["foreign format", ForeignFormatZud]];
      for each (var file:Array in files) {
        var name:String = file[0];
        var bytes:ByteArray = new file[1]();
        attempt(name + " header", function ():* { return header(bytes); });
        attempt(name + " texture", function ():* { return describe(Texture.fromZudData(bytes)); });
      }
      attempt("levels without mipmaps asked", function ():* {
        return describe(Texture.fromZudData(new LevelsZud(), 2, false, null, true));
      });
      attempt("embedded levels asset", function ():* { return describe(Texture.fromEmbeddedAsset(LevelsZud)); });
      showAsynchronousUpload();
      showChangedHeaders();
    }

    private static function header(bytes:ByteArray):String {
      var data:ZudData = new ZudData(bytes);
      return data.format + " " + data.width + "x" + data.height + " levels " + data.numTextures +
             (data.isCubeMap ? " cube" : "") + " position " + bytes.position + " same bytes " + (data.data == bytes);
    }

    private static function describe(texture:Texture):String {
      return texture.format + " " + texture.nativeWidth + "x" + texture.nativeHeight + " px " + texture.width +
             "x" + texture.height + " pt" + (texture.mipMapping ? " mipmapped" : "") +
             (texture.premultipliedAlpha ? " pma" : "") + (texture.root.isPotTexture ? " pot" : "") +
             (texture.root.onRestore != null ? " restores" : "");
    }

    // The callback, given through the options' onReady, hears of the upload after the call returned.
    private function showAsynchronousUpload():void {
      var options:TextureOptions = new TextureOptions();
      var texture:Texture;
      options.onReady = function (ready:Texture):void {
        trace("asynchronous upload ready: the same texture", ready == texture, "on a later frame", _frame > 0);
      };
      texture = Texture.fromData(new ImageZud(), options);
      trace("asynchronous upload started", describe(texture));
    }

    // [label, byte offset, value] changes of the levels file (newer layout).
    private static const CHANGES:Array = [
      ["byte 5 = 0x07 (first level only)", 5, 0x07],
      ["byte 5 = 0x0A (5 levels)", 5, 0x0a],
      ["byte 5 = 0x04 (2 levels)", 5, 0x04],
      ["format byte 0x82", 12, 0x82],
      ["format byte 0x8D", 12, 0x8d],
      ["format byte 0x00", 12, 0x00],
      ["format byte 0x06", 12, 0x06],
      ["format byte 0x0E", 12, 0x0e],
      ["log2 width 11", 13, 11],
      ["byte 6 = 254 (older layout)", 6, 254],
    ];

    private static function showChangedHeaders():void {
      for each (var change:Array in CHANGES) {
        var bytes:ByteArray = new LevelsZud();
        bytes[change[1]] = change[2];
        attempt(change[0], function ():* { return header(bytes); });
      }
      var first:ByteArray = new AlphaFirstLayoutZud();
      first[5] = 0x07;
      attempt("older layout, byte 5 = 0x07 (not read)", function ():* { return header(first); });
      for each (var length:int in [0, 2, 3, 6, 12, 15]) {
        var cut:ByteArray = new ByteArray();
        // A count of 0 would copy everything.
        if (length > 0) cut.writeBytes(new LevelsZud(), 0, length);
        attempt("the first " + length + " bytes: is ZUD " + ZudData.isZudData(cut), function ():* { return header(cut); });
      }
      var other:ByteArray = new ByteArray();
      other.writeUTFBytes("ZIP file");
      attempt("not ZUD", function ():* { return Texture.fromZudData(other); });
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class LevelsZud extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class AlphaFirstLayoutZud extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class CubeZud extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ImageZud extends ByteArray {}
}

package {
  import lumio.utils.ByteArray;

  public class ForeignFormatZud extends ByteArray {}
}
