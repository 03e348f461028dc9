// BitmapData.encode: the argument checks in their order, the option classes with their limits, the
// PNG colour type rule, writing at the ByteArray's position, and a failed encoding that leaves the
// ByteArray as it was.
package {
  import lumio.display.BitmapData;
  import lumio.display.JPEGEncoderOptions;
  import lumio.display.JPEGXREncoderOptions;
  import lumio.display.MovieClip;
  import lumio.display.PNGEncoderOptions;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  public class bitmapdata_encode extends MovieClip {
    public function bitmapdata_encode() {
      var bitmap:BitmapData = new BitmapData(6, 4, true, 0xFF336699);
      bitmap.setPixel32(5, 3, 0x80FFFFFF);
      var inner:Rectangle = new Rectangle(0, 0, 5, 4);
      attempt("null rect", function ():String { return describe(bitmap.encode(null, new PNGEncoderOptions())); });
      attempt("null compressor", function ():String { return describe(bitmap.encode(inner, null)); });
      attempt("false compressor", function ():String { return describe(bitmap.encode(inner, false)); });
      attempt("string compressor", function ():String { return describe(bitmap.encode(inner, "png")); });
      attempt("plain object", function ():String { return describe(bitmap.encode(inner, {})); });
      attempt("zero width", function ():String {
        return describe(bitmap.encode(new Rectangle(1, 1, 0, 2), new PNGEncoderOptions()));
      });
      attempt("outside", function ():String {
        return describe(bitmap.encode(new Rectangle(7, 0, 2, 2), new PNGEncoderOptions()));
      });
      attempt("png opaque part", function ():String { return png(bitmap.encode(inner, new PNGEncoderOptions())); });
      attempt("png opaque part fast", function ():String {
        return png(bitmap.encode(inner, new PNGEncoderOptions(true)));
      });
      attempt("png with the translucent pixel", function ():String {
        return png(bitmap.encode(new Rectangle(-3, -3, 20, 20), new PNGEncoderOptions()));
      });
      var target:ByteArray = new ByteArray();
      for (var i:int = 0; i < 12; i++) target.writeByte(0x55);
      target.position = 10;
      attempt("png at position 10", function ():String {
        var same:Boolean = bitmap.encode(inner, new PNGEncoderOptions(), target) == target;
        return same + " " + target[9].toString(16) + " " + target[10].toString(16) + " " + target[11].toString(16) +
               " position is length " + (target.position == target.length);
      });
      attempt("jpeg quality 101", function ():String { return describe(bitmap.encode(inner, new JPEGEncoderOptions(101))); });
      attempt("jpeg quality 0", function ():String {
        var bytes:ByteArray = bitmap.encode(inner, new JPEGEncoderOptions(0));
        return bytes[0].toString(16) + " " + bytes[1].toString(16) + " " + (bytes.length > 100);
      });
      attempt("jpegxr colour space", function ():String {
        return describe(bitmap.encode(inner, new JPEGXREncoderOptions(20, "4:1:1")));
      });
      attempt("jpegxr null colour space", function ():String {
        return describe(bitmap.encode(inner, new JPEGXREncoderOptions(20, null)));
      });
      attempt("jpegxr quantization 101", function ():String {
        return describe(bitmap.encode(inner, new JPEGXREncoderOptions(101)));
      });
      attempt("jpegxr trimFlexBits 256", function ():String {
        return describe(bitmap.encode(inner, new JPEGXREncoderOptions(20, "auto", 256)));
      });
      attempt("jpegxr", function ():String {
        var bytes:ByteArray = bitmap.encode(inner, new JPEGXREncoderOptions(0, "4:2:0"));
        return String.fromCharCode(bytes[0], bytes[1]) + " " + (bytes.length > 40);
      });
      var opaque:BitmapData = new BitmapData(4, 4, false, 0xFF00FF00);
      var kept:ByteArray = new ByteArray();
      kept.writeUTFBytes("abc");
      kept.position = 1;
      attempt("refused encoding", function ():String {
        return describe(opaque.encode(opaque.rect, new JPEGXREncoderOptions(20, "auto", 16), kept));
      });
      trace("kept: length " + kept.length + " position " + kept.position);
    }

    private static function describe(bytes:ByteArray):String {
      return "length " + bytes.length + " position " + bytes.position;
    }

    // The PNG signature's second to fourth bytes, the size in IHDR and its colour type.
    private static function png(bytes:ByteArray):String {
      bytes.position = 16;
      var width:uint = bytes.readUnsignedInt();
      var height:uint = bytes.readUnsignedInt();
      return String.fromCharCode(bytes[1], bytes[2], bytes[3]) + " " + width + "x" + height + " colour type " + bytes[25];
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        trace(label + ": " + operation());
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }
  }
}
