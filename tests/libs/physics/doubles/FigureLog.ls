// A debug drawer that draws nothing and logs the figure operations the shared world walk, arbiter
// marks and polygon forms call on it, one line each, coordinates rounded to 1/1000 and colours in
// hexadecimal: what every drawer receives before it turns figures into its own output. `drawer` is
// its public side, whose settings the walk reads.
package doubles {
  import vodi.util.Debug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_Debug;

  public class FigureLog extends VPP_Debug {
    public var drawer:Debug = new Debug();
    public var lines:Array = [];

    public function FigureLog(width:int = 100, height:int = 100) {
      super(width, height);
      drawer.vpp_inner = this;
      outer = drawer;
      setbg(0x333333);
    }

    private static function n(v:Number):String {
      return String(Math.round(v * 1000) / 1000);
    }

    private static function colourText(colour:int):String {
      var text:String = uint(colour).toString(16).toUpperCase();
      while (text.length < 8) text = "0" + text;
      return "0x" + text;
    }

    // The logged lines since the last call, then none.
    public function take():String {
      var text:String = lines.join("\n");
      lines = [];
      return text;
    }

    override public function fig_colour(colour:int):void {
      lines.push("colour " + colourText(colour));
    }

    override public function fig_move(x:Number, y:Number):void {
      lines.push("move " + n(x) + " " + n(y));
    }

    override public function fig_line(x:Number, y:Number):void {
      lines.push("line " + n(x) + " " + n(y));
    }

    override public function fig_circle(x:Number, y:Number, radius:Number):void {
      lines.push("circle " + n(x) + " " + n(y) + " " + n(radius));
    }

    override public function fig_mark(x:Number, y:Number, radius:Number):void {
      lines.push("mark " + n(x) + " " + n(y) + " " + n(radius));
    }

    override public function fig_rect(box:VPP_AABB):void {
      lines.push("rect " + n(box.minx) + " " + n(box.miny) + " " + n(box.maxx) + " " + n(box.maxy));
    }

    override public function fig_polygon(count:int, colour:int, filled:Boolean):void {
      var points:Array = [];
      for (var i:int = 0; i < count; ++i) points.push(n(poly_x[i]) + " " + n(poly_y[i]));
      lines.push((filled ? "filled " : "polygon ") + colourText(colour) + " [" + points.join(", ") + "]");
    }
  }
}
