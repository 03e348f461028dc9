// Composed lines drawn into bitmaps: an embedded CFF font (FreeSans at 20 pixels) and a device font
// (Liberation Serif at 24 pixels), each upright, turned a quarter and in another colour with alpha,
// and a device family without an italic face asked for italics (slanted from its regular face),
// upright and turned both ways, and a vertical device line drawn twice as wide as high; the coloured
// ones and a turned device line also on the stage. Each bitmap is printed as rows of RGB hex for the
// wrapper, which compares it with the same text drawn by hb-view from the same font file (slanted as
// the device slants it). Groups set in a rotation of their own (a nested run) are drawn alone in
// their lines, the oracle placing the text at the group's first glyph.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.geom.Matrix;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class text_line_pixels extends MovieClip {
    private static const kText:String = "Typewriter AV";

    public function text_line_pixels() {
      var cff:FontDescription = new FontDescription("Free CFF", "normal", "normal", "embeddedCFF");
      var device:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");
      var slanted:FontDescription = new FontDescription("DejaVu Math TeX Gyre", "normal", "italic", "device");
      // name, font, size, colour, alpha, rotation, its clockwise degrees
      var cases:Array = [
        ["embedded", cff, 20, 0x000000, 1, TextRotation.ROTATE_0, 0],
        ["embedded-coloured", cff, 20, 0x2060C0, 0.5, TextRotation.ROTATE_0, 0],
        ["embedded-rotated", cff, 20, 0x000000, 1, TextRotation.ROTATE_90, 90],
        ["device", device, 24, 0x000000, 1, TextRotation.ROTATE_0, 0],
        ["device-coloured", device, 24, 0xC02040, 0.5, TextRotation.ROTATE_0, 0],
        ["device-rotated", device, 24, 0x000000, 1, TextRotation.ROTATE_270, 270],
        ["slanted", slanted, 22, 0x000000, 1, TextRotation.ROTATE_0, 0],
        ["slanted-rotated", slanted, 22, 0x000000, 1, TextRotation.ROTATE_90, 90],
        ["slanted-upside-down", slanted, 22, 0x204080, 1, TextRotation.ROTATE_180, 180],
        // A vertical line drawn twice as wide as high: its glyphs' heights lie along the stage's x,
        // so they draw at twice the size (one glyph, as the advances along y keep the size).
        ["device-rotated-stretched", device, 24, 0x000000, 1, TextRotation.ROTATE_90, 90, "W", 2]
      ];
      for each (var c:Array in cases) show(c[0], oracleOf(c), lineOf(c), stretchOf(c));
      // name, font, size, the line's rotation, the group's, the text's clockwise degrees on the stage
      var nested:Array = [
        ["embedded-nested-upright", cff, 20, TextRotation.ROTATE_90, TextRotation.ROTATE_270, 0],
        ["embedded-nested-turned", cff, 20, TextRotation.ROTATE_0, TextRotation.ROTATE_90, 90],
        ["device-nested-upright", device, 24, TextRotation.ROTATE_270, TextRotation.ROTATE_90, 0],
        ["device-nested-upside-down", device, 24, TextRotation.ROTATE_0, TextRotation.ROTATE_180, 180]
      ];
      for each (var n:Array in nested) {
        var groupLine:TextLine = nestedLineOf(n);
        var pen:Array = firstPen(groupLine);
        show(n[0], nestedOracleOf(n), groupLine, 1, pen[0], pen[1]);
      }
      // Each element of a group draws in its own colour: the strongest pixel of each half.
      for each (var font:FontDescription in [cff, device]) {
        var elements:Vector.<ContentElement> = new <ContentElement>[
          new TextElement("HHH", new ElementFormat(font, 20, 0xFF0000)),
          new TextElement("HHH", new ElementFormat(font, 20, 0x0000FF))];
        var group:TextLine = new TextBlock(new GroupElement(elements)).createTextLine(null, 1000);
        trace("group in " + font.fontLookup + ": " + strongestColours(group).join(" then "));
      }
      // Some on the stage, drawn by each renderer into the frames the wrapper reads: the coloured ones
      // at the left, one above the other, the turned device line running up at the right, and left
      // of it an upright device line turned a quarter clockwise as a display object, running down.
      var turnedObject:Array = ["device-turned-object", device, 24, 0x000000, 1, TextRotation.ROTATE_0, 90];
      // case, x, y, the display object's rotation
      var onStage:Array = [[cases[1], 30, 30, 0], [cases[4], 30, 64, 0], [cases[5], 280, 178, 0],
                           [turnedObject, 205, 22, 90]];
      for each (var s:Array in onStage) {
        var shown:TextLine = lineOf(s[0]);
        shown.x = s[1];
        shown.y = s[2];
        shown.rotation = s[3];
        addChild(shown);
        var box:Object = shown.getBounds(this);
        trace(["stage", s[0][0], box.x - 2, box.y - 2, box.width + 4, box.height + 4, shown.x - box.x + 2,
               shown.y - box.y + 2, oracleOf(s[0])].join(" "));
      }
      // The upright device group of a vertical line at the bottom left, its first glyph on a whole pixel.
      var stageGroup:TextLine = nestedLineOf(nested[2]);
      var groupPen:Array = firstPen(stageGroup);
      stageGroup.x = 30 - groupPen[0];
      stageGroup.y = 160 - groupPen[1];
      addChild(stageGroup);
      var groupBox:Object = stageGroup.getBounds(this);
      trace(["stage", nested[2][0], Math.floor(groupBox.x) - 2, Math.floor(groupBox.y) - 2, Math.ceil(groupBox.width) + 5,
             Math.ceil(groupBox.height) + 5, 32 - Math.floor(groupBox.x), 162 - Math.floor(groupBox.y),
             nestedOracleOf(nested[2])].join(" "));
    }

    // The colour (the strongest channel, or grey) of the most inked pixel of each half of a line.
    private static function strongestColours(line:TextLine):Array {
      var box:Object = line.getBounds(line);
      var data:BitmapData = new BitmapData(Math.ceil(box.width), Math.ceil(box.height), false, 0xFFFFFF);
      data.draw(line, new Matrix(1, 0, 0, 1, -box.x, -box.y));
      var names:Array = [];
      for (var half:int = 0; half < 2; ++half) {
        var best:uint = 0xFFFFFF, bestInk:int = -1;
        for (var y:int = 0; y < data.height; ++y) {
          for (var x:int = half * data.width / 2; x < (half + 1) * data.width / 2; ++x) {
            var p:uint = data.getPixel(x, y);
            var ink:int = 765 - (p >> 16) - (p >> 8 & 0xFF) - (p & 0xFF);
            if (ink > bestInk) { bestInk = ink; best = p; }
          }
        }
        var r:int = best >> 16, g:int = best >> 8 & 0xFF, b:int = best & 0xFF;
        names.push(r > g && r > b ? "red" : g > r && g > b ? "green" : b > r && b > g ? "blue" : "grey");
      }
      return names;
    }

    // A line holding only a group of a nested case, in its rotation; the pen of its first glyph (the
    // group's start) from the dump, which writes pens in the line's frame.
    private static function nestedLineOf(n:Array):TextLine {
      var turnedGroup:GroupElement = new GroupElement(
          new <ContentElement>[new TextElement(kText, new ElementFormat(n[1], n[2]))], null, null, n[4]);
      var groupBlock:TextBlock = new TextBlock(turnedGroup);
      groupBlock.lineRotation = n[3];
      return groupBlock.createTextLine(null, 1000);
    }
    private static function firstPen(line:TextLine):Array {
      var pen:Array = line.dump().match(/<glyph [^>]* x='([-0-9.]+)' y='([-0-9.]+)'/).slice(1);
      return [Number(pen[0]), Number(pen[1])];
    }
    private static function nestedOracleOf(n:Array):String { return [n[2], "000000", 1, n[5], kText].join(" "); }

    // A case's text, and how much wider than high it is drawn.
    private static function textOf(c:Array):String { return c.length > 7 ? c[7] : kText; }
    private static function stretchOf(c:Array):Number { return c.length > 8 ? c[8] : 1; }

    // A line of a case; the block lets go of its paragraph and font, which the line keeps drawing with.
    private static function lineOf(c:Array):TextLine {
      var block:TextBlock = new TextBlock(new TextElement(textOf(c), new ElementFormat(c[1], c[2], c[3], c[4])));
      block.lineRotation = c[5];
      var line:TextLine = block.createTextLine(null, 1000);
      block.releaseLineCreationData();
      return line;
    }

    // How the oracle draws a case: size (a glyph's height scales as the drawing's x does in a
    // vertical line), colour, alpha, the clockwise turn and the text.
    private static function oracleOf(c:Array):String {
      return [c[2] * stretchOf(c), (0x1000000 | c[3]).toString(16).substr(1).toUpperCase(), c[4], c[6],
              textOf(c)].join(" ");
    }

    // The line on white, stretched along x, with its box's top left about two pixels in from the
    // bitmap's, moved so that its text starts on a whole pixel (the line's origin moved by (penX, penY)),
    // after a line naming it, the bitmap's size, where the text starts in it and how the oracle draws it.
    private static function show(name:String, drawing:String, line:TextLine, stretch:Number,
                                 penX:Number = 0, penY:Number = 0):void {
      var box:Object = line.getBounds(line);
      var data:BitmapData = new BitmapData(Math.ceil(box.width * stretch) + 4, Math.ceil(box.height) + 4, false,
                                           0xFFFFFF);
      var startX:Number = Math.round(2 + (penX - box.x) * stretch), startY:Number = Math.round(2 + penY - box.y);
      data.draw(line, new Matrix(stretch, 0, 0, 1, startX - penX * stretch, startY - penY));
      trace(["image", name, data.width, data.height, startX, startY, drawing].join(" "));
      for (var y:int = 0; y < data.height; ++y) {
        var row:String = "";
        for (var x:int = 0; x < data.width; ++x) row += (0x1000000 | data.getPixel(x, y)).toString(16).substr(1);
        trace(row);
      }
    }
  }
}
