// Element formats, font descriptions, font metrics and tab stops as scripts see them: defaults, the
// setters' checks in their order (lock, null, value), NaN rules, locking through ownership, clones,
// the compatibility tests and the metrics of an installed font.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.FontMetrics;
  import lumio.text.engine.LigatureLevel;
  import lumio.text.engine.TabStop;
  import lumio.text.engine.TextRotation;
  import vexcore.getQualifiedClassName;

  public class text_formats extends MovieClip {
    public function text_formats() {
      table("defaults", [
        ["format", function():* {
          var f:ElementFormat = new ElementFormat();
          return [f.fontSize, f.color, f.alpha, f.textRotation, f.dominantBaseline, f.alignmentBaseline,
                  f.baselineShift, f.kerning, f.trackingRight, f.trackingLeft, f.locale, f.breakOpportunity,
                  f.digitCase, f.digitWidth, f.ligatureLevel, f.typographicCase, f.locked];
        }],
        ["format's description", function():* {
          var d:FontDescription = new ElementFormat().fontDescription;
          return [d.fontName, d.fontWeight, d.fontPosture, d.fontLookup, d.renderingMode, d.cffHinting, d.locked];
        }],
        ["two formats share no description", function():* {
          return new ElementFormat().fontDescription == new ElementFormat().fontDescription;
        }],
        ["description", function():* {
          var d:FontDescription = new FontDescription();
          return [d.fontName, d.fontWeight, d.fontPosture, d.fontLookup, d.renderingMode, d.cffHinting, d.locked];
        }],
        ["tab stop", function():* {
          var t:TabStop = new TabStop();
          return [t.alignment, t.position, "[" + t.decimalAlignmentToken + "]"];
        }],
        ["metrics with nine arguments", function():* {
          return new FontMetrics(null, 1, 2, 3, 4, 5, 6, 7, 8).lineGap;
        }]
      ]);

      table("numbers", [
        ["alpha 1.5, -0.2, NaN, 0.25", function():* {
          return [1.5, -0.2, NaN, 0.25].map(function(v:Number, ...rest):* {
            var f:ElementFormat = new ElementFormat(); f.alpha = v; return f.alpha;
          });
        }],
        ["fontSize NaN, 0, 7.5", function():* {
          return [NaN, 0, 7.5].map(function(v:Number, ...rest):* {
            var f:ElementFormat = new ElementFormat(); f.fontSize = v; return f.fontSize;
          });
        }],
        ["fontSize -1", function():* { new ElementFormat().fontSize = -1; }],
        ["fontSize -1 when locked", function():* { var f:ElementFormat = new ElementFormat(); f.locked = true; f.fontSize = -1; }],
        ["tracking NaN, baselineShift NaN", function():* {
          var f:ElementFormat = new ElementFormat(null, 12, 0, 1, "auto", "roman", "useDominantBaseline", NaN,
                                                  "on", NaN, NaN);
          return [f.trackingRight, f.trackingLeft, f.baselineShift];
        }],
        ["color 0xFFFFFFFF", function():* { var f:ElementFormat = new ElementFormat(); f.color = 0xFFFFFFFF; return f.color; }]
      ]);

      table("enumerations", [
        ["ligature levels read back", function():* {
          var out:Array = [];
          for each (var level:String in [LigatureLevel.NONE, LigatureLevel.MINIMUM, LigatureLevel.COMMON,
                                         LigatureLevel.UNCOMMON, LigatureLevel.EXOTIC]) {
            var f:ElementFormat = new ElementFormat(); f.ligatureLevel = level; out.push(f.ligatureLevel);
          }
          return out;
        }],
        ["rotations read back", function():* {
          var out:Array = [];
          for each (var r:String in [TextRotation.ROTATE_0, TextRotation.ROTATE_90, TextRotation.ROTATE_180,
                                     TextRotation.ROTATE_270, TextRotation.AUTO]) {
            var f:ElementFormat = new ElementFormat(); f.textRotation = r; out.push(f.textRotation);
          }
          return out;
        }],
        ["alignmentBaseline useDominantBaseline", function():* {
          var f:ElementFormat = new ElementFormat(); f.alignmentBaseline = "ideographicTop"; f.alignmentBaseline = "useDominantBaseline"; return f.alignmentBaseline;
        }],
        ["dominantBaseline ascent", function():* { var f:ElementFormat = new ElementFormat(); f.dominantBaseline = "ascent"; return f.dominantBaseline; }],
        ["dominantBaseline useDominantBaseline", function():* { new ElementFormat().dominantBaseline = "useDominantBaseline"; }],
        ["textRotation ROTATE90", function():* { new ElementFormat().textRotation = "ROTATE90"; }],
        ["alignmentBaseline null", function():* { new ElementFormat().alignmentBaseline = null; }],
        ["alignmentBaseline null when locked", function():* { var f:ElementFormat = new ElementFormat(); f.locked = true; f.alignmentBaseline = null; }],
        ["kerning, digits, case, breaks", function():* {
          var f:ElementFormat = new ElementFormat(null, 12, 0, 1, "rotate0", "descent", "roman", 0, "auto", 0, 0, "ja",
                                                  "any", "oldStyle", "tabular", "exotic", "capsAndSmallCaps");
          return [f.kerning, f.digitCase, f.digitWidth, f.typographicCase, f.breakOpportunity, f.locale];
        }],
        ["constructor with a bad rotation", function():* { new ElementFormat(null, 12, 0, 1, "sideways"); }],
        ["constructor with size -1", function():* { new ElementFormat(null, -1); }],
        ["locale null", function():* { new ElementFormat().locale = null; }],
        ["description fields", function():* {
          var d:FontDescription = new FontDescription("Arial, Helvetica", "bold", "italic", "embeddedCFF", "normal", "none");
          return [d.fontName, d.fontWeight, d.fontPosture, d.fontLookup, d.renderingMode, d.cffHinting];
        }],
        ["description weight heavy", function():* { new FontDescription("x", "heavy"); }],
        ["description name null", function():* { new FontDescription(null); }],
        ["description lookup null", function():* { new FontDescription("x", "normal", "normal", null); }],
        ["description hinting Normal", function():* { new FontDescription().cffHinting = "Normal"; }]
      ]);

      table("locks", [
        ["a format locks its description", function():* {
          var d:FontDescription = new FontDescription();
          var before:Boolean = d.locked;
          var f:ElementFormat = new ElementFormat(d);
          return [before, d.locked, f.fontDescription == d];
        }],
        ["fontName of an owned description", function():* {
          var d:FontDescription = new FontDescription(); new ElementFormat(d); d.fontName = "x";
        }],
        ["locked false on an unlocked format", function():* { var f:ElementFormat = new ElementFormat(); f.locked = false; return f.locked; }],
        ["format locked twice", function():* { var f:ElementFormat = new ElementFormat(); f.locked = true; f.locked = true; }],
        ["description locked twice", function():* { var d:FontDescription = new FontDescription(); d.locked = true; d.locked = true; }],
        ["fontDescription null", function():* { new ElementFormat().fontDescription = null; }],
        ["fontDescription of a locked format", function():* {
          var f:ElementFormat = new ElementFormat(); f.locked = true; f.fontDescription = new FontDescription();
        }],
        ["clone of a locked format", function():* {
          var d:FontDescription = new FontDescription("Verdana", "bold");
          var f:ElementFormat = new ElementFormat(d, 30, 0xFF, 0.5, "rotate90", "ascent", "descent", 2, "off", 1, 2,
                                                  "fr", "none", "lining", "proportional", "minimum", "title");
          f.locked = true;
          var c:ElementFormat = f.clone();
          return [c.locked, c.fontDescription != d, c.fontDescription.locked, c.fontDescription.fontName,
                  c.fontDescription.fontWeight, c.fontSize, c.color, c.alpha, c.textRotation, c.dominantBaseline,
                  c.alignmentBaseline, c.baselineShift, c.kerning, c.trackingRight, c.trackingLeft, c.locale,
                  c.breakOpportunity, c.digitCase, c.digitWidth, c.ligatureLevel, c.typographicCase];
        }],
        ["clone of a locked description", function():* {
          var d:FontDescription = new FontDescription("Verdana", "bold", "italic", "embeddedCFF", "normal", "none");
          d.locked = true;
          var c:FontDescription = d.clone();
          return [c.locked, c.fontName, c.fontWeight, c.fontPosture, c.fontLookup, c.renderingMode, c.cffHinting];
        }]
      ]);

      table("tab stops", [
        ["decimal at 100 on '.'", function():* {
          var t:TabStop = new TabStop("decimal", 100, ".");
          return [t.alignment, t.position, t.decimalAlignmentToken];
        }],
        ["alignment left before a bad position", function():* { new TabStop("left", -1); }],
        ["position -1", function():* { new TabStop("end", -1); }],
        ["token null", function():* { new TabStop("center", 5, null); }]
      ]);

      table("compatibility", [
        ["embedded, empty name, null style", function():* { return FontDescription.isFontCompatible("", null, null); }],
        ["embedded, heavy weight", function():* { return FontDescription.isFontCompatible("Verdana", "heavy", "normal"); }],
        ["embedded, null posture", function():* { return FontDescription.isFontCompatible("Verdana", "bold", null); }],
        ["embedded, not in the movie", function():* { return FontDescription.isFontCompatible("Verdana", "bold", "italic"); }],
        ["device, installed in every style", function():* {
          return [FontDescription.isDeviceFontCompatible("DejaVu Sans", "normal", "normal"),
                  FontDescription.isDeviceFontCompatible("DejaVu Sans", "bold", "italic")];
        }],
        ["device, unknown", function():* { return FontDescription.isDeviceFontCompatible("No Such Face 91", "normal", "normal"); }],
        ["device, null name", function():* { return FontDescription.isDeviceFontCompatible(null, "normal", "normal"); }],
        ["device, posture oblique", function():* { return FontDescription.isDeviceFontCompatible("DejaVu Sans", "normal", "oblique"); }]
      ]);

      // The expected numbers are the font file's own tables (head, post and OS/2) as fontTools reads
      // them: Liberation Serif, 2048 units per em, at 20 pixels; its em box is the typographic ascender
      // and descender (it has no baseline table).
      table("metrics", [
        ["size 0", function():* { return metricsOf(new ElementFormat(new FontDescription("Liberation Serif"), 0)); }],
        ["size 20", function():* { return metricsOf(new ElementFormat(new FontDescription("Liberation Serif"), 20)); }]
      ]);
    }

    private static function metricsOf(format:ElementFormat):Array {
      var m:FontMetrics = format.getFontMetrics();
      return [m.emBox, rounded(m.strikethroughOffset), rounded(m.strikethroughThickness), rounded(m.underlineOffset),
              rounded(m.underlineThickness), rounded(m.subscriptOffset), rounded(m.subscriptScale),
              rounded(m.superscriptOffset), rounded(m.superscriptScale), rounded(m.lineGap)];
    }

    private static function rounded(value:Number):Number {
      return Math.round(value * 10000) / 10000;
    }

    private static function table(title:String, rows:Array):void {
      trace("== " + title);
      for each (var row:Array in rows) {
        try {
          var result:* = row[1]();
          trace(row[0] + ": " + (result === undefined ? "ok" : result));
        } catch (e:Error) {
          trace(row[0] + ": " + getQualifiedClassName(e).split("::").pop() + " " + e.errorID + " " + e.message);
        }
      }
    }
  }
}
