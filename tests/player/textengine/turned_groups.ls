// Lines with groups turned on them (a group element's textRotation): a group turned a quarter
// stands its text's width across the line, centred on the line's ideographic centre, and the line's
// ascent and descent reach over it, so lines stacked by their ascent and descent do not overlap. A
// short turned group and a group turned half way keep the font's metrics. Each row prints the
// line's ascent and descent, their sum less the turned text's width alone, and whether every atom's
// box lies inside the line's.
package {
  import lumio.display.MovieClip;
  import lumio.geom.Rectangle;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;
  import vexcore.getQualifiedClassName;

  public class turned_groups extends MovieClip {
    private static const font:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");

    public function turned_groups() {
      var plain:TextLine = line("", TextRotation.ROTATE_90);
      trace("font alone: " + plain.ascent + " " + plain.descent);
      // turned text, its turn.
      table("one line", [
        ["a tall group a quarter turned", "turned text", TextRotation.ROTATE_90],
        ["the other quarter", "turned text", TextRotation.ROTATE_270],
        ["a short group", "a", TextRotation.ROTATE_90],
        ["half a turn", "turned text", TextRotation.ROTATE_180]
      ].map(function(row:Array, ...rest):Array {
        return [row[0], function():* {
          var l:TextLine = line(row[1], row[2]);
          var alone:Number = new TextBlock(new TextElement(row[1], format())).createTextLine(null, 1000).textWidth;
          return [l.ascent, l.descent, rounded(l.ascent + l.descent - alone), atomsInside(l)].join(" ");
        }];
      }));
      // Two lines of one block, the first holding the tall group, stacked by their ascent and
      // descent: the second line's top lies below the first line's atoms, and the turned run's glyphs
      // start at the first line's top (its pens, y up, from the dump).
      table("stacked", [
        ["two lines", function():* {
          var b:TextBlock = block("turned text");
          var first:TextLine = b.createTextLine(null, 40);
          var second:TextLine = b.createTextLine(first, 40);
          var firstY:Number = first.ascent, secondY:Number = firstY + first.descent + second.ascent;
          var lowest:Number = -Infinity;
          for (var i:int = 0; i < first.atomCount; ++i) lowest = Math.max(lowest, firstY + first.getAtomBounds(i).bottom);
          var run:String = first.dump().split("<embeddedRun")[1];
          var pens:Array = run.match(/ y='[-0-9.]+'/g).slice(1).map(function(y:String, ...rest):Number {
            return Number(y.substring(4, y.length - 1));
          });
          return [first.rawTextLength, second.rawTextLength, secondY - second.ascent >= lowest,
                  rounded(Math.min.apply(null, pens) + first.ascent)].join(" ");
        }]
      ]);
    }

    private static function format():ElementFormat {
      return new ElementFormat(font, 20);
    }

    // "A", a group of the turned text, then " B C".
    private static function block(turned:String, turn:String = "rotate90"):TextBlock {
      var group:GroupElement = new GroupElement(new <ContentElement>[new TextElement(turned, format())], null, null, turn);
      return new TextBlock(new GroupElement(new <ContentElement>[new TextElement("A", format()), group,
                                                                 new TextElement(" B C", format())]));
    }

    private static function line(turned:String, turn:String):TextLine {
      return block(turned, turn).createTextLine(null, 1000);
    }

    private static function atomsInside(l:TextLine):Boolean {
      for (var i:int = 0; i < l.atomCount; ++i) {
        var box:Rectangle = l.getAtomBounds(i);
        if (box.top < -l.ascent - 0.001 || box.bottom > l.descent + 0.001) return false;
      }
      return true;
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 1000) / 1000;
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          var name:String = getQualifiedClassName(e);
          trace(row[0] + ": " + name.substr(name.lastIndexOf(":") + 1) + " " + e.errorID + " " + e.message);
        }
      }
    }
  }
}
