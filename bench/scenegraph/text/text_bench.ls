// The scene graph's bitmap-font layout of a 2,000-character paragraph with the built-in mini font,
// without a GPU context: the font's sheet is a texture of its size without a GPU object, and the
// glyphs are placed as a sprite of glyph images (BitmapFont.createSprite: line breaking, kerning,
// alignment, one image a glyph). A text field's own path batches the same places into a mesh batch,
// whose effect needs the running instance's Stage3D, which lsrun and Node lack. "layout" wraps the
// paragraph in a box it fits, "autoscale" lets it shrink into a smaller box. Each kernel prints its
// name, its milliseconds over all runs and a checksum (the glyphs placed and their last x); the same
// sources run on Node through bench/ls_to_js.
import lumio.geom.Matrix;
import lumio.utils.getTimer;

import skylark.display.DisplayObject;
import skylark.display.Sprite;
import skylark.text.BitmapFont;
import skylark.text.MiniFontXml;
import skylark.text.TextFormat;
import skylark.text.TextOptions;
import skylark.textures.Texture;

// The mini font's 128x64 sheet at scale 1, without a GPU object.
class SheetTexture extends Texture {
  private var _matrix:Matrix = new Matrix();

  public function SheetTexture() {
    super();
  }

  override public function get width():Number { return 128; }
  override public function get height():Number { return 64; }
  override public function get transformationMatrix():Matrix { return _matrix; }
  override public function get transformationMatrixToRoot():Matrix { return _matrix; }
}

class TextBench {
  public static const CHARACTERS:int = 2000;
  public static const RUNS:int = 20;

  private var font:BitmapFont = new BitmapFont(new SheetTexture(), MiniFontXml.xml);
  private var paragraph:String;

  public function TextBench() {
    var words:Array = ["Lumio", "lays", "out", "text", "with", "bitmap", "fonts,", "kerning", "AV", "and", "Wa;",
                       "words", "break", "after", "spaces", "12345", "quick", "brown", "fox."];
    var text:String = "";
    for (var i:int = 0; text.length < CHARACTERS; i++) text += words[(i * 7) % words.length] + " ";
    paragraph = text.substr(0, CHARACTERS);
  }

  private function kernel(name:String, width:Number, height:Number, options:TextOptions):void {
    var format:TextFormat = new TextFormat("mini", -1, 0xffffff, "center", "top");
    var sum:Number = 0;
    var start:int = getTimer();
    for (var run:int = 0; run < RUNS; run++) {
      var sprite:Sprite = font.createSprite(width, height, paragraph, format, options);
      var last:DisplayObject = sprite.getChildAt(sprite.numChildren - 1);
      sum += sprite.numChildren + last.x;
    }
    trace(name, getTimer() - start, sum);
  }

  public function run():void {
    kernel("layout", 400, 2000, new TextOptions(true, false));
    kernel("autoscale", 300, 200, new TextOptions(true, true));
  }
}

new TextBench().run();
