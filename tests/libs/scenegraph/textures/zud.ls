// ZUD data through the texture factory, from zudpack's files (fixtures/make_fixtures.sh): the header
// of each (both layouts, the formats, a cube map, the level count), the texture made from it and its
// upload, embedded ZUD assets with their restore action, an asynchronous upload whose callback gets
// the texture on a later frame, and headers changed byte by byte: the level count of the newer
// layout's byte 5, format bytes, data too short or not ZUD at all. The levels file drawn at each
// level's size shows each level's own picture (zudpack draws a different one per level); the same
// file marked as holding its first level only draws level 0 at every size. The files come in as the
// binary assets of zud.json, one class each.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  import skylark.core.Skylark;
  import skylark.rendering.Painter;
  import skylark.textures.Texture;
  import skylark.textures.TextureOptions;
  import skylark.textures.ZudData;

  import skylarksupport.TexturedQuad;

  import testsupport.attempt;
  import testsupport.hex;

  public class zud extends Sprite {
    private var _stage3D:Stage3D;
    private var _frame:int;

    public function zud() {
      _stage3D = stage.stage3Ds[0];
      Skylark.withPainter(null, new Painter(_stage3D));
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
      showLevelsDrawn();
    }

    // Each level's size from 16 x 8 down to 1 x 1, one under the other at the left of the 32 x 32
    // back buffer; the top-left pixel of each.
    private function showLevelsDrawn():void {
      var context:Context3D = _stage3D.context3D;
      context.configureBackBuffer(32, 32, 0, false);
      var firstOnly:ByteArray = new LevelsZud();
      firstOnly[5] = 0x07;
      var rows:Array = [["all levels", Texture.fromZudData(new LevelsZud())],
                        ["first level only", Texture.fromZudData(firstOnly)]];
      for (var row:int = 0; row < rows.length; ++row) {
        context.clear(0, 0, 0, 1);
        var texture:Texture = rows[row][1];
        var y:int = 0;
        for (var level:int = 0; level < 5; ++level) {
          new TexturedQuad(texture, 0, 0, 32, 32, new Rectangle(0, y, 16 >> level, Math.max(1, 8 >> level))).draw();
          y += Math.max(1, 8 >> level) + 1;
        }
        var pixels:BitmapData = new BitmapData(32, 32, false, 0);
        context.drawToBitmapData(pixels);
        var samples:Array = [];
        y = 0;
        for (level = 0; level < 5; ++level) {
          samples.push(hex(pixels.getPixel32(0, y)));
          y += Math.max(1, 8 >> level) + 1;
        }
        trace(rows[row][0], "mipmapped", texture.mipMapping, "top-left pixel of each level drawn", samples.join(" "));
      }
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
      attempt("an asynchronous upload without a callback", function ():* {
        texture.root.uploadZudData(new ImageZud(), 0, true);
        return describe(texture);
      });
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
