// Glyphs turned on their line (an element format's textRotation) draw as the same glyphs upright,
// turned by the test about the glyph's pen: each line of one turned glyph is compared, over the box
// of its ink, with the upright line drawn under the turn (an embedded CFF font, whose outlines turn)
// or with the line along the stage drawn and its pixels turned by the line's turn and the glyph's
// (a device font, whose glyph images turn pixel for pixel: the pixels are the same), in a line
// along the stage and in one turned a quarter; the ink lies inside the line's bounds. A turned
// glyph takes its vertical advance along the line (this font has no vertical metrics: one em), an
// upright one its own; in a vertical line, glyphs stood upright stack one em apart.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.EastAsianJustifier;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class text_line_turns extends MovieClip {
    private static const cff:FontDescription = new FontDescription("Free CFF", "normal", "normal", "embeddedCFF");
    private static const device:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");
    // The pixel comparisons by font and line turn, one group a frame so that no frame's script runs
    // long; the other rows follow them.
    private var groups:Array = [[cff, TextRotation.ROTATE_0], [cff, TextRotation.ROTATE_90],
                                [device, TextRotation.ROTATE_0], [device, TextRotation.ROTATE_90]];

    public function text_line_turns() {
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (groups.length > 0) {
        var group:Array = groups.shift();
        compareGroup(group[0], group[1]);
        return;
      }
      removeEventListener(Event.ENTER_FRAME, step);
      traceMeasures();
    }

    private static function compareGroup(font:FontDescription, lineTurn:String):void {
      // glyph rotation and its clockwise degrees
      var turns:Array = [[TextRotation.ROTATE_90, 90], [TextRotation.ROTATE_180, 180], [TextRotation.ROTATE_270, 270]];
      var vertical:Boolean = lineTurn == TextRotation.ROTATE_90;
      // A device line's glyphs are compared with the line along the stage, turned by the line's
      // turn and their own, which is the glyph turned by itself in a vertical line.
      var glyphTurns:Array = font == device && vertical ? [[TextRotation.ROTATE_0, 0]].concat(turns) : turns;
      var uprightLine:String = font == device ? TextRotation.ROTATE_0 : lineTurn;
      var lineDegrees:int = font == device && vertical ? 90 : 0;
      for each (var turn:Array in glyphTurns) {
        for each (var text:String in ["F", "g"]) {
          var upright:TextLine = lineOf(font, text, TextRotation.ROTATE_0, uprightLine);
          var turned:TextLine = lineOf(font, text, turn[0], lineTurn);
          trace([font.fontLookup, "line " + lineTurn, "glyph " + turn[0], text + ":",
                 compare(upright, (lineDegrees + turn[1]) % 360, turned, vertical, font == device)].join(" "));
        }
      }
    }

    // Atom measures of turned glyphs and groups, and the turns "auto" gives in a vertical line.
    private static function traceMeasures():void {
      for each (var r:String in [TextRotation.ROTATE_0, TextRotation.ROTATE_90, TextRotation.ROTATE_180]) {
        var widths:Array = [];
        var line:TextLine = lineOf(cff, "FgF", r, TextRotation.ROTATE_0);
        for (var i:int = 0; i < line.atomCount; ++i) widths.push(line.getAtomBounds(i).width);
        trace("atom widths of glyphs " + r + ": " + widths.join(" "));
      }
      var stacked:TextLine = lineOf(cff, "FgF", TextRotation.ROTATE_270, TextRotation.ROTATE_90);
      var boxes:Array = [];
      for (var k:int = 0; k < stacked.atomCount; ++k) {
        var atom:Rectangle = stacked.getAtomBounds(k);
        boxes.push([atom.x, atom.y, atom.width, atom.height].join(","));
      }
      trace("upright glyphs in a vertical line, atom boxes: " + boxes.join(" "));
      // The default format's "auto" stands wide characters upright in a vertical line; the colon
      // keeps its place in its cell from the format and is set at half width; the voiced mark
      // takes no room beside its kana.
      var kana:ElementFormat = new ElementFormat(new FontDescription("Hiragino Kaku Gothic ProN"), 20);
      var wide:TextBlock = new TextBlock(new TextElement("\u3042\uFF1A\u3044\u304B\u3099x", kana));
      wide.textJustifier = new EastAsianJustifier("ja");
      wide.lineRotation = TextRotation.ROTATE_90;
      var column:TextLine = wide.createTextLine(null, 1000);
      var cells:Array = [];
      for (var m:int = 0; m < column.atomCount; ++m) {
        var cell:Rectangle = column.getAtomBounds(m);
        cells.push([cell.y, cell.height].join(","));
      }
      trace("auto in a vertical line, atoms along it: " + cells.join(" "));
      trace("auto in a vertical line, glyph turns: " + column.dump().match(/rotation='[0-9]+'/g).join(" "));
      // A group in a rotation of its own is set by itself: its atoms are the line's, turned with it,
      // and it takes its height along a line it crosses, its width along one it runs with.
      // line rotation, group rotation
      var groupTurns:Array = [[TextRotation.ROTATE_90, TextRotation.ROTATE_270], [TextRotation.ROTATE_90, TextRotation.ROTATE_90],
                              [TextRotation.ROTATE_0, TextRotation.ROTATE_90], [TextRotation.ROTATE_0, TextRotation.ROTATE_180]];
      for each (var g:Array in groupTurns) traceNested(cff, g[0], g[1]);
      // A turned root element is the whole line's one group; a turned group without text takes no
      // room and leaves the text around it as it was.
      var turnedRoot:TextElement = new TextElement("AB", new ElementFormat(cff, 20));
      turnedRoot.textRotation = TextRotation.ROTATE_90;
      var rootLine:TextLine = new TextBlock(turnedRoot).createTextLine(null, 1000);
      var emptyGroup:GroupElement = new GroupElement(new <ContentElement>[new TextElement("", new ElementFormat(cff, 20))],
                                                     null, null, TextRotation.ROTATE_90);
      var aroundEmpty:TextLine = new TextBlock(new GroupElement(new <ContentElement>[
          new TextElement("A", new ElementFormat(cff, 20)), emptyGroup, new TextElement("B", new ElementFormat(cff, 20))]))
          .createTextLine(null, 1000);
      trace("turned root: " + [rootLine.atomCount, rootLine.getAtomTextRotation(0), rootLine.getAtomTextRotation(1),
                               rootLine.textWidth, rootLine.rawTextLength].join(" ") +
            "; empty turned group: " + [aroundEmpty.atomCount, aroundEmpty.getAtomTextRotation(1), aroundEmpty.textWidth,
                                        aroundEmpty.rawTextLength].join(" "));
    }

    // A line of "A", a group "BC" turned by groupTurn and "D": its atoms' turns, text indices, boxes
    // and centres, the atom under each one's middle, and the length of the group along the line
    // against the height and width of its text set alone.
    private static function traceNested(font:FontDescription, lineTurn:String, groupTurn:String):void {
      var format:ElementFormat = new ElementFormat(font, 20);
      var turned:GroupElement = new GroupElement(new <ContentElement>[new TextElement("BC", format)], null, null, groupTurn);
      var block:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[
          new TextElement("A", format), turned, new TextElement("D", format)]));
      block.lineRotation = lineTurn;
      var line:TextLine = block.createTextLine(null, 1000);
      var atoms:Array = [];
      for (var i:int = 0; i < line.atomCount; ++i) {
        var box:Rectangle = line.getAtomBounds(i);
        var hit:int = line.getAtomIndexAtPoint(line.x + box.x + box.width / 2, line.y + box.y + box.height / 2);
        atoms.push([line.getAtomTextRotation(i), line.getAtomTextBlockBeginIndex(i), line.getAtomTextBlockEndIndex(i),
                    box.x, box.y, box.width, box.height, line.getAtomCenter(i), hit].join(","));
      }
      var alone:TextLine = new TextBlock(new TextElement("BC", format)).createTextLine(null, 1000);
      var first:Rectangle = line.getAtomBounds(0), last:Rectangle = line.getAtomBounds(line.atomCount - 1);
      var vertical:Boolean = lineTurn != TextRotation.ROTATE_0;
      var along:Number = vertical ? last.y - (first.y + first.height) : last.x - (first.x + first.width);
      trace(["group " + groupTurn + " in line " + lineTurn + ": atoms " + line.atomCount, "raw " + line.rawTextLength,
             "along the line " + along, "text alone " + alone.textWidth + " by " + alone.textHeight].join(", "));
      trace("  " + atoms.join(" "));
    }

    private static function lineOf(font:FontDescription, text:String, glyphTurn:String, lineTurn:String):TextLine {
      var format:ElementFormat = new ElementFormat(font, 20);
      format.textRotation = glyphTurn;
      var block:TextBlock = new TextBlock(new TextElement(text, format));
      block.lineRotation = lineTurn;
      return block.createTextLine(null, 1000);
    }

    // A line drawn with its origin at the middle of a bitmap (moved by a fraction of a pixel), under
    // a clockwise turn, or drawn upright and its pixels turned about the middle.
    private static function drawn(line:TextLine, degrees:Number, dx:Number, dy:Number,
                                  turnPixels:Boolean = false):BitmapData {
      var data:BitmapData = new BitmapData(120, 120, false, 0xFFFFFF);
      var cos:int = Math.round(Math.cos(degrees * Math.PI / 180));
      var sin:int = Math.round(Math.sin(degrees * Math.PI / 180));
      if (!turnPixels) {
        data.draw(line, new Matrix(cos, sin, -sin, cos, 60 + dx, 60 + dy));
        return data;
      }
      data.draw(line, new Matrix(1, 0, 0, 1, 60 + dx, 60 + dy));
      var turned:BitmapData = new BitmapData(120, 120, false, 0xFFFFFF);
      // A pixel's centre (x + 0.5, y + 0.5) turns about (60, 60) onto the centre of the pixel it
      // lands on.
      for (var y:int = 0; y < 120; ++y) {
        for (var x:int = 0; x < 120; ++x) {
          var cx:Number = x + 0.5 - 60, cy:Number = y + 0.5 - 60;
          turned.setPixel(Math.floor(60 + cos * cx - sin * cy), Math.floor(60 + sin * cx + cos * cy), data.getPixel(x, y));
        }
      }
      return turned;
    }

    // The PSNR of a's ink against b's, box on box; -1 when the boxes differ in size.
    private static function psnrOf(a:BitmapData, b:BitmapData):Number {
      var boxA:Rectangle = a.getColorBoundsRect(0xFFFFFF, 0xFFFFFF, false);
      var boxB:Rectangle = b.getColorBoundsRect(0xFFFFFF, 0xFFFFFF, false);
      if (boxA.width == 0 || boxA.width != boxB.width || boxA.height != boxB.height) return -1;
      var squares:Number = 0;
      for (var y:int = 0; y < boxA.height; ++y) {
        for (var x:int = 0; x < boxA.width; ++x) {
          var p:uint = a.getPixel(boxA.x + x, boxA.y + y), q:uint = b.getPixel(boxB.x + x, boxB.y + y);
          for (var shift:int = 0; shift < 24; shift += 8) {
            var d:int = int(p >> shift & 0xFF) - int(q >> shift & 0xFF);
            squares += d * d;
          }
        }
      }
      var mean:Number = squares / (boxA.width * boxA.height * 3);
      return mean == 0 ? 99 : 10 * Math.log(255 * 255 / mean) / Math.LN10;
    }

    // "same" when the turned line's ink equals the upright line's turned by the test within a PSNR
    // of 30 dB, or when turned pixels are compared, pixel for pixel. A turned glyph's pen may lie at another fraction of a pixel than the upright one's:
    // the upright line is moved by eighths of a pixel, across and then down, to the best match.
    private static function compare(upright:TextLine, degrees:Number, turned:TextLine, vertical:Boolean,
                                    turnPixels:Boolean):String {
      var b:BitmapData = drawn(turned, 0, 0, 0);
      var bestX:Number = 0, best:Number = -1;
      for (var i:int = 0; i < 8; ++i) {
        var across:Number = psnrOf(drawn(upright, degrees, i / 8, 0, turnPixels), b);
        if (across > best) { best = across; bestX = i / 8; }
      }
      for (var j:int = 1; j < 8; ++j) best = Math.max(best, psnrOf(drawn(upright, degrees, bestX, j / 8, turnPixels), b));
      // The line's bounds hold its ink.
      var ink:Rectangle = b.getColorBoundsRect(0xFFFFFF, 0xFFFFFF, false);
      var bounds:Object = turned.getBounds(turned);
      if (ink.x < bounds.x + 60 || ink.y < bounds.y + 60 || ink.right > bounds.x + bounds.width + 60 ||
          ink.bottom > bounds.y + bounds.height + 60) {
        return "ink outside the bounds";
      }
      // The glyph's ink lies within its atom along the line (a pixel of antialiasing either side);
      // atom bounds turn with the line.
      var atom:Rectangle = turned.getAtomBounds(0);
      var inkStart:Number = vertical ? ink.y : ink.x, inkEnd:Number = vertical ? ink.bottom : ink.right;
      var atomStart:Number = (vertical ? atom.y : atom.x) + 60, atomEnd:Number = (vertical ? atom.bottom : atom.right) + 60;
      if (inkStart < atomStart - 1 || inkEnd > atomEnd + 1) return "ink outside its atom";
      return best >= (turnPixels ? 99 : 30) ? "same" : best < 0 ? "ink boxes differ" : "psnr " + best.toFixed(1);
    }
  }
}
