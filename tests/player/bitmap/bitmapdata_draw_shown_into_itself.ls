// A bitmap drawn into itself through a display object showing it, moved up to three pixels along
// its rows and columns either way, rotated and scaled, opaque and translucent, sampled plainly and
// smoothed: its pixels are those the same drawing paints from a copy of the bitmap.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.geom.Matrix;

  public class bitmapdata_draw_shown_into_itself extends MovieClip {
    public function bitmapdata_draw_shown_into_itself() {
      var placements:Array = [];
      for (var dy:int = -3; dy <= 3; dy++) {
        for (var dx:int = -3; dx <= 3; dx++) {
          placements.push({name: "moved " + dx + "," + dy, matrix: new Matrix(1, 0, 0, 1, dx, dy)});
        }
      }
      var rotated:Matrix = new Matrix();
      rotated.rotate(0.35);
      rotated.translate(2, -1);
      placements.push({name: "rotated", matrix: rotated});
      placements.push({name: "scaled", matrix: new Matrix(1.5, 0, 0, 0.75, 1, 1)});
      for each (var transparent:Boolean in [true, false]) {
        for each (var smoothing:Boolean in [false, true]) {
          var differingPlacements:int = 0;
          for each (var placement:Object in placements) {
            var drawn:BitmapData = striped(transparent);
            drawn.draw(showing(drawn, smoothing), placement.matrix);
            var fromCopy:BitmapData = striped(transparent);
            fromCopy.draw(showing(striped(transparent), smoothing), placement.matrix);
            var count:int = differing(drawn, fromCopy);
            if (count != 0) {
              trace("  " + placement.name + ": " + count + " pixels differ");
              differingPlacements++;
            }
          }
          trace((transparent ? "translucent" : "opaque") + (smoothing ? " smoothed: " : ": ") + differingPlacements +
                " of " + placements.length + " placements differ");
        }
      }
    }

    // 300 x 7 pixels; a transparent one has one pixel in four translucent.
    private static function striped(transparent:Boolean):BitmapData {
      var bitmap:BitmapData = new BitmapData(300, 7, transparent, 0);
      for (var y:int = 0; y < bitmap.height; y++) {
        for (var x:int = 0; x < bitmap.width; x++) {
          var alpha:uint = (x + y) % 4 == 0 ? 0x40 : 0xFF;
          bitmap.setPixel32(x, y, alpha * 0x1000000 + ((x * 7) % 256) * 0x10000 + (y * 40) * 0x100 + x % 256);
        }
      }
      return bitmap;
    }

    private static function showing(bitmap:BitmapData, smoothing:Boolean):Sprite {
      var holder:Sprite = new Sprite();
      holder.addChild(new Bitmap(bitmap, "auto", smoothing));
      return holder;
    }

    private static function differing(first:BitmapData, second:BitmapData):int {
      var a:Vector.<uint> = first.getVector(first.rect), b:Vector.<uint> = second.getVector(second.rect);
      var count:int = 0;
      for (var i:int = 0; i < a.length; i++) {
        if (a[i] != b[i]) count++;
      }
      return count;
    }
  }
}
