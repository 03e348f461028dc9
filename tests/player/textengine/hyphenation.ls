// Soft hyphens end lines in Liberation Serif at 20 pixels (hb-shape: "x" 10 pixels, the space 5,
// the hyphen glyph 16 6.66). The text is nine one-letter words, 130 pixels with their eight spaces,
// then "x\u00ADxxxxxx": the line may end before that word or after its first "x", shown with a
// hyphen (151.66 pixels, nine spaces). Unjustified, the hyphenated line is taken when it fits. A
// space justifier's spaces may shrink or stretch by half their width (2.5 pixels each): the line
// that needs the smaller share of that to reach the width is kept, so at 142 pixels the hyphenated
// line (shrinking 9.66 of 22.5) wins over the plain one (stretching 12 of 20), and at 138 the plain
// one (8 of 20) over the hyphenated (13.66 of 22.5). A soft hyphen first or last in a word never
// ends a line. Each row prints the first line's length, its width and its hyphens.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.SpaceJustifier;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import vexcore.getQualifiedClassName;

  public class hyphenation extends MovieClip {
    private static const kWords:String = "x x x x x x x x x x\u00ADxxxxxx";

    public function hyphenation() {
      // text, line justification, width.
      table("first lines", [
        ["unjustified, the hyphen fits", kWords, "unjustified", 152],
        ["unjustified, the hyphen does not fit", kWords, "unjustified", 151],
        ["justified, the hyphenated line adjusts less", kWords, "allButLast", 142],
        ["justified, the plain line adjusts less", kWords, "allButLast", 138],
        ["a soft hyphen first in its word", "x x x x x x x x x \u00ADxxxxxxx", "unjustified", 152],
        ["a soft hyphen last in its word", "x x x x x x x x x x\u00AD xxxxxx", "unjustified", 152]
      ].map(function(row:Array, ...rest):Array {
        return [row[0], function():* {
          var b:TextBlock = new TextBlock(new TextElement(row[1], new ElementFormat(
              new FontDescription("Liberation Serif", "normal", "normal", "device"), 20)));
          b.textJustifier = new SpaceJustifier("en", row[2]);
          var l:TextLine = b.createTextLine(null, row[3]);
          var hyphens:Array = l.dump().match(/gid='16'/g);
          return [l.rawTextLength, Math.round(l.textWidth * 1000) / 1000, "hyphens " + (hyphens == null ? 0 : hyphens.length),
                  "next " + b.createTextLine(l, 1000).rawTextLength].join(" ");
        }];
      }));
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
