// BitmapData from scripts: construction and its refusals, the colour rule of single pixels, the byte
// and vector transfers with their clipping, byte order and short input, the histogram, fillRect,
// scroll, lock and unlock, clone and dispose; a Bitmap showing one.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.geom.Rectangle;
  import lumio.utils.ByteArray;

  public class bitmapdata_pixels extends MovieClip {
    public function bitmapdata_pixels() {
      checkConstruction();
      checkSinglePixels();
      checkByteTransfers();
      checkVectorTransfers();
      checkHistogram();
      checkChanges();
      checkDispose();
      checkBitmap();
    }

    private static function hex(value:uint):String {
      var text:String = value.toString(16).toUpperCase();
      while (text.length < 8) text = "0" + text;
      return text;
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        trace(label + ": " + operation());
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }

    private static function bytesOf(bytes:ByteArray):String {
      var list:Array = [];
      for (var i:uint = 0; i < bytes.length; i++) list.push(bytes[i].toString(16));
      return list.join(" ");
    }

    private function checkConstruction():void {
      var sizes:Array = [[0, 10], [10, 0], [-1, 5], [1, 1], [107374183, 1], [1, 107374183], [23171, 23172]];
      for each (var size:Array in sizes) {
        attempt("new " + size[0] + "x" + size[1], function ():String {
          var made:BitmapData = new BitmapData(size[0], size[1]);
          return made.width + "x" + made.height + " " + made.transparent;
        });
      }
      var white:BitmapData = new BitmapData(2, 2);
      trace("default fill: " + hex(white.getPixel32(1, 1)) + " " + white.rect);
      var opaque:BitmapData = new BitmapData(2, 2, false, 0x12345678);
      trace("opaque fill: " + hex(opaque.getPixel32(0, 0)) + " " + opaque.transparent);
    }

    private function checkSinglePixels():void {
      var bitmap:BitmapData = new BitmapData(4, 4, true, 0);
      var colours:Array = [0x80FF0000, 0xFF336699, 0x01FFFFFF, 0x00FF00FF, 0x7F102030];
      for each (var colour:uint in colours) {
        bitmap.setPixel32(1, 1, colour);
        trace("setPixel32 " + hex(colour) + " -> " + hex(bitmap.getPixel32(1, 1)) + " getPixel " +
              hex(bitmap.getPixel(1, 1)));
      }
      bitmap.setPixel32(2, 2, 0x80000000);
      bitmap.setPixel(2, 2, 0xFF8040);
      trace("setPixel keeps alpha: " + hex(bitmap.getPixel32(2, 2)));
      bitmap.setPixel(3, 3, 0xFFFFFF);
      trace("setPixel at alpha 0: " + hex(bitmap.getPixel32(3, 3)));
      bitmap.setPixel32(4, 0, 0xFFFFFFFF);
      bitmap.setPixel32(-1, 0, 0xFFFFFFFF);
      trace("outside: " + hex(bitmap.getPixel32(-1, 0)) + " " + hex(bitmap.getPixel(0, 4)));
      var opaque:BitmapData = new BitmapData(2, 2, false, 0);
      opaque.setPixel32(0, 0, 0x20ABCDEF);
      trace("opaque setPixel32: " + hex(opaque.getPixel32(0, 0)));
    }

    private function checkByteTransfers():void {
      var bitmap:BitmapData = new BitmapData(3, 2, true, 0);
      bitmap.setPixel32(0, 0, 0xFF010203);
      bitmap.setPixel32(1, 0, 0xFF040506);
      bitmap.setPixel32(2, 1, 0xFF0A0B0C);
      var rects:Array = [new Rectangle(0, 0, 2, 1), new Rectangle(-1, -1, 3, 2), new Rectangle(2, 1, 5, 5),
                         new Rectangle(5, 5, 2, 2), new Rectangle(0.4, 0.5, 1.2, 0.2)];
      for each (var rect:Rectangle in rects) {
        var bytes:ByteArray = bitmap.getPixels(rect);
        trace("getPixels " + rect + ": [" + bytesOf(bytes) + "] position " + bytes.position);
      }
      var little:ByteArray = new ByteArray();
      little.endian = "littleEndian";
      little.writeByte(0x77);
      bitmap.copyPixelsToByteArray(new Rectangle(0, 0, 2, 1), little);
      trace("little-endian copy: [" + bytesOf(little) + "] position " + little.position);
      attempt("copy with null data", function ():String { bitmap.copyPixelsToByteArray(bitmap.rect, null); return "ok"; });
      attempt("getPixels null rect", function ():String { return String(bitmap.getPixels(null)); });
      attempt("getPixels huge rect", function ():String {
        return String(bitmap.getPixels(new Rectangle(-Infinity, NaN, Infinity, 1e300)).length);
      });

      var input:ByteArray = new ByteArray();
      input.writeUnsignedInt(0xFF112233);
      input.writeUnsignedInt(0x80FF0000);
      input.writeUnsignedInt(0xFF445566);
      input.position = 0;
      var target:BitmapData = new BitmapData(2, 2, true, 0);
      attempt("setPixels short", function ():String { target.setPixels(target.rect, input); return "ok"; });
      trace("after short input: " + hex(target.getPixel32(0, 0)) + " " + hex(target.getPixel32(1, 0)) + " " +
            hex(target.getPixel32(0, 1)) + " " + hex(target.getPixel32(1, 1)) + " position " + input.position);
      var littleInput:ByteArray = new ByteArray();
      littleInput.endian = "littleEndian";
      littleInput.writeUnsignedInt(0xFFA1B2C3);
      littleInput.position = 0;
      target.setPixels(new Rectangle(1, 1, 4, 4), littleInput);
      trace("little-endian setPixels clipped: " + hex(target.getPixel32(1, 1)));
      attempt("setPixels null bytes", function ():String { target.setPixels(target.rect, null); return "ok"; });
    }

    private function checkVectorTransfers():void {
      var bitmap:BitmapData = new BitmapData(2, 2, true, 0x40FFFFFF);
      var vector:Vector.<uint> = bitmap.getVector(new Rectangle(1, 0, 5, 1));
      trace("getVector: " + vector.length + " " + hex(vector[0]) + " fixed " + vector.fixed);
      var values:Vector.<uint> = new <uint>[0xFF0000FF, 0x80808080, 0x00FFFFFF, 0xFFFFFFFF, 0x12345678];
      bitmap.setVector(bitmap.rect, values);
      trace("setVector: " + hex(bitmap.getPixel32(0, 0)) + " " + hex(bitmap.getPixel32(1, 0)) + " " +
            hex(bitmap.getPixel32(0, 1)) + " " + hex(bitmap.getPixel32(1, 1)));
      var short:Vector.<uint> = new <uint>[0xFF00FF00, 0xFF00FF00, 0xFF00FF00];
      attempt("setVector short", function ():String { bitmap.setVector(bitmap.rect, short); return "ok"; });
      trace("after short vector: " + hex(bitmap.getPixel32(0, 0)));
      attempt("setVector null", function ():String { bitmap.setVector(bitmap.rect, null); return "ok"; });
    }

    private function checkHistogram():void {
      var opaque:BitmapData = new BitmapData(10, 10, false, 0xFF0000FF);
      var counts:Vector.<Vector.<Number>> = opaque.histogram();
      trace("histogram: " + counts.length + " red[0] " + counts[0][0] + " green[0] " + counts[1][0] + " blue[255] " +
            counts[2][255] + " alpha[255] " + counts[3][255]);
      var part:Vector.<Vector.<Number>> = opaque.histogram(new Rectangle(8, 8, 10, 10));
      trace("histogram clipped: blue[255] " + part[2][255]);
    }

    private function checkChanges():void {
      var bitmap:BitmapData = new BitmapData(4, 1, true, 0);
      bitmap.fillRect(new Rectangle(1, -5, 2, 10), 0x80FF0000);
      trace("fillRect: " + hex(bitmap.getPixel32(0, 0)) + " " + hex(bitmap.getPixel32(1, 0)) + " " +
            hex(bitmap.getPixel32(3, 0)));
      attempt("fillRect null", function ():String { bitmap.fillRect(null, 0); return "ok"; });
      var row:BitmapData = new BitmapData(4, 1, false, 0);
      for (var x:int = 0; x < 4; x++) row.setPixel(x, 0, x + 1);
      row.scroll(1, 0);
      trace("scroll right: " + row.getPixel(0, 0) + row.getPixel(1, 0) + row.getPixel(2, 0) + row.getPixel(3, 0));
      row.scroll(-2147483648, 0);
      row.scroll(0, 2147483647);
      trace("scroll beyond: " + row.getPixel(0, 0) + row.getPixel(1, 0) + row.getPixel(2, 0) + row.getPixel(3, 0));
      row.lock();
      row.lock();
      row.setPixel(0, 0, 9);
      row.unlock(new Rectangle(0, 0, 1, 1));
      row.unlock();
      trace("after lock: " + row.getPixel(0, 0));
      var copy:BitmapData = row.clone();
      copy.setPixel(0, 0, 7);
      trace("clone: " + copy.getPixel(0, 0) + " " + row.getPixel(0, 0) + " " + copy.transparent);
      var tinted:BitmapData = new TintedBitmap();
      var plain:BitmapData = tinted.clone();
      trace("clone of a subclass: " + (plain is TintedBitmap) + " " + plain.width + " " + plain.getPixel(1, 1).toString(16));
    }

    private function checkDispose():void {
      var bitmap:BitmapData = new BitmapData(3, 3);
      bitmap.dispose();
      attempt("width after dispose", function ():String { return String(bitmap.width); });
      attempt("getPixel after dispose", function ():String { return String(bitmap.getPixel(0, 0)); });
      attempt("second dispose", function ():String { bitmap.dispose(); return "ok"; });
    }

    private function checkBitmap():void {
      var empty:Bitmap = new Bitmap();
      trace("new Bitmap: " + empty.bitmapData + " " + empty.width + "x" + empty.height + " " + empty.pixelSnapping +
            " " + empty.smoothing);
      var pixels:BitmapData = new BitmapData(5, 3, false, 0xFF00FF00);
      var shown:Bitmap = new Bitmap(pixels, "always", true);
      addChild(shown);
      trace("Bitmap: " + shown.width + "x" + shown.height + " " + shown.pixelSnapping + " " + shown.smoothing + " " +
            (shown.bitmapData == pixels));
      attempt("pixelSnapping bad", function ():String { shown.pixelSnapping = "sometimes"; return "ok"; });
      attempt("pixelSnapping null", function ():String { shown.pixelSnapping = null; return "ok"; });
      shown.bitmapData = new BitmapData(2, 2);
      trace("reassigned: " + shown.width + "x" + shown.height + " " + shown.pixelSnapping + " " + shown.smoothing);
      var disposed:BitmapData = new BitmapData(2, 2);
      disposed.dispose();
      shown.bitmapData = disposed;
      trace("disposed shown: " + shown.width + "x" + shown.height + " " + (shown.bitmapData == disposed));
      shown.bitmapData = pixels;
      shown.x = 2;
      shown.y = 1;
    }
  }

  // A BitmapData subclass, whose clones are plain BitmapData.
  class TintedBitmap extends BitmapData {
    public function TintedBitmap() {
      super(2, 2, false, 0x00112233);
    }
  }
}
