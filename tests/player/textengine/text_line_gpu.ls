// Text-engine lines on the stage drawn the same in the cpu, direct and gpu render modes: a line of glyphs too
// large for a glyph bitmap (a 200 pixel em in a sprite enlarged six times), a line masking a square,
// which clips by the glyphs' outlines, a line in a device font, one mixing an embedded and a device
// face, a device line turned a quarter and a line whose glyphs are turned on it.
package {
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.text.engine.ContentElement;
  import lumio.text.engine.ElementFormat;
  import lumio.text.engine.FontDescription;
  import lumio.text.engine.GroupElement;
  import lumio.text.engine.TextBlock;
  import lumio.text.engine.TextElement;
  import lumio.text.engine.TextLine;
  import lumio.text.engine.TextRotation;

  public class text_line_gpu extends MovieClip {
    public function text_line_gpu() {
      var cff:FontDescription = new FontDescription("Free CFF", "normal", "normal", "embeddedCFF");
      var huge:Sprite = new Sprite();
      huge.scaleX = huge.scaleY = 6;
      huge.x = -60;
      huge.y = 700;
      huge.addChild(lineOf("VA", cff, 200, 0x2060C0));
      addChild(huge);

      var square:Shape = new Shape();
      square.graphics.beginFill(0xC02040);
      square.graphics.drawRect(120, 40, 120, 60);
      square.graphics.endFill();
      addChild(square);
      var mask:TextLine = lineOf("Mask", cff, 40, 0x000000);
      mask.x = 124;
      mask.y = 86;
      addChild(mask);
      square.mask = mask;
      var device:TextLine = lineOf("Device", new FontDescription("Liberation Serif", "normal", "normal", "device"), 24,
                                   0x208040);
      device.x = 120;
      device.y = 30;
      addChild(device);

      var serif:FontDescription = new FontDescription("Liberation Serif", "normal", "normal", "device");
      var mixed:TextBlock = new TextBlock(new GroupElement(new <ContentElement>[
          new TextElement("Mix", new ElementFormat(cff, 22, 0x803020)),
          new TextElement("ed", new ElementFormat(serif, 22, 0x803020))]));
      var mixedLine:TextLine = mixed.createTextLine(null, 4000);
      mixedLine.x = 4;
      mixedLine.y = 24;
      addChild(mixedLine);

      var turned:TextBlock = new TextBlock(new TextElement("Up", new ElementFormat(serif, 22, 0x306030)));
      turned.lineRotation = TextRotation.ROTATE_90;
      var turnedLine:TextLine = turned.createTextLine(null, 4000);
      turnedLine.x = 100;
      turnedLine.y = 4;
      addChild(turnedLine);

      var glyphTurns:ElementFormat = new ElementFormat(cff, 20, 0x203080);
      glyphTurns.textRotation = TextRotation.ROTATE_270;
      var turnedGlyphs:TextLine = new TextBlock(new TextElement("Side", glyphTurns)).createTextLine(null, 4000);
      turnedGlyphs.x = 10;
      turnedGlyphs.y = 110;
      addChild(turnedGlyphs);
      trace("lines shown: " + numChildren);
    }

    private static function lineOf(text:String, font:FontDescription, size:Number, colour:uint):TextLine {
      var block:TextBlock = new TextBlock(new TextElement(text, new ElementFormat(font, size, colour)));
      return block.createTextLine(null, 4000);
    }
  }
}
