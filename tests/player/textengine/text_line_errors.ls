// A line that fails while it is made: this movie's character 65521, which new lines stand on, is a
// shape, so making a new line raises 2161 (reported as an uncaught error). Re-created lines take no
// new character and still succeed. The failed step leaves the chain as it was.
package {
  import lumio.display.MovieClip;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;

  public class text_line_errors extends MovieClip {
    public function text_line_errors() {
      var format:ElementFormat = new ElementFormat(new FontDescription("Free CFF", "normal", "normal", "embeddedCFF"), 20);
      var b:TextBlock = new TextBlock(new TextElement("The quick brown fox jumps over the lazy dog", format));
      var first:TextLine = b.recreateTextLine(new TextLine(), null, 100);
      trace("first: " + [first.textBlockBeginIndex, first.rawTextLength, b.textLineCreationResult]);
      var failed:TextLine = b.createTextLine(first, 100);
      trace("failed: " + [failed, b.textLineCreationResult, b.firstLine == first, b.lastLine == first,
                          first.nextLine, first.previousLine, b.firstInvalidLine,
                          b.getTextLineAtCharIndex(30) == first]);
      var second:TextLine = b.recreateTextLine(new TextLine(), first, 100);
      trace("second: " + [second.textBlockBeginIndex, second.rawTextLength, first.nextLine == second,
                          second.previousLine == first, second.nextLine, b.lastLine == second, b.firstInvalidLine]);
      var lines:Array = [];
      for (var l:TextLine = b.firstLine; l != null; l = l.nextLine) lines.push(l.textBlockBeginIndex + "+" + l.rawTextLength);
      trace("chain: " + lines.join(" "));
    }
  }
}
