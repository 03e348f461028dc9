// The compiled side of bitmap_font_fuzz: the input is a bitmap-font description, and its length
// picks the font texture's scale (-1 to 2.5 in halves, 0 and a negative scale included). Text that is
// no XML is refused by the XML parser; any XML must give a font whose every listed code has its
// glyph, and a layout of its own characters plus one it lacks, wrapped, shrunk and cut, must place
// only glyphs of the font. The entry answers the number of glyphs, or -1 for text that is no XML.
package fuzzentry {
  import lumio.utils.ByteArray;

  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.text.BitmapFont;
  import skylark.text.TextFormat;
  import skylark.text.TextOptions;
  import skylark.textures.Texture;

  public class BitmapFontEntry {
    public static function run(input:ByteArray):int {
      var scale:Number = (input.length % 8 - 2) / 2;
      var xml:XML;
      try {
        xml = new XML(input.readUTFBytes(input.bytesAvailable));
      } catch (error:TypeError) {
        return -1;
      }
      var font:BitmapFont = new BitmapFont(new FixedSizeTexture(scale), xml);
      var ids:Vector.<int> = font.getCharIDs();
      var text:String = "";
      for each (var id:int in ids) {
        if (font.getChar(id) == null) throw new Error("listed code without glyph");
        if (text.length < 200) text += String.fromCharCode(id) + (text.length % 7 == 3 ? " " : "");
      }
      text += "\u0001\n";
      var format:TextFormat = new TextFormat(font.name, 12, 0, "right", "bottom");
      for each (var options:TextOptions in [new TextOptions(true, false), new TextOptions(true, true),
                                            new TextOptions(false, false)]) {
        var sprite:Sprite = font.createSprite(100, 50, text, format, options);
        for (var i:int = 0; i < sprite.numChildren; ++i) {
          var glyph:Image = sprite.getChildAt(i) as Image;
          if (glyph == null || glyph.texture == null) throw new Error("placed something that is no glyph");
        }
      }
      font.hasChars(text);
      return ids.length;
    }
  }
}

import lumio.geom.Matrix;

import skylark.textures.Texture;

// A font texture of 256 x 128 points without a GPU object; images of its glyphs map their texture
// coordinates through its identity matrix.
class FixedSizeTexture extends Texture {
  private var _scale:Number;
  private var _matrix:Matrix = new Matrix();

  public function FixedSizeTexture(scale:Number) {
    _scale = scale;
  }

  override public function get width():Number { return 256; }
  override public function get height():Number { return 128; }
  override public function get scale():Number { return _scale; }
  override public function get transformationMatrix():Matrix { return _matrix; }
  override public function get transformationMatrixToRoot():Matrix { return _matrix; }
}
