// Upright lines in a device face (Liberation Serif) drawn into bitmaps over noise: each picture's
// FNV-1a hash of its pixels' words. A line shows only the parts of its glyph bitmap that hold ink; the
// hashes are those of the whole bitmap shown, so any pixel the cut leaves out, or a transparent
// pixel it lets through changed, shows as a changed hash. Rows cover fractional placements, scales,
// sizes, translucent text and lines drawn again from their kept bitmap.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.ColorTransform;
  import lumio.geom.Matrix;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.utils.ByteArray;

  public class device_line_pixels extends MovieClip {
    private static const kText:String = "Wavy fjords, quick brown fox; gypsy jQ \u00C5\u00E7 1/4";

    public function device_line_pixels() {
      // name, size, colour, alpha, x, y, scale
      var rows:Array = [
        ["16 px at whole pixels", 16, 0x000000, 1, 4, 20, 1],
        ["16 px at a third of a pixel", 16, 0x000000, 1, 4.33, 20.33, 1],
        ["16 px at half a pixel", 16, 0x102030, 1, 4.5, 20.5, 1],
        ["6 px", 6, 0x000000, 1, 2, 8, 1],
        ["60 px", 60, 0xC02040, 1, 1, 60, 1],
        ["translucent", 24, 0x2040C0, 0.4, 3, 30, 1],
        ["scaled by 1.5", 16, 0x000000, 1, 2.25, 24.75, 1.5],
        ["scaled by 0.7", 20, 0x000000, 1, 3.1, 18.6, 0.7]
      ];
      for each (var row:Array in rows) {
        var format:ElementFormat = new ElementFormat(new FontDescription("Liberation Serif", "normal", "normal", "device"),
                                                     row[1], row[2], row[3]);
        var line:TextLine = new TextBlock(new TextElement(kText, format)).createTextLine(null, 1000);
        var matrix:Matrix = new Matrix(row[6], 0, 0, row[6], row[4], row[5]);
        var first:String = hashOf(drawn(line, matrix));
        // The second drawing shows the bitmap the line kept.
        var again:String = hashOf(drawn(line, matrix));
        trace(row[0] + ": " + first + (again == first ? "" : " then " + again));
      }
      // Under a colour transform with offsets the whole bitmap is shown (its transparent pixels
      // take colour); with multipliers only, the inked parts.
      var tinted:TextLine = new TextBlock(new TextElement(kText, new ElementFormat(
          new FontDescription("Liberation Serif", "normal", "normal", "device"), 16))).createTextLine(null, 1000);
      var holder:Sprite = new Sprite();
      holder.addChild(tinted);
      tinted.x = 4;
      tinted.y = 20;
      trace("offsets: " + hashOf(drawn(holder, new Matrix(), new ColorTransform(1, 1, 1, 1, 40, 0, 0, 60))));
      trace("multipliers: " + hashOf(drawn(holder, new Matrix(), new ColorTransform(0.5, 1, 1, 0.8))));
    }

    private static function drawn(source:*, matrix:Matrix, transform:ColorTransform = null):BitmapData {
      var bitmap:BitmapData = new BitmapData(420, 90, false, 0);
      bitmap.noise(7, 0, 255, 7, false);
      bitmap.draw(source, matrix, transform);
      return bitmap;
    }

    private static function hashOf(bitmap:BitmapData):String {
      var bytes:ByteArray = bitmap.getPixels(bitmap.rect);
      bytes.position = 0;
      var hash:uint = 2166136261;
      // Word by word; the prime 2^24 + 403 multiplies in two steps that stay exact.
      while (bytes.bytesAvailable > 0) {
        hash ^= bytes.readUnsignedInt();
        hash = uint((hash << 24) + hash * 403);
      }
      return hash.toString(16);
    }
  }
}
