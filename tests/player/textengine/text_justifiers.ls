// The space and East Asian justifiers as scripts see them: defaults, the spacing order checks,
// locales, line justification and style strings, the choice of a justifier for a locale, clones,
// and the base class that cannot be made.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.EastAsianJustifier;
  import lumio.text.engine.LineJustification;
  import lumio.text.engine.SpaceJustifier;
  import lumio.text.engine.TextJustifier;
  import vexcore.getQualifiedClassName;

  public class text_justifiers extends MovieClip {
    public function text_justifiers() {
      table("defaults", [
        ["space", function():* {
          var j:SpaceJustifier = new SpaceJustifier();
          return [j.locale, j.lineJustification, j.letterSpacing, j.minimumSpacing, j.optimumSpacing, j.maximumSpacing];
        }],
        ["East Asian", function():* {
          var j:EastAsianJustifier = new EastAsianJustifier();
          return [j.locale, j.lineJustification, j.justificationStyle, j.composeTrailingIdeographicSpaces];
        }],
        ["the base class", function():* { new TextJustifier("en", "unjustified"); }]
      ]);

      // Each row sets spacings in order on a new space justifier and reads all three back.
      table("spacings", [
        ["optimum 0.5", [["optimum", 0.5]]],
        ["optimum 1.5", [["optimum", 1.5]]],
        ["optimum 0.49", [["optimum", 0.49]]],
        ["optimum 1.51", [["optimum", 1.51]]],
        ["optimum NaN", [["optimum", NaN]]],
        ["minimum -0.1", [["minimum", -0.1]]],
        ["minimum equal to optimum", [["minimum", 1.0]]],
        ["minimum above optimum", [["minimum", 1.2]]],
        ["maximum raised freely", [["maximum", 10000000]]],
        ["maximum below optimum", [["maximum", 0.9]]],
        ["all three apart", [["maximum", 3], ["minimum", 0.2], ["optimum", 2]]]
      ].map(function(row:Array, ...rest):Array {
        return [row[0], function():* {
          var j:SpaceJustifier = new SpaceJustifier();
          try {
            for each (var step:Array in row[1]) j[step[0] + "Spacing"] = step[1];
          } finally {
            trace("  now " + [j.minimumSpacing, j.optimumSpacing, j.maximumSpacing]);
          }
        }];
      }));

      table("strings", [
        ["lineJustification allButLast", function():* {
          var j:SpaceJustifier = new SpaceJustifier(); j.lineJustification = LineJustification.ALL_BUT_LAST; return j.lineJustification;
        }],
        ["lineJustification center", function():* { new SpaceJustifier().lineJustification = "center"; }],
        ["lineJustification null", function():* { new SpaceJustifier("en", null); }],
        ["justificationStyle pushOutOnly", function():* {
          var j:EastAsianJustifier = new EastAsianJustifier(); j.justificationStyle = "pushOutOnly"; return j.justificationStyle;
        }],
        ["justificationStyle prioritizeLeastAdjustment", function():* {
          return new EastAsianJustifier("ja", "allIncludingLast", "prioritizeLeastAdjustment").justificationStyle;
        }],
        ["justificationStyle null", function():* { new EastAsianJustifier("ja", "allButLast", null); }],
        ["justificationStyle squeeze", function():* { new EastAsianJustifier().justificationStyle = "squeeze"; }],
        ["locale e", function():* { new SpaceJustifier("e"); }],
        ["locale null", function():* { new SpaceJustifier(null); }],
        ["locale en_GB", function():* { return new SpaceJustifier("en_GB").locale; }]
      ]);

      table("for locale", [
        ["ja_JP", function():* { return describe(TextJustifier.getJustifierForLocale("ja_JP")); }],
        ["zh", function():* { return describe(TextJustifier.getJustifierForLocale("zh")); }],
        ["ko_KR", function():* { return describe(TextJustifier.getJustifierForLocale("ko_KR")); }],
        ["JA", function():* { return describe(TextJustifier.getJustifierForLocale("JA")); }],
        ["fr", function():* { return describe(TextJustifier.getJustifierForLocale("fr")); }],
        ["j", function():* { return describe(TextJustifier.getJustifierForLocale("j")); }],
        ["null", function():* { return describe(TextJustifier.getJustifierForLocale(null)); }]
      ]);

      table("clones", [
        ["space 0.2, 0.5, 3 with letter spacing", function():* {
          var j:SpaceJustifier = new SpaceJustifier("de", "allIncludingLast", true);
          j.minimumSpacing = 0.2;
          j.optimumSpacing = 0.5;
          j.maximumSpacing = 3;
          var c:SpaceJustifier = SpaceJustifier(j.clone());
          return [c != j, c.locale, c.lineJustification, c.letterSpacing, c.minimumSpacing, c.optimumSpacing,
                  c.maximumSpacing];
        }],
        ["East Asian composing trailing spaces", function():* {
          var j:EastAsianJustifier = new EastAsianJustifier("zh_TW", "allButMandatoryBreak", "pushOutOnly");
          j.composeTrailingIdeographicSpaces = true;
          var c:EastAsianJustifier = EastAsianJustifier(j.clone());
          return [c != j, c.locale, c.lineJustification, c.justificationStyle, c.composeTrailingIdeographicSpaces];
        }]
      ]);
    }

    private static function describe(j:TextJustifier):String {
      return getQualifiedClassName(j).split("::").pop() + " " + j.locale + " " + j.lineJustification +
             (j is SpaceJustifier ? " " + SpaceJustifier(j).letterSpacing : " " + EastAsianJustifier(j).justificationStyle);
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
