// Style sheets: CSS text parsed into named styles, the styles kept as copies and translated into
// TextFormats, and the readers of font-family lists and colours behind them.
package {
  import lumio.display.MovieClip;
  import lumio.text.StyleSheet;
  import lumio.text.TextFormat;

  public class style_sheet extends MovieClip {
    public function style_sheet() {
      var sheet:StyleSheet = new StyleSheet();
      trace("new", sheet.styleNames.length, sheet.getStyle("p"));
      sheet.parseCSS("H1, .Note { font-size: 14.7px; font-family: \"Times New Roman\", sans-serif; }\n" +
                     "a:hover{color:#ff0000 ;text-decoration : underline}\np { font-weight: bold; font-style: italic }");
      trace("names", sheet.styleNames.sort().join(" "));
      for each (var name:String in ["h1", ".note", "a:hover", "p"]) trace(name, describe(sheet.getStyle(name)));
      var h1:TextFormat = sheet.transform(sheet.getStyle("h1"));
      trace("h1 format", h1.size, h1.font);
      var p:TextFormat = sheet.transform(sheet.getStyle("p"));
      trace("p format", p.bold, p.italic, p.underline);
      var link:TextFormat = sheet.transform({color: "#ff0000  ", textDecoration: "underline"});
      trace("link format", link.color.toString(16), link.underline);

      // Bad CSS changes nothing.
      for each (var css:String in ["a b { color: red }", "p { color: red", "a, b", "q{x y:1}"]) {
        sheet.parseCSS(css);
        trace("bad", JSON.stringify(css), sheet.styleNames.length);
      }

      // The translation table.
      var cases:Array = [
        {fontSize: "0"}, {fontSize: "-3"}, {fontSize: "14.7"}, {fontSize: "12px"},
        {letterSpacing: "1.5", marginLeft: "1.5"}, {fontWeight: "Bold"}, {fontWeight: "bold", fontStyle: "italic"}, {fontWeight: "normal", fontStyle: "normal"}, {textDecoration: "line-through"},
        {textDecoration: "none"}, {kerning: "true"}, {kerning: "false"}, {textAlign: "center", display: "inline"},
        {marginRight: "7", leading: "3", textIndent: "-2"}, {color: "#12345678"}, {color: "#abc"},
        {fontFamily: "mono, Serif"}, {fontFamily: "\"\""}, {fontSize: ""}
      ];
      for each (var c:Object in cases) trace("transform", JSON.stringify(c), formatText(sheet.transform(c)));
      trace("transform null", sheet.transform(null), sheet.transform(undefined));

      // Copies in and out: the caller's objects are not the sheet's.
      var style:Object = {color: "#00ff00"};
      sheet.setStyle("Em", style);
      style.color = "#0000ff";
      var back:Object = sheet.getStyle("EM");
      back.color = "#ffffff";
      trace("em", describe(sheet.getStyle("em")), sheet.styleNames.indexOf("em") >= 0);
      sheet.setStyle("nothing", null);
      trace("null style", describe(sheet.getStyle("nothing")), sheet.getStyle("never"));
      trace("null name", errorOf(function():void { sheet.getStyle(null); }),
            errorOf(function():void { sheet.setStyle(null, {}); }));
      sheet.clear();
      trace("cleared", sheet.styleNames.length, sheet.getStyle("em"));
      sheet.parseCSS("");
      trace("empty", sheet.styleNames.length);
    }

    private static function describe(style:Object):String {
      if (style == null) return String(style);
      var names:Array = [];
      for (var name:String in style) names.push(name);
      names.sort();
      var parts:Array = [];
      for each (var n:String in names) parts.push(JSON.stringify(n) + "=" + JSON.stringify(style[n]));
      return "{" + parts.join(" ") + "}";
    }

    private static function formatText(f:TextFormat):String {
      return [f.align, f.size, f.underline, f.leftMargin, f.rightMargin, f.leading, f.kerning, f.letterSpacing,
              f.font, f.display, f.bold, f.italic, f.indent, f.color].join(",");
    }

    private static function errorOf(f:Function):String {
      try {
        f();
      } catch (e:Error) {
        return e.errorID + "";
      }
      return "none";
    }
  }
}
