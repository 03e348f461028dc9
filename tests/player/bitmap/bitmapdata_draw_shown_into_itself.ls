// A bitmap drawn into itself through a display object showing it, moved along its rows and up a
// row: its pixels are those the same drawing paints from a copy of the bitmap.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  public class bitmapdata_draw_shown_into_itself extends MovieClip {
    public function bitmapdata_draw_shown_into_itself() {
      for each (var move:Array in [[1, 0], [3, 0], [-3, 0], [3, -1]]) {
        var placement:Matrix = new Matrix(1, 0, 0, 1, move[0], move[1]);
        var drawn:BitmapData = striped();
        drawn.draw(showing(drawn), placement);
        var fromCopy:BitmapData = striped();
        fromCopy.draw(showing(striped()), placement);
        trace("moved " + move[0] + "," + move[1] + ": " + differing(drawn, fromCopy) + " pixels differ");
      }
    }

    // 300 x 3 pixels, one in four translucent.
    private static function striped():BitmapData {
      var bitmap:BitmapData = new BitmapData(300, 3, true, 0);
      for (var y:int = 0; y < bitmap.height; y++) {
        for (var x:int = 0; x < bitmap.width; x++) {
          var alpha:uint = (x + y) % 4 == 0 ? 0x40 : 0xFF;
          bitmap.setPixel32(x, y, alpha * 0x1000000 + ((x * 7) % 256) * 0x10000 + (y * 40) * 0x100 + x % 256);
        }
      }
      return bitmap;
    }

    private static function showing(bitmap:BitmapData):Sprite {
      var holder:Sprite = new Sprite();
      holder.addChild(new Bitmap(bitmap));
      return holder;
    }

    private static function differing(first:BitmapData, second:BitmapData):int {
      var count:int = 0;
      for (var y:int = 0; y < first.height; y++) {
        for (var x:int = 0; x < first.width; x++) {
          if (first.getPixel32(x, y) != second.getPixel32(x, y)) count++;
        }
      }
      return count;
    }
  }
}
