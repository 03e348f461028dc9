// BitmapData's filter natives: the area a filter's output covers, and a filter applied from a source
// rectangle to a destination point, with the argument checks.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.filters.BlurFilter;
  import lumio.filters.ColorMatrixFilter;
  import lumio.filters.DisplacementMapFilter;
  import lumio.filters.ShaderFilter;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;

  public class bitmapdata_filters extends MovieClip {
    public function bitmapdata_filters() {
      var bitmap:BitmapData = new BitmapData(10, 10, true, 0);
      var blur:BlurFilter = new BlurFilter(4, 2, 1);
      trace("blur rect: " + bitmap.generateFilterRect(new Rectangle(2, 2, 3, 3), blur));
      trace("blur rect outside: " + bitmap.generateFilterRect(new Rectangle(20, 20, 3, 3), blur));
      var swap:ColorMatrixFilter = new ColorMatrixFilter([0, 0, 1, 0, 0,  0, 1, 0, 0, 0,  1, 0, 0, 0, 0,  0, 0, 0, 1, 0]);
      trace("colour matrix rect: " + bitmap.generateFilterRect(bitmap.rect, swap));
      attempt("generateFilterRect null filter", function ():String { return String(bitmap.generateFilterRect(bitmap.rect, null)); });

      var source:BitmapData = new BitmapData(3, 1, false, 0xFF102030);
      source.setPixel(2, 0, 0xAABBCC);
      var dest:BitmapData = new BitmapData(4, 2, false, 0xFFFFFFFF);
      dest.applyFilter(source, new Rectangle(1, 0, 5, 1), new Point(2, 1), swap);
      trace("colour matrix applied: " + row(dest, 0) + " / " + row(dest, 1));
      var dot:BitmapData = new BitmapData(5, 1, true, 0);
      dot.setPixel32(2, 0, 0xFFFFFFFF);
      var spread:BitmapData = new BitmapData(5, 1, true, 0);
      spread.applyFilter(dot, dot.rect, new Point(), new BlurFilter(3, 1, 1));
      trace("blur applied: " + row(spread, 0));
      // A map whose red channel is 192 moves each pixel by (192 - 128) * 4 / 256 = 1 to the left: wrapping
      // at the end over the whole row, and only where the map lies when it covers part of it.
      var steps:BitmapData = new BitmapData(4, 1, false, 0xFF111111);
      for (var i:int = 1; i < 4; i++) steps.setPixel(i, 0, 0x111111 * (i + 1));
      var moved:BitmapData = new BitmapData(4, 1, false, 0);
      moved.applyFilter(steps, steps.rect, new Point(), new DisplacementMapFilter(new BitmapData(4, 1, false, 0xC00000),
                                                                                 new Point(), 1, 1, 4, 0, "wrap"));
      trace("displacement wrap: " + row(moved, 0));
      moved.applyFilter(steps, steps.rect, new Point(), new DisplacementMapFilter(new BitmapData(2, 1, false, 0xC00000),
                                                                                 new Point(1, 0), 1, 1, 4, 0, "wrap"));
      trace("displacement by a map at (1, 0): " + row(moved, 0));
      attempt("applyFilter null filter", function ():String { dest.applyFilter(source, source.rect, new Point(), null); return "ok"; });
      attempt("applyFilter null point", function ():String { dest.applyFilter(source, source.rect, null, swap); return "ok"; });
      attempt("applyFilter outside", function ():String {
        dest.applyFilter(source, new Rectangle(9, 9, 1, 1), new Point(), swap);
        return "ok";
      });
      attempt("applyFilter shader", function ():String { dest.applyFilter(source, source.rect, new Point(), new ShaderFilter()); return "ok"; });
    }

    private static function row(bitmap:BitmapData, y:int):String {
      var list:Array = [];
      for (var x:int = 0; x < bitmap.width; x++) {
        var text:String = bitmap.getPixel32(x, y).toString(16).toUpperCase();
        while (text.length < 8) text = "0" + text;
        list.push(text);
      }
      return list.join(" ");
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        trace(label + ": " + operation());
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }
  }
}
