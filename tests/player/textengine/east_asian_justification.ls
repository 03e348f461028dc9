// Lines spread by an East Asian justifier, in Noto Sans CJK JP at 20 pixels (ideographs and
// full-width punctuation one em, 20 pixels, wide). Full-width punctuation is set at half width, and
// each gap takes the rule its two characters' classes give: between ideographs up to one em at the
// first priority, the half em a comma or bracket lost back at its optimum (shrinking to nothing at a
// later priority), a bracket's before the ideographs' stretch. Lines are fitted with the gaps at
// their optimum; a justification style may squeeze them to take more text. Each row prints the
// line's length, its width and the x of each atom.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.EastAsianJustifier;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import vexcore.getQualifiedClassName;

  public class east_asian_justification extends MovieClip {
    public function east_asian_justification() {
      // text, line justification, width, justification style ("pushInKinsoku" when not given).
      table("one line", [
        // Five gaps between ideographs share 10 pixels.
        ["ideographs stretched", "\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57", "allIncludingLast", 130],
        // The comma's gap takes back its half em: the line is its natural 100 pixels.
        ["a comma at its optimum", "\u6F22\u5B57\u3001\u6F22\u5B57", "allIncludingLast", 100],
        // Squeezed to take the whole text: ideograph gaps cannot shrink, the comma's gap gives up 5 of
        // its 10 pixels.
        ["a comma squeezed", "\u6F22\u5B57\u3001\u6F22\u5B57", "allIncludingLast", 95, "prioritizeLeastAdjustment"],
        // "pushOutOnly" squeezes nothing: the last ideograph goes to the next line and the rest
        // stretches from its natural 80 pixels; so does "pushInKinsoku" where the line would not end
        // in punctuation.
        ["pushed out", "\u6F22\u5B57\u3001\u6F22\u5B57", "allIncludingLast", 95, "pushOutOnly"],
        ["pushed out, no kinsoku", "\u6F22\u5B57\u3001\u6F22\u5B57", "allIncludingLast", 95],
        // "pushInKinsoku" squeezes the comma's gap to end the line on its full stop (110 pixels
        // naturally, 100 squeezed) rather than break after the comma.
        ["pushed in to a full stop", "\u6F22\u5B57\u3001\u6F22\u5B57\u3002", "allIncludingLast", 100],
        // Brackets at their optimum (100) and then the two gaps inside them stretched by 5 each.
        ["brackets stretched", "\u6F22\u300C\u5B57\u300D\u6F22", "allIncludingLast", 110],
        // Both brackets' gaps shrink to nothing.
        ["brackets squeezed", "\u6F22\u300C\u5B57\u300D\u6F22", "allIncludingLast", 80, "prioritizeLeastAdjustment"],
        // An unjustified line sets its gaps at their natural width: the comma takes its half em back.
        ["unjustified", "\u6F22\u5B57\u3001\u6F22\u5B57", "unjustified", 200],
        // Between an ideograph and a Western letter (hb-shape: "a" 11.26 pixels, "b" 12.36) a gap of a
        // quarter em that may shrink to an eighth: fitted with its gaps at their narrowest, the whole
        // text (108.62 pixels so) does not fit 104 pixels, and the line without the last ideograph
        // spreads to the width.
        ["Western letters among ideographs", "\u6F22\u5B57ab\u6F22\u5B57", "allIncludingLast", 104],
        // "allButLast" leaves the paragraph's last line at its natural width.
        ["last line spared", "\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57", "allButLast", 130]
      ].map(function(row:Array, ...rest):Array {
        return [row[0], function():* {
          var l:TextLine = block(row[1], row[2], row.length > 4 ? row[4] : "pushInKinsoku").createTextLine(null, row[3]);
          return l.rawTextLength + " " + describe(l);
        }];
      }));

      // A paragraph broken into lines 90 pixels wide ("pushInKinsoku"): every line but the last is
      // spread to the width, and no line starts with the full stop or comma. The font kerns す
      // before 。 to 18 pixels (as hb-shape does), so the second line's ideograph gaps take 2
      // pixels; the third line, its opening bracket first with no gap before it, ends on the comma
      // rather than squeeze the ideograph after it in.
      table("paragraph", [
        ["lines", function():* {
          var b:TextBlock = block("\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059\u3002\u300C\u62EC\u5F27\u300D"
                                  + "\u3001\u6F22\u5B57\u3068\u304B\u306A\u3002", "allButLast");
          var rows:Array = [];
          for (var l:TextLine = b.createTextLine(null, 90); l != null; l = b.createTextLine(l, 90)) {
            rows.push(l.textBlockBeginIndex + "+" + l.rawTextLength + " " + describe(l));
          }
          return "\n  " + rows.join("\n  ");
        }]
      ]);
    }

    private static function block(text:String, justification:String, style:String = "pushInKinsoku"):TextBlock {
      var font:FontDescription = new FontDescription("Noto Sans CJK JP", "normal", "normal", "device");
      var b:TextBlock = new TextBlock(new TextElement(text, new ElementFormat(font, 20)));
      b.textJustifier = new EastAsianJustifier("ja", justification, style);
      return b;
    }

    private static function describe(l:TextLine):String {
      var xs:Array = [];
      for (var i:int = 0; i < l.atomCount; ++i) xs.push(rounded(l.getAtomBounds(i).x));
      return rounded(l.textWidth) + " / " + xs.join(" ");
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
