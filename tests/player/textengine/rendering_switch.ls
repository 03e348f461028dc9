// The embedded glyphs of a line made by content of this version (whose compatibility record has the
// platform glyph images switch: the line's rendering switch is clear) take the images the engine's
// glyph scaler makes of the face, as a platform makes them of its fonts, on every renderer: the line
// is printed as a bitmap and shown on the stage, each compared by the wrapper with hb-view drawing
// the text from the same font file (in the cpu and gpu render modes for the stage), upright and
// turned a quarter, opaque and translucent.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.geom.Matrix;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class rendering_switch extends MovieClip {
    private static const kText:String = "Typewriter AV";

    public function rendering_switch() {
      // name, colour, alpha, rotation, its clockwise degrees, where the line is shown
      var cases:Array = [["scaled", 0x203080, 1, TextRotation.ROTATE_0, 0, 30, 40],
                         ["scaled-translucent", 0xC02040, 0.5, TextRotation.ROTATE_0, 0, 30, 90],
                         ["scaled-turned", 0x000000, 1, TextRotation.ROTATE_90, 90, 260, 40]];
      for each (var c:Array in cases) {
        image(c[0], lineOf(c), oracleOf(c));
        var line:TextLine = lineOf(c);
        line.x = c[5];
        line.y = c[6];
        addChild(line);
        var box:Object = line.getBounds(this);
        trace(["stage", c[0], box.x - 2, box.y - 2, box.width + 4, box.height + 4, line.x - box.x + 2,
               line.y - box.y + 2, oracleOf(c)].join(" "));
      }
    }

    private static function lineOf(c:Array):TextLine {
      var format:ElementFormat = new ElementFormat(new FontDescription("Free CFF", "normal", "normal", "embeddedCFF"),
                                                   20, c[1], c[2]);
      var block:TextBlock = new TextBlock(new TextElement(kText, format));
      block.lineRotation = c[3];
      return block.createTextLine(null, 1000);
    }

    private static function oracleOf(c:Array):String {
      return ["20", (0x1000000 | c[1]).toString(16).substr(1).toUpperCase(), c[2], c[4], kText].join(" ");
    }

    // The line on white, its box's top left about two pixels in from the bitmap's and its origin on
    // a whole pixel, after a line naming it, the bitmap's size, where the origin lies in it and how
    // the oracle draws it.
    private static function image(name:String, line:TextLine, drawing:String):void {
      var box:Object = line.getBounds(line);
      var data:BitmapData = new BitmapData(Math.ceil(box.width) + 4, Math.ceil(box.height) + 4, false, 0xFFFFFF);
      var x:Number = Math.round(2 - box.x), y:Number = Math.round(2 - box.y);
      data.draw(line, new Matrix(1, 0, 0, 1, x, y));
      trace(["image", name, data.width, data.height, x, y, drawing].join(" "));
      for (var row:int = 0; row < data.height; ++row) {
        var pixels:String = "";
        for (var column:int = 0; column < data.width; ++column) {
          pixels += (0x1000000 | data.getPixel(column, row)).toString(16).substr(1);
        }
        trace(pixels);
      }
    }
  }
}
