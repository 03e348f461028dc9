// Text fields on the stage drawn the same in the cpu, direct and gpu render modes: a field of the advanced
// renderer enlarged until its glyph passes the largest glyph bitmap (filled from its outline on
// both), a device-font field masking a square, which clips by its glyphs' outlines, and a turned and
// a greatly enlarged device-font field, placed from their face's outlines.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class field_gpu extends MovieClip {
    public var huge:TextField;

    public function field_gpu() {
      addEventListener(Event.ENTER_FRAME, show);
    }

    private function show(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, show);
      // The joint of the "T"'s bar and stem near the stage's middle, at an em of 1,536 pixels.
      huge.scaleX = huge.scaleY = 64;
      huge.x = -475;
      huge.y = -529;
      trace("huge glyph shown", inkOf(this, 0xFFFFFF) > 4000);

      var square:Shape = new Shape();
      square.graphics.beginFill(0xC02040);
      square.graphics.drawRect(130, 10, 100, 60);
      square.graphics.endFill();
      addChild(square);
      var mask:TextField = new TextField();
      mask.defaultTextFormat = new TextFormat("Liberation Serif", 40);
      mask.text = "Mask";
      mask.x = 130;
      mask.y = 10;
      addChild(mask);
      square.mask = mask;

      var turned:TextField = new TextField();
      turned.defaultTextFormat = new TextFormat("Liberation Serif", 24, 0x208040);
      turned.text = "Turned";
      turned.x = 20;
      turned.y = 40;
      turned.rotation = 30;
      addChild(turned);

      var large:TextField = new TextField();
      large.defaultTextFormat = new TextFormat("Liberation Serif", 24, 0x804020);
      large.text = "l";
      large.scaleX = large.scaleY = 40;
      large.x = 40;
      large.y = -300;
      addChild(large);
      trace("fields shown: " + numChildren);
    }

    // The pixels of what a display object shows (on the stage's 240 by 120) unlike a colour.
    private static function inkOf(shown:MovieClip, paper:uint):int {
      var image:BitmapData = new BitmapData(240, 120, false, paper);
      image.draw(shown);
      var ink:int = 0;
      for (var y:int = 0; y < 120; y++) {
        for (var x:int = 0; x < 240; x++) ink += image.getPixel(x, y) != paper ? 1 : 0;
      }
      return ink;
    }
  }
}
