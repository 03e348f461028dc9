// Lines composed from text blocks in an embedded CFF font (FreeSans at 20 pixels): breaking at a
// width, the line chain and its validity, the metrics and the atoms.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.EventDispatcher;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextLineMirrorRegion;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.EastAsianJustifier;
  import lumio.text.engine.SpaceJustifier;
  import lumio.text.engine.TabStop;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import vexcore.getQualifiedClassName;

  public class text_lines extends MovieClip {
    private static const kText:String = "The quick brown fox jumps over the lazy dog";

    public function text_lines() {
      table("breaking", [
        // hb-shape --font-size=2000 of the same file: the words' advances sum to 85.78, 84.48, 95.78,
        // 66.40 and 32.86 pixels (the spaces hang at the line ends), the whole text to 385.30.
        ["lines at 100 pixels", function():* { return describeLines(block(kText), 100); }],
        ["lines at 1000 pixels", function():* { return describeLines(block(kText), 1000); }],
        ["a word wider than the line", function():* {
          var b:TextBlock = block("Jumps");
          return [b.createTextLine(null, 10), b.textLineCreationResult];
        }],
        ["fitSomething keeps the first atom", function():* {
          var b:TextBlock = block("Jumps");
          var l:TextLine = b.createTextLine(null, 10, 0, true);
          return [l.rawTextLength, b.textLineCreationResult, rounded(l.textWidth)];
        }],
        ["no content", function():* { return new TextBlock().createTextLine(null, 100); }],
        ["width 0", function():* { return block("a").createTextLine(null, 0); }],
        ["width at the maximum", function():* { return block("a").createTextLine(null, 1000000).rawTextLength; }],
        ["width above the maximum", function():* { block("a").createTextLine(null, 1000000.5); }],
        ["negative width", function():* { block("a").createTextLine(null, -1); }],
        ["empty text", function():* {
          var b:TextBlock = block("");
          return [b.createTextLine(null, 100), b.textLineCreationResult];
        }],
        ["unpaired surrogate", function():* {
          var b:TextBlock = block("a\uD800b");
          return [b.createTextLine(null, 100), b.textLineCreationResult];
        }],
        ["null format", function():* {
          var b:TextBlock = new TextBlock(new TextElement("abc", null));
          return [b.createTextLine(null, 100), b.textLineCreationResult];
        }]
      ]);

      table("justification", [
        // With the hb-shape advances above (a space is 5 pixels, "The" 34.02, "quick" 46.76): a
        // justified line's spaces stretch to reach its width, and may shrink to 2.5 pixels to take
        // more text ("The quick brown" is 144.46 pixels).
        ["allButLast at 100", function():* {
          var b:TextBlock = justified(kText, "allButLast", false);
          return describeLines(b, 100) + " q at " + rounded(b.firstLine.getAtomBounds(4).x);
        }],
        ["allIncludingLast at 100", function():* { return describeLines(justified(kText, "allIncludingLast", false), 100); }],
        ["allButMandatoryBreak at 100", function():* {
          return describeLines(justified(kText, "allButMandatoryBreak", false), 100);
        }],
        ["unjustified at 141", function():* { return describeLines(justified(kText, "unjustified", false), 141); }],
        ["allButLast at 141", function():* {
          var b:TextBlock = justified(kText, "allButLast", false);
          return describeLines(b, 141) + " b at " + rounded(b.firstLine.getAtomBounds(10).x);
        }],
        // Letter spacing: past the spaces' stretch, the eight gaps of "The quick" share the rest.
        ["letter spacing at 100", function():* {
          var l:TextLine = justified(kText, "allButLast", true).createTextLine(null, 100);
          return [rounded(l.textWidth), rounded(l.getAtomBounds(1).x), rounded(l.getAtomBounds(4).x)].join(" ");
        }],
        // In French the space after U+00AB is bound to what follows: no break after "\u00AB ".
        ["a French space holds its sign", function():* {
          var rows:Array = [];
          for each (var locale:String in ["en", "fr"]) {
            var b:TextBlock = block("\u00AB Oui");
            b.textJustifier = new SpaceJustifier(locale, "unjustified", false);
            var l:TextLine = b.createTextLine(null, 20);
            rows.push(locale + " " + l.rawTextLength + " " + b.textLineCreationResult);
          }
          return rows.join(", ");
        }],
        // An East Asian justifier lets trailing ideographic spaces hang unless they are composed.
        ["trailing ideographic spaces", function():* {
          var rows:Array = [];
          for each (var composed:Boolean in [false, true]) {
            var b:TextBlock = block("ab\u3000cd");
            var justifier:EastAsianJustifier = new EastAsianJustifier("ja", "unjustified");
            justifier.composeTrailingIdeographicSpaces = composed;
            b.textJustifier = justifier;
            var l:TextLine = b.createTextLine(null, 30);
            rows.push(composed + " " + l.rawTextLength + " " + rounded(l.textWidth));
          }
          return rows.join(", ");
        }],
        ["word boundaries", function():* {
          var l:TextLine = block("can't stop, 3.14").createTextLine(null, 1000);
          var flags:String = "";
          for (var i:int = 0; i < l.atomCount; ++i) flags += l.getAtomWordBoundaryOnLeft(i) ? "|" : ".";
          return flags;
        }],
        ["a word cut where it may not break", function():* {
          var b:TextBlock = block("Jumps over");
          var l:TextLine = b.createTextLine(null, 30);
          return [l.rawTextLength, b.textLineCreationResult, b.createTextLine(l, 300).rawTextLength,
                  b.textLineCreationResult].join(" ");
        }]
      ]);

      // Elements in their own faces and sizes: "The " in FreeSans at 20 pixels, "quick" at 40 and " fox"
      // in the device face Liberation Serif at 20 place their atoms as hb-shape sets each run (0,
      // 12.64, 23.36, 34.02, 39.02, 61.38, 82.86, 91.74, 111.98, 132.54, 137.54, 144.2, 154.2; 164.2 in
      // all); the largest element's metrics (ascent 32, descent 8) are the line's.
      table("mixed formats", [
        ["sizes and faces in one line", function():* {
          var l:TextLine = new TextBlock(mixed()).createTextLine(null, 500);
          var xs:Array = [];
          for (var i:int = 0; i < l.atomCount; ++i) xs.push(rounded(l.getAtomBounds(i).x));
          return [rounded(l.textWidth), l.ascent, l.descent, xs.join(" ")].join(" / ");
        }],
        ["each glyph in its face and size", function():* {
          var dump:String = new TextBlock(mixed()).createTextLine(null, 500).dump();
          var seen:Array = [];
          for each (var glyph:String in dump.match(/fontName='[^']*' isBold='.' isItalic='.' gid='[0-9]*' pointSize='[0-9]*/g)) {
            var key:String = glyph.replace(/ isBold.*gid='[0-9]*'/, "");
            if (seen.indexOf(key) < 0) seen.push(key);
          }
          return seen.join(", ");
        }],
        ["breaking runs of sizes", function():* { return describeLines(new TextBlock(mixed()), 100); }],
        // hb-shape --font-size=2000 of "fi Tokyo": 68.04 pixels; with -liga 68.88; with +c2sc 64.44; of
        // "FI TOKYO" with +case,+cpsp 93.58.
        ["layout features of formats", function():* {
          var widths:Array = [];
          for each (var change:Array in [[], ["ligatureLevel", "none"], ["typographicCase", "smallCaps"],
                                         ["typographicCase", "uppercase"]]) {
            var f:ElementFormat = new ElementFormat(freeSans(), 20);
            if (change.length > 0) f[change[0]] = change[1];
            widths.push(rounded(new TextBlock(new TextElement("fi Tokyo", f)).createTextLine(null, 500).textWidth));
          }
          return widths.join(" ");
        }],
        // hb-shape: "I" is glyph 42 of the file, U+0130 (the Turkic capital of "i") glyph 240.
        ["uppercase by the locale's case mapping", function():* {
          var glyphs:Array = [];
          for each (var locale:String in ["en", "tr"]) {
            var f:ElementFormat = new ElementFormat(freeSans(), 20);
            f.typographicCase = "uppercase";
            f.locale = locale;
            var dump:String = new TextBlock(new TextElement("i", f)).createTextLine(null, 500).dump();
            glyphs.push(dump.match(/gid='[0-9]*'/g).join(""));
          }
          return glyphs.join(" ");
        }],
        // Tracking is room before (left) and after (right) each character, counted in its atom: with
        // hb-shape's advances, "Type" (12.64, 9.56, 11.18, 10.66) tracked 2.5 and 5 sets its atoms
        // at 0, 20.14, 37.2, 55.88 in 74.04 pixels; "ab" tracked 10 on the right beside "cd" untracked
        // (shaped as one run: 10.86, 11.18, 10.12, 11.18) at 0, 20.86, 42.04, 52.16 in 63.34; lines
        // break with it: "The", "quick", "brown", "fox" tracked 3 are 43.02, 61.76, 68.68 and 34.8
        // wide, the spaces 8, so no two words share a 100-pixel line.
        ["tracking of formats", function():* {
          var rows:Array = [];
          var f:ElementFormat = new ElementFormat(freeSans(), 20);
          f.trackingLeft = 2.5;
          f.trackingRight = 5;
          var elements:Vector.<ContentElement> = new Vector.<ContentElement>();
          var tracked:ElementFormat = new ElementFormat(freeSans(), 20);
          tracked.trackingRight = 10;
          elements.push(new TextElement("ab", tracked));
          elements.push(new TextElement("cd", new ElementFormat(freeSans(), 20)));
          for each (var content:ContentElement in [new TextElement("Type", f), new GroupElement(elements)]) {
            var l:TextLine = new TextBlock(content).createTextLine(null, 500);
            var xs:Array = [];
            for (var i:int = 0; i < l.atomCount; ++i) xs.push(rounded(l.getAtomBounds(i).x));
            rows.push(rounded(l.textWidth) + " at " + xs.join(" "));
          }
          var spaced:ElementFormat = new ElementFormat(freeSans(), 20);
          spaced.trackingRight = 3;
          rows.push(describeLines(new TextBlock(new TextElement("The quick brown fox", spaced)), 100));
          return rows.join(" / ");
        }],
        // Sizes need not be whole pixels: hb-shape's advances of "Type" at 1000 units (632, 478, 559,
        // 533) at 20.5 pixels set its atoms at 0, 12.956, 22.755, 34.215 in 45.141 pixels (each advance
        // rounded down to 1/2048 pixel here).
        ["fractional sizes", function():* {
          var l:TextLine = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20.5)))
              .createTextLine(null, 500);
          var xs:Array = [];
          for (var i:int = 0; i < l.atomCount; ++i) xs.push(rounded(l.getAtomBounds(i).x));
          return rounded(l.textWidth) + " at " + xs.join(" ");
        }],
        // A word too long for its line ends at its last soft hyphen whose hyphen fits, drawn as the
        // face's hyphen (hb-shape: glyph 14, 6.66 pixels; "unextra" 64.76, "un" 21.48, "extra"
        // 43.28, "ordinary" 70.74, "unextraordinary" 135.5); a line that fits shows no hyphen.
        ["soft hyphens", function():* {
          var rows:Array = [];
          for each (var width:Number in [72, 50, 200]) {
            var b:TextBlock = block("un\u00ADextra\u00ADordinary");
            var hyphens:Array = b.createTextLine(null, width).dump().match(/gid='14'/g);
            rows.push(describeLines(b, width) + " hyphens " + (hyphens == null ? 0 : hyphens.length));
          }
          return rows.join(" / ");
        }],
        // hb-shape: FreeSans has no glyph for U+0E01, Noto Sans Thai (the Thai stand-in) glyph 29.
        ["characters the face lacks take a fallback font", function():* {
          var dump:String = new TextBlock(new TextElement("aก", new ElementFormat(freeSans(), 20)))
              .createTextLine(null, 500).dump();
          return dump.match(/fontName='[^']*' isBold='.' isItalic='.' gid='[0-9]*'/g).join(", ");
        }]
      ]);

      // A device line keeps the bitmap its glyphs were drawn into while its matrix and pixels stay: it
      // must always show what a line drawn afresh shows.
      table("device surface", [
        ["drawn again, moved by half a pixel, recomposed", function():* {
          var b:TextBlock = new TextBlock(new TextElement("Ty", new ElementFormat(liberation(), 24)));
          var l:TextLine = b.createTextLine(null, 500);
          var results:Array = [];
          var first:BitmapData = drawnLine(l, 0);
          results.push(first.compare(drawnLine(l, 0)), first.compare(drawnLine(l, 0.5)) != 0);
          results.push(drawnLine(l, 0.5).compare(drawnLine(freshLine("Ty"), 0.5)));
          // The same glyphs over the same pixels in another colour.
          b.content = new TextElement("Ty", new ElementFormat(liberation(), 24, 0xC02040));
          l = b.recreateTextLine(l, null, 500);
          results.push(drawnLine(l, 0.5).compare(drawnLine(freshLine("Ty", 0xC02040), 0.5)));
          return results.join(" ");
        }]
      ]);

      table("chain", [
        ["links", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          var ok:Boolean = b.firstLine == lines[0] && b.lastLine == lines[lines.length - 1];
          for (var i:int = 0; i < lines.length; ++i) {
            ok = ok && lines[i].previousLine == (i > 0 ? lines[i - 1] : null);
            ok = ok && lines[i].nextLine == (i + 1 < lines.length ? lines[i + 1] : null);
            ok = ok && lines[i].textBlock == b;
          }
          return [lines.length, ok, b.firstInvalidLine];
        }],
        ["previous line of another block", function():* {
          var other:TextLine = block("x").createTextLine(null, 100);
          block("y").createTextLine(other, 100);
        }],
        ["releasing a middle line", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          b.releaseLines(lines[1], lines[1]);
          return [lines[0].nextLine == lines[2], lines[2].previousLine == lines[0], lines[1].textBlock,
                  lines[1].validity, lines[2].validity, lines[0].validity, b.firstInvalidLine == lines[2]];
        }],
        ["releasing later line first", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          b.releaseLines(lines[2], lines[1]);
          return [b.firstLine == lines[0], lines[0].nextLine == lines[3], lines[1].nextLine, lines[2].previousLine];
        }],
        ["releasing all", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          b.releaseLines(lines[0], lines[lines.length - 1]);
          return [b.firstLine, b.lastLine];
        }],
        ["releasing a line of no chain", function():* {
          var b:TextBlock = block(kText);
          b.releaseLines(block("z").createTextLine(null, 100), b.createTextLine(null, 100));
        }],
        ["releasing null", function():* { block("a").releaseLines(null, null); }],
        ["a longer line over the next two", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          var wide:TextLine = b.createTextLine(lines[0], 150);
          return [lines[0].nextLine == wide, wide.nextLine == lines[2], wide.rawTextLength, lines[2].rawTextLength,
                  lines[1].validity, lines[2].validity, lines[3].validity, lines[1].textBlock == b];
        }],
        ["the same line again", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          var again:TextLine = b.createTextLine(lines[0], 100);
          return [again.nextLine == lines[2], lines[1].validity, lines[2].validity, lines[3].validity];
        }],
        ["recreating with width 0", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          return [b.recreateTextLine(lines[1], lines[0], 0), b.textLineCreationResult, lines[1].validity,
                  lines[1].textBlock == b, lines[0].nextLine == lines[2]];
        }],
        ["recreating a line", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          lines[1].userData = "kept?";
          var made:TextLine = b.recreateTextLine(lines[1], lines[0], 100);
          return [made == lines[1], made.userData, made.validity, lines[0].nextLine == made, made.nextLine == lines[2],
                  lines[2].previousLine == made, lines[2].validity];
        }],
        ["recreating after itself", function():* {
          var b:TextBlock = block(kText);
          var l:TextLine = b.createTextLine(null, 100);
          b.recreateTextLine(l, l, 100);
        }],
        ["line at a character", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          return [b.getTextLineAtCharIndex(0) == lines[0], b.getTextLineAtCharIndex(kText.length - 1) == b.lastLine,
                  b.getTextLineAtCharIndex(lines[1].textBlockBeginIndex) == lines[1]];
        }],
        ["changed text", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          TextElement(b.content).text = "Jumps over";
          var states:Array = [lines[0].validity, lines[4].validity, b.textLineCreationResult];
          var again:TextLine = b.createTextLine(null, 1000);
          return states.concat([again.rawTextLength, rounded(again.textWidth), b.firstLine == again]);
        }],
        ["changed format", function():* {
          var b:TextBlock = block(kText);
          var lines:Array = makeLines(b, 100);
          b.content.elementFormat = new ElementFormat(freeSans(), 20);
          return [lines[0].validity, lines[1].validity, b.firstInvalidLine == lines[0]];
        }],
        ["line at a character out of range", function():* { block(kText).getTextLineAtCharIndex(kText.length); }]
      ]);

      table("validity", [
        ["valid to possiblyInvalid", function():* { line().validity = "possiblyInvalid"; }],
        ["valid to invalid to static", function():* {
          var b:TextBlock = block(kText);
          var l:TextLine = b.createTextLine(null, 100);
          l.validity = "invalid";
          var marked:Boolean = b.firstInvalidLine == l;
          l.validity = "static";
          return [marked, l.validity, l.textBlock, b.firstLine == l];
        }],
        ["static to valid", function():* {
          var l:TextLine = line();
          l.validity = "static";
          l.validity = "valid";
        }],
        ["invalid to valid", function():* {
          var l:TextLine = line();
          l.validity = "invalid";
          l.validity = "valid";
        }],
        ["unknown", function():* { line().validity = "broken"; }],
        ["null", function():* { line().validity = null; }],
        ["tabEnabled", function():* { line().tabEnabled = false; }]
      ]);

      table("metrics", [
        // FreeSans.otf as fontTools reads it: 1000 units per em, typographic ascender 800 and
        // descender -200, no baseline table: 16 and 4 pixels at 20 pixels.
        ["ascent, descent, height", function():* {
          var l:TextLine = line();
          return [rounded(l.ascent), rounded(l.descent), rounded(l.textHeight), rounded(l.totalAscent),
                  rounded(l.totalDescent), rounded(l.totalHeight), l.hasGraphicElement];
        }],
        ["a baseline font of 40 pixels", function():* {
          var b:TextBlock = block(kText);
          b.baselineFontDescription = freeSans();
          b.baselineFontSize = 40;
          var l:TextLine = b.createTextLine(null, 100);
          return [rounded(l.ascent), rounded(l.descent), rounded(l.textWidth)];
        }],
        ["ideographic baseline zero", function():* {
          var b:TextBlock = block(kText);
          b.baselineZero = "ideographicBottom";
          var l:TextLine = b.createTextLine(null, 100);
          return [rounded(l.ascent), rounded(l.descent), rounded(l.getBaselinePosition("roman")),
                  rounded(l.getBaselinePosition("ideographicBottom"))];
        }],
        ["baselines", function():* {
          var l:TextLine = line();
          return [rounded(l.getBaselinePosition("roman")), rounded(l.getBaselinePosition("ascent")),
                  rounded(l.getBaselinePosition("descent"))];
        }],
        ["baseline unknown", function():* { line().getBaselinePosition("middle"); }],
        ["baseline null", function():* { line().getBaselinePosition(null); }],
        // hb-shape --font-size=2000 of the same file, "Type": advances 1264, 956, 1118, 1066.
        ["atoms of Type", function():* {
          var l:TextLine = block("Type").createTextLine(null, 500);
          var rows:Array = [l.atomCount];
          for (var i:int = 0; i < l.atomCount; ++i) {
            var r:Rectangle = l.getAtomBounds(i);
            rows.push([l.getAtomTextBlockBeginIndex(i), l.getAtomTextBlockEndIndex(i), rounded(r.x), rounded(r.y),
                       rounded(r.width), rounded(r.height), rounded(l.getAtomCenter(i)), l.getAtomBidiLevel(i)]);
          }
          return [rows.join(" / "), l.getAtomIndexAtCharIndex(2), l.getAtomIndexAtCharIndex(9), rounded(l.textWidth)];
        }],
        // "a" is 11.12 pixels wide: the default stops lie every 48 pixels from the block's origin,
        // which is lineOffset pixels before the line.
        ["tabs", function():* {
          var rows:Array = [];
          for each (var c:Array in [[null, 0], [null, 20], [[new TabStop("start", 100)], 20],
                                    [[new TabStop("start", 5), new TabStop("end", 60)], 0]]) {
            var b:TextBlock = block("a\tb");
            if (c[0] != null) b.tabStops = Vector.<TabStop>(c[0]);
            var l:TextLine = b.createTextLine(null, 500, c[1]);
            rows.push([l.hasTabs, rounded(l.getAtomBounds(2).x), rounded(l.textWidth)].join(" "));
          }
          return rows.join(" / ");
        }],
        // "Type" at x = 50: T covers 0 to 12.64, y 12.64 to 22.2; the box runs from the ascent
        // (y -16) to the descent (y 4) around the baseline.
        ["atoms at points", function():* {
          var l:TextLine = block("Type").createTextLine(null, 500);
          l.x = 50;
          l.y = 30;
          var rows:Array = [];
          for each (var p:Array in [[51, 30], [62.6, 15], [63, 33.9], [50, 13], [80, 30], [95, 30], [NaN, NaN]]) {
            rows.push(l.getAtomIndexAtPoint(p[0], p[1]));
          }
          return rows;
        }],
        ["atom index atomCount", function():* { var l:TextLine = line(); l.getAtomBounds(l.atomCount); }],
        ["atom index -1", function():* { line().getAtomCenter(-1); }]
      ]);

      // The node's box is the ink box: the glyph origins of "Type" (0 to 33.38 pixels along the line)
      // grown by FreeSans's font box (head: -1166, -638 to 2260, 1050 of 1000 units, at 20 pixels
      // -23.32, -12.76 to 45.2, 21), turned with the block's line rotation, floored and ceiled to
      // whole pixels one pixel wider on the max sides.
      table("display box", [
        ["rotations", function():* {
          var rows:Array = [];
          for each (var rotation:String in ["rotate0", "rotate90", "rotate180", "rotate270"]) {
            var b:TextBlock = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20)), null, null,
                                            rotation);
            var l:TextLine = b.createTextLine(null, 500);
            var r:Rectangle = l.getBounds(l);
            rows.push([rotation, rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height)].join(" "));
          }
          return rows.join(" / ");
        }],
        // Measured without strokes the line is its logical box: along it from 0 to textWidth (in
        // twips, rounded up), across it from the ascent above the baseline to the descent below
        // (rounded outward), turned with the line's rotation.
        ["logical box by getRect", function():* {
          var rows:Array = [];
          for each (var rotation:String in ["rotate0", "rotate90", "rotate180", "rotate270"]) {
            var b:TextBlock = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20)), null, null,
                                            rotation);
            var l:TextLine = b.createTextLine(null, 500);
            var r:Rectangle = l.getRect(l);
            rows.push([rotation, rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height)].join(" "));
          }
          var flat:TextLine = block("Type").createTextLine(null, 500);
          var turned:TextLine = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20)), null, null,
                                              "rotate90").createTextLine(null, 500);
          rows.push([rounded(flat.textWidth), rounded(flat.ascent), rounded(flat.descent)].join(" "));
          var parent:MovieClip = new MovieClip();
          parent.addChild(turned);
          turned.x = 100;
          rows.push(box(turned.getRect(parent)));
          return rows.join(" / ");
        }],
        // An atom's box turns with the line: "y" lies 12.64 to 22.2 pixels along the line, ascent 16
        // and descent 4 across it; a point inside the turned box finds the atom.
        ["atom boxes turn with the line", function():* {
          var rows:Array = [];
          for each (var rotation:String in ["rotate0", "rotate90", "rotate180", "rotate270"]) {
            var b:TextBlock = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20)), null, null,
                                            rotation);
            var l:TextLine = b.createTextLine(null, 500);
            var r:Rectangle = l.getAtomBounds(1);
            rows.push([rotation, box(r), rounded(l.getAtomCenter(1)),
                       l.getAtomIndexAtPoint(r.x + r.width / 2, r.y + r.height / 2)].join(" "));
          }
          return rows.join(" / ");
        }],
        ["in a parent, moved and scaled", function():* {
          var parent:MovieClip = new MovieClip();
          var l:TextLine = block("Type").createTextLine(null, 500);
          parent.addChild(l);
          l.x = 50;
          l.y = 30;
          l.scaleX = 2;
          var r:Rectangle = l.getBounds(parent);
          return [rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height), rounded(l.width), rounded(l.height),
                  rounded(parent.width)];
        }],
        ["recreated line takes the new box", function():* {
          var b:TextBlock = block("Type");
          var l:TextLine = b.createTextLine(null, 500);
          b.content = new TextElement("Ty", new ElementFormat(freeSans(), 20));
          l = b.recreateTextLine(l, null, 500);
          return [rounded(l.width), rounded(l.height)];
        }]
      ]);
      // The XML description of composed lines. Glyph ids and pens agree with hb-shape on the same
      // files: FreeSans.otf at 20 pixels gives "Ty" as gids 53 and 90, the second at 12.64 pixels
      // (632 units of 1000; the composer keeps 25886/2048), Liberation Serif at 24 pixels as gids 55
      // and 92, the second at 12.98 pixels (the device face keeps 1/64 pixels: 831/64). Values are
      // composer units over 2048; turned lines write the pens in the line's frame, y down.
      table("dump", [
        ["a block without lines", function():* { return new TextBlock().dump(); }],
        ["a red line", function():* {
          var b:TextBlock = new TextBlock(new TextElement("Ty", new ElementFormat(freeSans(), 20, 0xFF0000)));
          return b.createTextLine(null, 500).dump();
        }],
        ["a device font line", function():* {
          var device:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");
          var b:TextBlock = new TextBlock(new TextElement("Ty", new ElementFormat(device, 24)));
          return b.createTextLine(null, 500).dump();
        }],
        ["turned lines", function():* {
          var rows:Array = [];
          for each (var rotation:String in ["rotate90", "rotate270"]) {
            var b:TextBlock = new TextBlock(new TextElement("Ty", new ElementFormat(freeSans(), 20)), null, null,
                                            rotation);
            rows.push(b.createTextLine(null, 500).dump());
          }
          return rows.join("");
        }],
        // "T" then "y" in a group of its own turned a quarter (reading down), centred on the line's
        // ideographic centre: the run's origin, then its own line with its glyph.
        ["a nested run", function():* {
          var f:ElementFormat = new ElementFormat(freeSans(), 20);
          var turned:GroupElement = new GroupElement(new <ContentElement>[new TextElement("y", f)], null, null, "rotate90");
          return new TextBlock(new GroupElement(new <ContentElement>[new TextElement("T", f), turned]))
              .createTextLine(null, 500).dump();
        }],
        ["the block stops at the first line not valid", function():* {
          var b:TextBlock = block("ab cd");
          var first:TextLine = b.createTextLine(null, 30);
          var second:TextLine = b.createTextLine(first, 30);
          second.validity = "invalid";
          return [second.dump(), b.dump()];
        }]
      ]);
      // Boxes over mirrored text: one per line and run of atoms, linked across lines; the atom
      // positions are those of the "atoms" table above.
      table("mirror regions", [
        ["no mirrored text", function():* {
          var l:TextLine = line();
          return [l.mirrorRegions, l.getMirrorRegion(new EventDispatcher())];
        }],
        ["a mirrored element over two lines", function():* {
          var mirror:EventDispatcher = new EventDispatcher();
          var b:TextBlock = new TextBlock(new TextElement(kText, new ElementFormat(freeSans(), 20), mirror));
          var first:TextLine = b.createTextLine(null, 100);
          var second:TextLine = b.createTextLine(first, 100);
          var a:TextLineMirrorRegion = first.getMirrorRegion(mirror);
          var c:TextLineMirrorRegion = second.getMirrorRegion(mirror);
          return [first.mirrorRegions.length, second.mirrorRegions.length, a.textLine == first, c.textLine == second,
                  a.previousRegion == null, a.nextRegion == c, c.previousRegion == a, c.nextRegion == null,
                  a.element == b.content,
                  box(a.bounds), box(c.bounds)].join(" ");
        }],
        ["a mirrored element inside a mirrored group", function():* {
          var outer:EventDispatcher = new EventDispatcher();
          var inner:EventDispatcher = new EventDispatcher();
          var format:ElementFormat = new ElementFormat(freeSans(), 20);
          var elements:Vector.<ContentElement> = new <ContentElement>[new TextElement("The ", format.clone()),
                                                                       new TextElement("quick", format.clone(), inner)];
          var group:GroupElement = new GroupElement(elements, format.clone(), outer);
          var l:TextLine = new TextBlock(group).createTextLine(null, 500);
          var regions:Vector.<TextLineMirrorRegion> = l.mirrorRegions;
          // The group's regions: one over each child's text, linked; the inner element's shares the box
          // of the group's second.
          return [regions.length, regions[0].mirror == outer, regions[1].mirror == outer, regions[2].mirror == inner,
                  regions[1].bounds == regions[2].bounds, regions[1].previousRegion == regions[0],
                  regions[0].element == group, regions[2].element == elements[1], box(regions[0].bounds),
                  box(regions[1].bounds)].join(" ");
        }],
        // In a turned line the region's box turns with its atoms: "quick" 39.02 to 85.78 pixels along
        // a line turned by rotate90 lies 39.02 to 85.78 down it, 4 left and 16 right of the baseline.
        ["a mirrored element in a turned line", function():* {
          var mirror:EventDispatcher = new EventDispatcher();
          var format:ElementFormat = new ElementFormat(freeSans(), 20);
          var elements:Vector.<ContentElement> = new <ContentElement>[new TextElement("The ", format.clone()),
                                                                       new TextElement("quick", format.clone(), mirror)];
          var b:TextBlock = new TextBlock(new GroupElement(elements), null, null, "rotate90");
          return box(b.createTextLine(null, 500).getMirrorRegion(mirror).bounds);
        }],
        ["a mirrored element after plain text", function():* {
          var mirror:EventDispatcher = new EventDispatcher();
          var format:ElementFormat = new ElementFormat(freeSans(), 20);
          var elements:Vector.<ContentElement> = new <ContentElement>[new TextElement("The ", format.clone()),
                                                                       new TextElement("quick", format.clone(), mirror)];
          var l:TextLine = new TextBlock(new GroupElement(elements)).createTextLine(null, 500);
          return [l.mirrorRegions.length, box(l.getMirrorRegion(mirror).bounds),
                  rounded(l.getAtomBounds(4).x)].join(" ");
        }],
        ["the element of a region of an invalid line", function():* {
          var mirror:EventDispatcher = new EventDispatcher();
          var l:TextLine = new TextBlock(new TextElement("Type", new ElementFormat(freeSans(), 20), mirror))
                               .createTextLine(null, 500);
          var region:TextLineMirrorRegion = l.getMirrorRegion(mirror);
          l.validity = "invalid";
          return region.element;
        }]
      ]);
    }

    private static function box(r:Rectangle):String {
      return [rounded(r.x), rounded(r.y), rounded(r.width), rounded(r.height)].join(",");
    }

    private static function block(text:String):TextBlock {
      return new TextBlock(new TextElement(text, new ElementFormat(freeSans(), 20)));
    }

    private static function liberation():FontDescription {
      return new FontDescription("Liberation Serif", "normal", "normal", "device");
    }

    private static function freshLine(text:String, colour:uint = 0):TextLine {
      var format:ElementFormat = new ElementFormat(liberation(), 24, colour);
      return new TextBlock(new TextElement(text, format)).createTextLine(null, 500);
    }

    // The line drawn into a white bitmap, dx pixels to the right.
    private static function drawnLine(l:TextLine, dx:Number):BitmapData {
      var bitmap:BitmapData = new BitmapData(60, 40, false, 0xFFFFFF);
      bitmap.draw(l, new Matrix(1, 0, 0, 1, 4 + dx, 30));
      return bitmap;
    }

    private static function mixed():GroupElement {
      var device:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");
      var elements:Vector.<ContentElement> = new Vector.<ContentElement>();
      elements.push(new TextElement("The ", new ElementFormat(freeSans(), 20)));
      elements.push(new TextElement("quick", new ElementFormat(freeSans(), 40)));
      elements.push(new TextElement(" fox", new ElementFormat(device, 20)));
      return new GroupElement(elements);
    }

    private static function justified(text:String, lineJustification:String, letterSpacing:Boolean):TextBlock {
      var b:TextBlock = block(text);
      b.textJustifier = new SpaceJustifier("en", lineJustification, letterSpacing);
      return b;
    }

    private static function freeSans():FontDescription {
      return new FontDescription("Free CFF", "normal", "normal", "embeddedCFF");
    }

    private static function line():TextLine { return block(kText).createTextLine(null, 100); }

    private static function makeLines(b:TextBlock, width:Number):Array {
      var lines:Array = [];
      for (var l:TextLine = b.createTextLine(null, width); l != null; l = b.createTextLine(l, width)) lines.push(l);
      return lines;
    }

    private static function describeLines(b:TextBlock, width:Number):String {
      var rows:Array = [];
      for each (var l:TextLine in makeLines(b, width)) {
        rows.push("[" + l.textBlockBeginIndex + "+" + l.rawTextLength + " " + rounded(l.textWidth) + " " +
                  rounded(l.unjustifiedTextWidth) + " " + l.specifiedWidth + " " + l.validity + "]");
      }
      return rows.join(" ") + " " + b.textLineCreationResult;
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 1000) / 1000;
    }

    private static function kind(value:*):String {
      var name:String = getQualifiedClassName(value);
      return name.substr(name.lastIndexOf(":") + 1);
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          trace(row[0] + ": " + kind(e) + " " + e.errorID + " " + e.message);
        }
      }
    }
  }
}
