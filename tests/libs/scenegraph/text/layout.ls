// Bitmap-font layout on the headless GPU, read from createSprite's images. The mini font's cases
// (word wrap after the last space, words longer than the box, shrinking to fit, cut lines, CR LF, a
// trailing newline, alignment offsets, scaled sizes, missing characters) print their glyphs as
// "ID@X,Y*SCALE". The test font from make_test_font.py prints single lines as
// "pen|CASE|SIZE|KERNING|TEXT|GLYPHS", which layout_oracle.py checks against its own reading of
// testfont.xml; the same font without a space glyph reports every space and breaks inside words.
package {
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.utils.Dictionary;

  import skylark.core.Skylark;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.display.Stage;
  import skylark.rendering.Painter;
  import skylark.text.BitmapFont;
  import skylark.text.TextFormat;
  import skylark.text.TextOptions;
  import skylark.textures.Texture;

  public class layout extends lumio.display.Sprite {
    private var _loader:Loader;
    private var _xml:URLLoader;
    private var _noSpaceXml:URLLoader;

    public function layout() {
      Skylark.withPainter(new Stage(64, 64), new Painter(stage.stage3Ds[0]));
      _xml = new URLLoader();
      _noSpaceXml = new URLLoader();
      _loader = new Loader();
      _xml.addEventListener(Event.COMPLETE, function (event:Event):void {
        _noSpaceXml.load(new URLRequest("testfont_nospace.xml"));
      });
      _noSpaceXml.addEventListener(Event.COMPLETE, function (event:Event):void {
        _loader.load(new URLRequest("testfont.png"));
      });
      _loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function (event:Event):void {
        stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
        stage.stage3Ds[0].requestContext3D("auto", "standard");
      });
      _xml.load(new URLRequest("testfont.xml"));
    }

    private function onContext(event:Event):void {
      miniCases();
      var sheet:Texture = Texture.fromBitmapData(Bitmap(_loader.content).bitmapData);
      testFontCases(new BitmapFont(sheet, new XML(_xml.data)));
      noSpaceCases(new BitmapFont(sheet, new XML(_noSpaceXml.data)));
    }

    // The glyphs createSprite places, as ID@X,Y*SCALE in the sprite's order.
    private static function glyphs(font:BitmapFont, width:Number, height:Number, text:String,
                                   format:TextFormat, options:TextOptions = null):String {
      var ids:Dictionary = new Dictionary();
      for each (var id:int in font.getCharIDs()) ids[font.getChar(id).texture] = id;
      var placed:skylark.display.Sprite = font.createSprite(width, height, text, format, options);
      var shown:Array = [];
      for (var i:int = 0; i < placed.numChildren; ++i) {
        var image:Image = placed.getChildAt(i) as Image;
        shown.push(ids[image.texture] + "@" + image.x + "," + image.y + "*" + image.scale);
      }
      return shown.length ? shown.join(" ") : "(nothing)";
    }

    private function miniCases():void {
      var font:BitmapFont = new BitmapFont();
      var wrap:TextOptions = new TextOptions(true, false);
      var shrink:TextOptions = new TextOptions(true, true);
      var cut:TextOptions = new TextOptions(false, false);
      // label, width, height, text, size, horizontal and vertical alignment, options
      var cases:Array = [
        ["break after the last space", 20, 30, "AA AAA", 8, "left", "top", wrap],
        ["word longer than the box", 20, 30, "AAAAA", 8, "left", "top", wrap],
        ["word longer than the box shrinks", 20, 30, "AAAAA", 8, "left", "top", shrink],
        ["size 3.5 tried once more at 2.5", 10, 30, "AAAAA", 3.5, "left", "top", shrink],
        ["size 3 is never reduced", 8, 30, "AAAAA", 3, "left", "top", shrink],
        ["cut to the next newline", 20, 30, "AAAA\nA", 8, "left", "top", cut],
        ["glyph wider than the box ends the text", 4, 30, "a A", 8, "left", "top", wrap],
        ["CR LF ends two lines", 20, 30, "A\r\nA", 8, "left", "top", wrap],
        ["trailing newline adds no line", 20, 20, "A\n", 8, "left", "center", wrap],
        ["no line fits", 20, 5, "A", 8, "left", "top", wrap],
        ["spaces only", 20, 20, "   ", 8, "left", "top", wrap],
        ["center center", 20, 20, "A", 8, "center", "center", wrap],
        ["right bottom uses the advance", 20, 20, "A", 8, "right", "bottom", wrap],
        ["native size times two", 40, 40, "A", -2, "left", "top", wrap],
        ["size 16", 40, 40, "A", 16, "left", "top", wrap],
        ["missing character", 40, 20, "A\u012cA", 8, "left", "top", wrap],
        ["missing character in each pass", 20, 30, "\u012cAAAAA", 8, "left", "top", shrink]
      ];
      for each (var c:Array in cases) {
        var format:TextFormat = new TextFormat("mini", c[4], 0, c[5], c[6]);
        trace(c[0] + ":", glyphs(font, c[1], c[2], c[3], format, c[7]));
      }
      var plain:TextFormat = new TextFormat("mini", 8, 0, "left", "top");
      trace("empty text:", glyphs(font, 20, 20, "", plain));
      font.getChar(66).addKerning(65, -1);
      trace("kerning on:", glyphs(font, 40, 20, "AB", plain));
      plain.kerning = false;
      trace("kerning off:", glyphs(font, 40, 20, "AB", plain));
    }

    private function testFontCases(font:BitmapFont):void {
      trace("test font", font.name, font.size, font.lineHeight, font.baseline, font.smoothing);
      var lines:Array = [["kerned", "AVATAR Test", 16, true], ["unkerned", "AVATAR Test", 16, false],
                         ["double", "Yo Wa LT", 32, true], ["native", "Yo Wa LT", -1, true],
                         ["signs", "{[(1+2)*3]} = 9!", 16, true]];
      for each (var line:Array in lines) {
        var format:TextFormat = new TextFormat("Test Sans", line[2], 0, "left", "top");
        format.kerning = line[3];
        trace(["pen", line[0], line[2], line[3] ? 1 : 0, line[1],
               glyphs(font, 1000, 100, line[1], format)].join("|"));
      }
    }

    private function noSpaceCases(font:BitmapFont):void {
      var format:TextFormat = new TextFormat("Test Sans", 16, 0, "left", "top");
      trace("without a space glyph:", glyphs(font, 25, 60, "ab cd", format));
    }
  }
}
