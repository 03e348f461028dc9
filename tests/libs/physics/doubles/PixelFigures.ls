// A debug drawer that draws nothing and prints the figures the shared world walk, arbiter marks and
// polygon forms hand it as the whole-pixel primitives of the bitmap drawer's rules, for bitmap_oracle
// (tests/libs/physics/debug/): each point rounded by R(v) = ToInt32(v + 0.5), segments from the pen
// to the next point (none from the engine's unbounded mark), circle shapes at their rounded radius, centre marks of radius 1, a box without a
// transform as the lines of its bounded sides, polygons as their edges or an even-odd fill. `drawer`
// is its public side, whose settings the walk reads.
package doubles {
  import vodi.util.Debug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_Debug;

  public class PixelFigures extends VPP_Debug {
    public var drawer:Debug = new Debug();
    private var colour:int = 0;
    private var penX:Number = 0;
    private var penY:Number = 0;

    public function PixelFigures(width:int, height:int, bgColour:int) {
      super(width, height);
      drawer.vpp_inner = this;
      outer = drawer;
      setbg(bgColour);
    }

    private static function r(v:Number):int {
      return int(v + 0.5);
    }

    private static function word(colour:int):String {
      return uint(colour | 0xFF000000).toString(16);
    }

    // A segment from or to a point at the engine's unbounded mark (+-1.79e308) draws nothing.
    private function line(x0:Number, y0:Number, x1:Number, y1:Number, col:int):void {
      if (Math.max(Math.abs(x0), Math.abs(y0), Math.abs(x1), Math.abs(y1)) < 1.79e308) {
        trace("line", r(x0), r(y0), r(x1), r(y1), word(col));
      }
    }

    override public function fig_colour(colour:int):void {
      this.colour = colour;
    }

    override public function fig_move(x:Number, y:Number):void {
      penX = x;
      penY = y;
    }

    override public function fig_line(x:Number, y:Number):void {
      line(penX, penY, x, y, colour);
      penX = x;
      penY = y;
    }

    override public function fig_circle(x:Number, y:Number, radius:Number):void {
      trace("circle", r(x), r(y), r(radius), word(colour));
    }

    override public function fig_mark(x:Number, y:Number, radius:Number):void {
      trace("circle", r(x), r(y), 1, word(colour));
    }

    // The sides in the order left, right, top, bottom; a box whose sides are all bounded here.
    override public function fig_rect(box:VPP_AABB):void {
      line(box.minx, box.miny, box.minx, box.maxy, colour);
      line(box.maxx, box.miny, box.maxx, box.maxy, colour);
      line(box.minx, box.miny, box.maxx, box.miny, colour);
      line(box.minx, box.maxy, box.maxx, box.maxy, colour);
    }

    override public function fig_polygon(count:int, colour:int, filled:Boolean):void {
      if (filled) {
        var points:Array = [];
        for (var k:int = 0; k < count; ++k) points.push(poly_x[k], poly_y[k]);
        trace("poly", word(colour), count, points.join(" "));
        return;
      }
      for (var i:int = 0; i < count; ++i) {
        var j:int = i + 1 == count ? 0 : i + 1;
        line(poly_x[i], poly_y[i], poly_x[j], poly_y[j], colour);
      }
    }
  }
}
