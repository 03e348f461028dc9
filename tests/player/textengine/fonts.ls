// Fonts of the movie, registered font classes and device fonts: the names, styles and types filled
// from the font characters, the code-table and CFF glyph tests, the sorted enumeration and the
// registration errors.
package {
  import lumio.display.MovieClip;
  import lumio.text.Font;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.FontMetrics;
  import vexcore.getQualifiedClassName;

  public class fonts extends MovieClip {
    public function fonts() {
      table("embedded", [
        ["movie fonts sorted", function():* { return describeAll(Font.enumerateFonts()); }],
        ["a bound class fills itself", function():* { var f:Font = new SansFont(); return describe(f); }],
        ["a CFF class", function():* { return describe(new CffFont()); }],
        ["a plain font is empty", function():* { return describe(new Font()); }],
        // FreeSans's own tables as fontTools reads them (1000 units per em, no baseline table):
        // strikeout, underline, sub- and superscript, typographic ascender, descender and gap.
        ["metrics of the embedded CFF font at 20 pixels", function():* {
          var d:FontDescription = new FontDescription("Free CFF", "normal", "italic", "embeddedCFF");
          var m:FontMetrics = new ElementFormat(d, 20).getFontMetrics();
          return [m.emBox, m.strikethroughOffset, m.strikethroughThickness, m.underlineOffset, m.underlineThickness,
                  m.subscriptOffset, m.subscriptScale, m.superscriptOffset, m.superscriptScale, m.lineGap].join(" ");
        }],
        ["CFF compatibility by exact style", function():* {
          return [FontDescription.isFontCompatible("Free CFF", "normal", "italic"),
                  FontDescription.isFontCompatible("Free CFF", "normal", "normal"),
                  FontDescription.isFontCompatible("Sans Embedded", "normal", "normal")];
        }]
      ]);

      table("glyphs", [
        ["classic abc, cab, xyz", function():* {
          var f:Font = new SansFont();
          return [f.hasGlyphs("abc"), f.hasGlyphs("cab"), f.hasGlyphs(" xyz"), f.hasGlyphs("")];
        }],
        ["classic d, A, é", function():* {
          var f:Font = new SansFont();
          return [f.hasGlyphs("d"), f.hasGlyphs("abcA"), f.hasGlyphs("\u00e9")];
        }],
        ["CFF Hello, \u4e00", function():* {
          var f:Font = new CffFont();
          return [f.hasGlyphs("Hello"), f.hasGlyphs(""), f.hasGlyphs("\u4e00")];
        }],
        ["an enumerated font by its key", function():* {
          for each (var f:Font in Font.enumerateFonts()) {
            if (f.fontName == "arial like") return [f.hasGlyphs("Q"), f.hasGlyphs("q")];
          }
        }],
        ["a device font", function():* {
          for each (var f:Font in Font.enumerateFonts(true)) {
            if (f.fontType == "device") return [f.fontName != null, f.hasGlyphs(""), f.hasGlyphs("a")];
          }
        }],
        ["null", function():* { new SansFont().hasGlyphs(null); }]
      ]);

      table("registration", [
        ["register twice, listed twice beside the movie's", function():* {
          Font.registerFont(SansFont);
          Font.registerFont(SansFont);
          Font.registerFont(CffFont);
          return describeAll(Font.enumerateFonts());
        }],
        ["device fonts are regular", function():* {
          var styles:Object = {};
          var count:int = 0;
          for each (var f:Font in Font.enumerateFonts(true)) {
            if (f.fontType == "device") { styles[f.fontStyle] = true; ++count; }
          }
          var names:Array = [];
          for (var s:String in styles) names.push(s);
          return [count > 3, names];
        }],
        ["sorted ignoring case", function():* {
          var all:Array = Font.enumerateFonts(true);
          for (var i:int = 1; i < all.length; ++i) {
            if (all[i - 1].fontName.toLowerCase() > all[i].fontName.toLowerCase()) return "unsorted at " + i;
          }
          return "sorted";
        }],
        ["null", function():* { Font.registerFont(null); }],
        ["a class bound to no font", function():* { Font.registerFont(NotBound); }],
        ["a class bound to a shape", function():* { Font.registerFont(ShapeFont); }]
      ]);
    }

    private static function describe(f:Font):String {
      return [f.fontName, f.fontStyle, f.fontType].join("/");
    }

    private static function describeAll(all:Array):String {
      return all.map(function(f:Font, ...rest):String { return describe(f); }).join(", ");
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

  public class SansFont extends Font {}
  public class CffFont extends Font {}
  public class ShapeFont extends Font {}
  public class NotBound extends Font {}
}
