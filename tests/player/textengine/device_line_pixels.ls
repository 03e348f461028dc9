// Lines in a device face (Liberation Serif) drawn into bitmaps over noise, each compared only with
// drawings of the same run (the glyphs' own pixels are the rasteriser's): a line leaves ink, and
// drawn again it paints the same pixels, at fractional placements, scales, sizes, turned by quarters,
// translucent and under colour transforms; a turned line paints the upright line's pixels turned.
// That a line's glyph-run fill paints the pixels of its glyphs drawn into a device bitmap is compared
// pixel for pixel over the drawing data (DeviceTextGlyphRunTest).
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
    // The pixel corner turned lines are compared about.
    private static const kTurnX:int = 210;
    private static const kTurnY:int = 130;

    public function device_line_pixels() {
      var undrawn:String = hashOf(drawn(null, new Matrix()));
      // name, text, size, colour, alpha, x, y, scale, clockwise quarter turns, whether the matrix is
      // turned by Matrix.rotate (which leaves a remainder of the cosine where it should be 0)
      var rows:Array = [
        ["16 px at a third of a pixel", kText, 16, 0x000000, 1, 4.33, 20.33, 1, 0, false],
        ["translucent", kText, 24, 0x2040C0, 0.4, 3, 30, 1, 0, false],
        ["scaled by 0.7", kText, 20, 0x000000, 1, 3.1, 18.6, 0.7, 0, false],
        ["scaled by 100", "Wj", 2, 0x000000, 1, 3.3, 200.7, 100, 0, false],
        // Turned lines keep their pens off half pixels (at whole pixels and at quarters), where a
        // pen's rounding cannot turn with it.
        ["turned a quarter clockwise", "Wavy fjords", 16, 0x000000, 1, 200.3, 10.7, 1, 1, false],
        ["upside down and scaled by 0.8", kText, 20, 0x000000, 1, 400.2, 240.3, 0.8, 2, false],
        ["turned a quarter back", "Wavy fjords", 16, 0x000000, 1, 300.7, 200.2, 1.5, 3, false],
        ["turned a quarter by Matrix.rotate", "Wavy fjords", 16, 0x000000, 1, 100.3, 20.7, 1.25, 1, true]
      ];
      for each (var row:Array in rows) {
        var line:TextLine = lineOf(row[1], row[2], row[3], row[4]);
        var matrix:Matrix = turnedMatrix(row[7], row[8], row[5], row[6], row[9]);
        var first:String = hashOf(drawn(line, matrix));
        var again:String = hashOf(drawn(line, matrix));
        var result:String = row[0] + ": " + (first != undrawn ? "inked" : "blank") + ", " +
                            (again == first ? "drawn again alike" : "drawn again otherwise");
        if (row[8] != 0) result += ", " + againstUprightTurned(line, row[7], row[8], row[5], row[6], matrix);
        trace(result);
      }
      // Under colour transforms: with offsets and with multipliers only.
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

    // A matrix scaling by scale, turned clockwise by quarters, then moved to (x, y).
    private static function turnedMatrix(scale:Number, quarters:int, x:Number, y:Number, byRotate:Boolean):Matrix {
      if (byRotate) {
        var rotated:Matrix = new Matrix();
        rotated.scale(scale, scale);
        rotated.rotate(quarters * Math.PI / 2);
        rotated.translate(x, y);
        return rotated;
      }
      var cos:int = [1, 0, -1, 0][quarters], sin:int = [0, 1, 0, -1][quarters];
      return new Matrix(cos * scale, sin * scale, -sin * scale, cos * scale, x, y);
    }

    // A turned line's glyph images are the upright line's turned pixel for pixel: the line drawn on
    // white under the turned matrix against the line drawn upright on white and its pixels turned
    // about (kTurnX, kTurnY), its origin placed where that turn takes it onto (x, y).
    private static function againstUprightTurned(line:TextLine, scale:Number, quarters:int, x:Number, y:Number,
                                                 matrix:Matrix):String {
      var cos:int = [1, 0, -1, 0][quarters], sin:int = [0, 1, 0, -1][quarters];
      // The turn back of (x, y) about the centre.
      var ux:Number = kTurnX + cos * (x - kTurnX) + sin * (y - kTurnY);
      var uy:Number = kTurnY - sin * (x - kTurnX) + cos * (y - kTurnY);
      var upright:BitmapData = new BitmapData(420, 260, false, 0xFFFFFF);
      upright.draw(line, new Matrix(scale, 0, 0, scale, ux, uy));
      var turned:BitmapData = new BitmapData(420, 260, false, 0xFFFFFF);
      turned.draw(line, matrix);
      var expected:BitmapData = new BitmapData(420, 260, false, 0xFFFFFF);
      var lost:int = 0, inked:int = 0;
      for (var py:int = 0; py < 260; ++py) {
        for (var px:int = 0; px < 420; ++px) {
          var p:uint = upright.getPixel(px, py);
          if (p == 0xFFFFFF) continue;
          ++inked;
          // A pixel's centre turns about the centre onto the centre of the pixel it lands on.
          var cx:Number = px + 0.5 - kTurnX, cy:Number = py + 0.5 - kTurnY;
          var tx:int = Math.floor(kTurnX + cos * cx - sin * cy), ty:int = Math.floor(kTurnY + sin * cx + cos * cy);
          if (tx < 0 || ty < 0 || tx >= 420 || ty >= 260) ++lost;
          else expected.setPixel(tx, ty, p);
        }
      }
      var differing:int = 0;
      for (var qy:int = 0; qy < 260; ++qy) {
        for (var qx:int = 0; qx < 420; ++qx) {
          if (expected.getPixel(qx, qy) != turned.getPixel(qx, qy)) ++differing;
        }
      }
      if (inked < 20 || lost > 0) return "the upright line does not fit (" + inked + " inked, " + lost + " lost)";
      return differing == 0 ? "the upright line's pixels turned" : differing + " pixels off the upright line's turned";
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
