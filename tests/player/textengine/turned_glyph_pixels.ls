// Glyphs turned on their lines (an element format's textRotation, each of the four turns) drawn on the
// stage in the cpu and the gpu render modes: "Rg" at 28 pixels in an embedded CFF font, whose glyphs the
// cpu mode fills from their outlines and the gpu mode places as anti-aliased glyph images turned with
// them, and in a device font, whose glyph images both modes turn pixel for pixel. The wrapper compares
// the two modes' pixels over each line's cell.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class turned_glyph_pixels extends MovieClip {
    public function turned_glyph_pixels() {
      var fonts:Array = [["embedded", new FontDescription("Free CFF", "normal", "normal", "embeddedCFF")],
                         ["device", new FontDescription("Liberation Serif", "normal", "normal", "device")]];
      var turns:Array = [TextRotation.ROTATE_0, TextRotation.ROTATE_90, TextRotation.ROTATE_180, TextRotation.ROTATE_270];
      for (var f:int = 0; f < fonts.length; ++f) {
        for (var t:int = 0; t < turns.length; ++t) {
          var format:ElementFormat = new ElementFormat(fonts[f][1], 28, 0x000000);
          format.textRotation = turns[t];
          var l:TextLine = new TextBlock(new TextElement("Rg", format)).createTextLine(null, 4000);
          l.x = 10 + t * 60;
          l.y = 40 + f * 60;
          addChild(l);
          // Turned about their pens, the glyphs stay within 35 pixels above the baseline and 20 below it.
          trace(["cell", fonts[f][0] + "-" + turns[t], l.x - 5, l.y - 35, 60, 55].join(" "));
        }
      }
    }
  }
}
