// Style sheets: CSS text parsed into named styles, the styles kept as copies and translated into
// TextFormats, the readers of font-family lists and colours behind them, and a field holding a sheet.
package {
  import lumio.display.MovieClip;
  import lumio.text.StyleSheet;
  import lumio.text.TextField;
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
      for each (var c:Object in cases) trace("transform", describe(c), formatText(sheet.transform(c)));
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

      // A field with a style sheet takes no formats or text edits from script until it is taken away.
      var field:TextField = new TextField();
      field.text = "abc";
      field.styleSheet = sheet;
      trace("field sheet", field.styleSheet === sheet);
      var edits:Array = [
        function():void { field.defaultTextFormat = new TextFormat(); },
        function():void { field.setTextFormat(new TextFormat()); },
        function():void { field.replaceText(0, 1, "x"); },
        function():void { field.replaceSelectedText("x"); },
        function():void { field.appendText("x"); },
        function():void { field.replaceText(0, 1, null); },
        function():void { field.setTextFormat(null); }
      ];
      for each (var edit:Function in edits) trace("styled edit", errorOf(edit), field.text);
      trace("not a sheet", errorOf(function():void { field.styleSheet = Object(new TextFormat()); }));
      field.styleSheet = null;
      field.appendText("d");
      trace("unstyled", field.styleSheet, field.text);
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
