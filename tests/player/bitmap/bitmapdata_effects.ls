// BitmapData's compositing and effect natives from scripts: their argument checks, the clipping of
// source rectangles at destination points (an overlapping copy within one bitmap included), and the
// pixels they leave.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.geom.ColorTransform;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  public class bitmapdata_effects extends MovieClip {
    public function bitmapdata_effects() {
      checkCopyPixels();
      checkChannels();
      checkThreshold();
      checkSearches();
      checkNoise();
      checkCompareAndHitTest();
    }

    private static function hex(value:uint):String {
      var text:String = value.toString(16).toUpperCase();
      while (text.length < 8) text = "0" + text;
      return text;
    }

    private static function row(bitmap:BitmapData, y:int):String {
      var list:Array = [];
      for (var x:int = 0; x < bitmap.width; x++) list.push(hex(bitmap.getPixel32(x, y)));
      return list.join(" ");
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        trace(label + ": " + operation());
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }

    // A 4 x 1 opaque bitmap with pixels 1, 2, 3, 4 in blue.
    private static function counting():BitmapData {
      var bitmap:BitmapData = new BitmapData(4, 1, false, 0);
      for (var x:int = 0; x < 4; x++) bitmap.setPixel(x, 0, x + 1);
      return bitmap;
    }

    private function checkCopyPixels():void {
      var source:BitmapData = new BitmapData(2, 2, true, 0x80FF0000);
      var dest:BitmapData = new BitmapData(3, 2, true, 0xFF0000FF);
      dest.copyPixels(source, new Rectangle(-1, 0, 2, 1), new Point(1, 1));
      trace("copy clipped: " + row(dest, 0) + " / " + row(dest, 1));
      dest.copyPixels(source, source.rect, new Point(1, 0), null, null, true);
      trace("copy merged: " + row(dest, 0));
      var mask:BitmapData = new BitmapData(1, 1, true, 0x40000000);
      var masked:BitmapData = new BitmapData(2, 1, true, 0);
      masked.copyPixels(new BitmapData(2, 1, false, 0xFF00FF00), new Rectangle(0, 0, 2, 1), new Point(0, 0), mask,
                        new Point(0, 0));
      trace("copy through alpha bitmap: " + row(masked, 0));
      var self:BitmapData = counting();
      self.copyPixels(self, new Rectangle(0, 0, 3, 1), new Point(1, 0));
      trace("overlapping copy right: " + row(self, 0));
      self = counting();
      self.copyPixels(self, new Rectangle(1, 0, 3, 1), new Point(0, 0));
      trace("overlapping copy left: " + row(self, 0));
      var disposed:BitmapData = new BitmapData(1, 1);
      disposed.dispose();
      attempt("copy null source", function ():String { dest.copyPixels(null, dest.rect, new Point()); return "ok"; });
      attempt("copy null rect", function ():String { dest.copyPixels(source, null, new Point()); return "ok"; });
      attempt("copy null point", function ():String { dest.copyPixels(source, dest.rect, null); return "ok"; });
      attempt("copy disposed", function ():String { dest.copyPixels(disposed, dest.rect, new Point()); return "ok"; });
      attempt("copy huge point", function ():String {
        dest.copyPixels(source, source.rect, new Point(Infinity, -1e300));
        return row(dest, 0);
      });
    }

    private function checkChannels():void {
      var source:BitmapData = new BitmapData(2, 1, false, 0x00FF8040);
      var dest:BitmapData = new BitmapData(2, 1, false, 0);
      dest.copyChannel(source, source.rect, new Point(0, 0), 1, 4);
      trace("copyChannel red to blue: " + row(dest, 0));
      var merged:BitmapData = new BitmapData(1, 1, false, 0x00102030);
      merged.merge(new BitmapData(1, 1, false, 0x00FFFFFF), merged.rect, new Point(), 128, 256, 0, 0);
      trace("merge: " + row(merged, 0));
      merged.merge(new BitmapData(1, 1, false, 0x00FFFFFF), merged.rect, new Point(), 512, 0, 0, 0);
      trace("merge unclamped: " + row(merged, 0));
      var mapped:BitmapData = new BitmapData(1, 1, false, 0x00010203);
      var reds:Array = [];
      for (var i:int = 0; i < 4; i++) reds.push(0xFF000000 + i * 0x110000);
      mapped.paletteMap(mapped, mapped.rect, new Point(), reds, null, [0, 0, 0, 0x77]);
      trace("paletteMap: " + row(mapped, 0));
      var tinted:BitmapData = new BitmapData(2, 1, true, 0xFF808080);
      tinted.colorTransform(new Rectangle(1, 0, 5, 5), new ColorTransform(0.5, 1, 2, 0.5, 10, 0, 0, 0));
      trace("colorTransform: " + row(tinted, 0));
      attempt("colorTransform null", function ():String { tinted.colorTransform(tinted.rect, null); return "ok"; });
    }

    private function checkThreshold():void {
      var source:BitmapData = counting();
      var dest:BitmapData = new BitmapData(4, 1, true, 0);
      var matched:uint = dest.threshold(source, source.rect, new Point(), ">", 0xFF000002, 0x80FFFFFF, 0xFFFFFFFF, true);
      trace("threshold > 2: " + matched + " " + row(dest, 0));
      attempt("threshold bad operation", function ():String {
        return String(dest.threshold(source, source.rect, new Point(), "=<", 0));
      });
      attempt("threshold null operation", function ():String {
        return String(dest.threshold(source, source.rect, new Point(), null, 0));
      });
      attempt("pixelDissolve negative", function ():String {
        return String(dest.pixelDissolve(source, source.rect, new Point(), 0, -1));
      });
    }

    private function checkSearches():void {
      var bitmap:BitmapData = new BitmapData(5, 4, false, 0x00FFFFFF);
      bitmap.fillRect(new Rectangle(1, 1, 2, 2), 0x00FF0000);
      trace("color bounds red: " + bitmap.getColorBoundsRect(0x00FFFFFF, 0x00FF0000));
      trace("color bounds not white: " + bitmap.getColorBoundsRect(0x00FFFFFF, 0x00FFFFFF, false));
      trace("color bounds none: " + bitmap.getColorBoundsRect(0x00FFFFFF, 0x00123456));
      bitmap.floodFill(0, 0, 0x0000FF00);
      trace("floodFill: " + row(bitmap, 0) + " / " + row(bitmap, 1));
      bitmap.floodFill(-1, 99, 0);
      trace("floodFill outside: " + hex(bitmap.getPixel32(0, 0)));
    }

    private function checkNoise():void {
      var first:BitmapData = new BitmapData(8, 8, false, 0);
      var second:BitmapData = new BitmapData(8, 8, false, 0);
      first.noise(42, 10, 5, 7, true);
      second.noise(42, 10, 5, 7, true);
      trace("noise with high below low: " + hex(first.getPixel32(3, 3)) + " same " + (first.compare(second) == 0));
      first.perlinNoise(4, 4, 2, 7, true, true, 7, false, [new Point(1, 2), "not a point"]);
      second.perlinNoise(4, 4, 2, 7, true, true, 7, false, [new Point(1, 2)]);
      trace("perlinNoise same: " + (first.compare(second) == 0));
    }

    private function checkCompareAndHitTest():void {
      var a:BitmapData = new BitmapData(2, 1, true, 0xFF102030);
      trace("compare widths: " + a.compare(new BitmapData(3, 1)) + " heights: " + a.compare(new BitmapData(2, 2)) +
            " equal: " + a.compare(a.clone()));
      var b:BitmapData = a.clone();
      b.setPixel32(1, 0, 0xFF112233);
      var difference:BitmapData = a.compare(b) as BitmapData;
      trace("compare difference: " + row(difference, 0));
      var shape:BitmapData = new BitmapData(3, 3, true, 0);
      shape.setPixel32(1, 1, 0xFF000000);
      trace("hitTest point: " + shape.hitTest(new Point(10, 10), 1, new Point(11, 11)) + " " +
            shape.hitTest(new Point(10, 10), 1, new Point(10, 10)));
      trace("hitTest rectangle: " + shape.hitTest(new Point(0, 0), 1, new Rectangle(1, 1, 1, 1)) + " " +
            shape.hitTest(new Point(0, 0), 1, new Rectangle(2, 2, 1, 1)));
      var dot:BitmapData = new BitmapData(1, 1, true, 0xFF000000);
      trace("hitTest bitmaps: " + shape.hitTest(new Point(0, 0), 1, dot, new Point(1, 1)) + " " +
            shape.hitTest(new Point(0, 0), 1, new Bitmap(dot), new Point(2, 1)));
      attempt("hitTest other object", function ():String { return String(shape.hitTest(new Point(), 1, "x")); });
      attempt("hitTest null second point", function ():String { return String(shape.hitTest(new Point(), 1, dot)); });
      attempt("hitTest far point", function ():String { return String(shape.hitTest(new Point(2147483646, 0), 1, dot)); });
    }
  }
}
