// Lines in a device face (Liberation Serif) drawn into bitmaps over noise, each compared only with
// drawings of the same run (the glyphs' own pixels are the rasteriser's): a line leaves ink, and
// drawn again from the bitmap it kept it paints the same pixels, at fractional placements, scales,
// sizes, turned by quarters, translucent and under colour transforms. That the inked parts paint the pixels of
// the whole bitmap is compared pixel for pixel over the drawing data (DeviceTextPartsTest).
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
      var undrawn:String = hashOf(drawn(null, new Matrix()));
      // name, text, size, colour, alpha, x, y, scale, clockwise quarter turns
      var rows:Array = [
        ["16 px at a third of a pixel", kText, 16, 0x000000, 1, 4.33, 20.33, 1, 0],
        ["translucent", kText, 24, 0x2040C0, 0.4, 3, 30, 1, 0],
        ["scaled by 0.7", kText, 20, 0x000000, 1, 3.1, 18.6, 0.7, 0],
        ["scaled by 100", "Wj", 2, 0x000000, 1, 3.3, 200.7, 100, 0],
        ["turned a quarter clockwise", "Wavy fjords", 16, 0x000000, 1, 200.4, 10.6, 1, 1],
        ["upside down and scaled by 0.8", kText, 20, 0x000000, 1, 400.2, 240.3, 0.8, 2],
        ["turned a quarter back", "Wavy fjords", 16, 0x000000, 1, 300.6, 200.2, 1.5, 3]
      ];
      for each (var row:Array in rows) {
        var line:TextLine = lineOf(row[1], row[2], row[3], row[4]);
        var cos:int = [1, 0, -1, 0][row[8]], sin:int = [0, 1, 0, -1][row[8]];
        var matrix:Matrix = new Matrix(cos * row[7], sin * row[7], -sin * row[7], cos * row[7], row[5], row[6]);
        var first:String = hashOf(drawn(line, matrix));
        // The second drawing shows the bitmap the line kept.
        var again:String = hashOf(drawn(line, matrix));
        trace(row[0] + ": " + (first != undrawn ? "inked" : "blank") + ", " +
              (again == first ? "drawn again alike" : "drawn again otherwise"));
      }
      // Under a colour transform with offsets the whole bitmap is shown, with multipliers only
      // its inked parts.
      var holder:Sprite = new Sprite();
      var tinted:TextLine = lineOf(kText, 16, 0x000000, 1);
      holder.addChild(tinted);
      tinted.x = 4;
      tinted.y = 20;
      var transforms:Array = [["offsets", new ColorTransform(1, 1, 1, 1, 40, 0, 0, 60)],
                              ["multipliers", new ColorTransform(0.5, 1, 1, 0.8)]];
      for each (var t:Array in transforms) {
        var once:String = hashOf(drawn(holder, new Matrix(), t[1]));
        var twice:String = hashOf(drawn(holder, new Matrix(), t[1]));
        trace(t[0] + ": " + (once != undrawn ? "inked" : "blank") + ", " +
              (twice == once ? "drawn again alike" : "drawn again otherwise"));
      }
    }

    private static function lineOf(text:String, size:Number, colour:uint, alpha:Number):TextLine {
      var format:ElementFormat = new ElementFormat(new FontDescription("Liberation Serif", "normal", "normal", "device"),
                                                   size, colour, alpha);
      return new TextBlock(new TextElement(text, format)).createTextLine(null, 1000);
    }

    // Noise, with the source drawn over it when there is one.
    private static function drawn(source:*, matrix:Matrix, transform:ColorTransform = null):BitmapData {
      var bitmap:BitmapData = new BitmapData(420, 260, false, 0);
      bitmap.noise(7, 0, 255, 7, false);
      if (source != null) bitmap.draw(source, matrix, transform);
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
