// Fields placed from edit-text characters: flags, limits, layout and formats of their definitions,
// an embedded font's metrics (its characters only), and markup text; the fields of the application's own
// movie make no images of their markup.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class edit_text_fields extends MovieClip {
    public var outlines:TextField;
    public var markup:TextField;
    public var pictured:TextField;

    public function edit_text_fields() {
      addEventListener(Event.ENTER_FRAME, check);
    }

    private function check(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, check);
      trace("outlines", outlines.text, outlines.embedFonts, outlines.type, outlines.border, outlines.background,
            outlines.maxChars, outlines.width, outlines.height);
      var format:TextFormat = outlines.getTextFormat();
      trace("format", format.font, format.size, format.color.toString(16), format.align, format.leftMargin);
      // Only the font's characters measure: "embedded" is all in it, "xyz" is not.
      var width:Number = outlines.textWidth;
      trace("measured", width > 60, width < 120, outlines.textHeight > 15);
      outlines.text = "xyz";
      trace("missing glyphs", outlines.textWidth);
      trace("markup", escape(markup.text), markup.multiline, markup.wordWrap, markup.autoSize, markup.numLines);
      trace("html", markup.htmlText);
      trace("bold run", markup.getTextFormat(2, 6).bold, markup.getTextFormat(0, 1).bold);
      pictured.htmlText += "<img src='inline_image.png' id='later'>";
      trace("no images", escape(pictured.text), pictured.getImageReference("pic"), pictured.getImageReference("later"));
    }
  }
}
