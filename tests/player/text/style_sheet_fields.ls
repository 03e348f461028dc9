// HTML text shown through a style sheet: tag, class and link styles, display styles of tags outside
// the markup dialect, restyling when the sheet changes, plain text read as markup, detaching.
package {
  import lumio.display.MovieClip;
  import lumio.text.StyleSheet;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class style_sheet_fields extends MovieClip {
    public function style_sheet_fields() {
      var sheet:StyleSheet = new StyleSheet();
      // Values keep the blanks before "}", so the words end at ";".
      sheet.parseCSS("p { color: #ff0000; font-size: 20 } .big { font-size: 30; font-weight: bold;}\n" +
                     "a:link { color: #0000ff; text-decoration: underline;} a { font-style: italic;}\n" +
                     ".note { color: #00ff00 } hide { display: none;} title { font-size: 25 }\n" +
                     "em { font-style: italic; display: inline;} li { margin-left: 8 } odd { display: odd;}\n" +
                     "loose { font-weight: bold }");
      var field:TextField = new TextField();
      field.width = 300;
      field.multiline = true;
      addChild(field);
      field.styleSheet = sheet;
      field.htmlText = "<p>red <span class='big'>big</span> <a href='event:x'>link</a> " +
                       "<a href='event:y' class='note'>note</a></p><title>T</title>x<em>e</em>y<hide>gone</hide>" +
                       "z<li>item</li><unknown>u</unknown><odd>o</odd><loose>w</loose>";
      trace("text", JSON.stringify(field.text));
      var text:String = field.text;
      for (var i:int = 0; i < text.length; i++) {
        if (i == 0 || describe(field.getTextFormat(i - 1, i)) != describe(field.getTextFormat(i, i + 1))) {
          trace(i, JSON.stringify(text.charAt(i)), describe(field.getTextFormat(i, i + 1)));
        }
      }

      // A changed sheet restyles the fields that show it (and only those), on the stage or not.
      sheet.setStyle("p", {color: "#123456"});
      trace("restyled", describe(field.getTextFormat(0, 1)), describe(field.getTextFormat(4, 5)));
      sheet.clear();
      trace("cleared", describe(field.getTextFormat(0, 1)), JSON.stringify(field.text));

      // Plain text through a sheet is read as markup.
      var plain:TextField = new TextField();
      var bold:StyleSheet = new StyleSheet();
      bold.parseCSS(".b { font-weight: bold; }");
      plain.styleSheet = bold;
      plain.text = "<span class='b'>x</span>y";
      trace("plain", JSON.stringify(plain.text), plain.getTextFormat(0, 1).bold, plain.getTextFormat(1, 2).bold);
      // A tag named like a property every object inherits names no style.
      plain.htmlText = "<constructor>c</constructor><span class='b'>d</span>";
      trace("inherited name", JSON.stringify(plain.text), plain.getTextFormat(0, 1).bold, plain.getTextFormat(1, 2).bold);

      // Attaching a sheet restyles the text already there; detaching keeps the formats and takes
      // edits again.
      var later:TextField = new TextField();
      later.htmlText = "<p>one</p>";
      later.styleSheet = sheet;
      sheet.setStyle("p", {fontWeight: "bold"});
      trace("off stage", later.getTextFormat(0, 1).bold);
      later.styleSheet = bold;
      later.htmlText = "<span class='b'>two</span>";
      later.styleSheet = null;
      trace("detached", JSON.stringify(later.text), later.getTextFormat(0, 1).bold);
      later.setTextFormat(new TextFormat(null, 30));
      trace("edited", later.getTextFormat(0, 1).size);
    }

    private static function describe(f:TextFormat):String {
      var parts:Array = [f.size, f.color == null ? null : f.color.toString(16), f.bold, f.italic, f.underline];
      if (f.url) parts.push(f.url);
      if (f.leftMargin) parts.push("margin " + f.leftMargin);
      return parts.join(" ");
    }
  }
}
