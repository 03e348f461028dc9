// The vector debug drawer: every figure becomes path commands on the Graphics of one Shape, its
// `display`, clipped to the drawer's rectangle. Points are given in world coordinates and go through
// the drawer's transform; radii are scaled by its length scale. Colours are 0xRRGGBB (a top byte is
// ignored). A weak vector argument is released once the call has read it.
package vodi.util {
  import vodi.geom.AABB;
  import vodi.geom.Vec2;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_Debug;
  import vpp_vodi.util.VPP_DebugSpring;
  import vpp_vodi.util.VPP_ShapeDebug;

  public class ShapeDebug extends Debug {
    public var vpp_inner_zn:VPP_ShapeDebug = null;
    // The line thickness of every outline, the world walk's included.
    public var thickness:Number = 0.1;

    public function ShapeDebug(width:int, height:int, bgColour:int = 0x333333) {
      super();
      vpp_inner_zn = new VPP_ShapeDebug(width, height);
      vpp_inner_zn.outer_zn = this;
      vpp_inner = vpp_inner_zn;
      vpp_inner.outer = this;
      this.bgColour = bgColour;
    }

    override public function draw(object:*):void {
      vpp_inner_zn.draw_object(object);
    }

    override public function clear():void {
      vpp_inner_zn.clear();
    }

    override public function drawLine(start:Vec2, end:Vec2, colour:int):void {
      var d:VPP_ShapeDebug = vpp_inner_zn;
      d.fig_colour(colour);
      d.map(start);
      d.fig_move(d.mx, d.my);
      d.map(end);
      d.fig_line(d.mx, d.my);
      VPP_Debug.consume(start);
      VPP_Debug.consume(end);
    }

    // All three points are mapped before the curve is drawn.
    override public function drawCurve(start:Vec2, control:Vec2, end:Vec2, colour:int):void {
      var d:VPP_ShapeDebug = vpp_inner_zn;
      d.fig_colour(colour);
      d.map(start);
      var sx:Number = d.mx;
      var sy:Number = d.my;
      d.map(control);
      var cx:Number = d.mx;
      var cy:Number = d.my;
      d.map(end);
      d.path.curve(sx, sy, cx, cy, d.mx, d.my);
      VPP_Debug.consume(start);
      VPP_Debug.consume(control);
      VPP_Debug.consume(end);
    }

    override public function drawCircle(position:Vec2, radius:Number, colour:int):void {
      vpp_inner_zn.fig_colour(colour);
      circle(position, radius, false);
    }

    override public function drawFilledCircle(position:Vec2, radius:Number, colour:int):void {
      vpp_inner_zn.begin_fill(colour);
      circle(position, radius, true);
      vpp_inner_zn.end_fill();
    }

    private function circle(position:Vec2, radius:Number, filled:Boolean):void {
      var d:VPP_ShapeDebug = vpp_inner_zn;
      d.map(position);
      d.path.circle(d.mx, d.my, d.xnull ? radius : d.xdet * radius, filled);
      VPP_Debug.consume(position);
    }

    // The fill closes the triangle.
    override public function drawFilledTriangle(p0:Vec2, p1:Vec2, p2:Vec2, colour:int):void {
      var d:VPP_ShapeDebug = vpp_inner_zn;
      d.map(p0);
      d.poly_x[0] = d.mx;
      d.poly_y[0] = d.my;
      d.map(p1);
      d.poly_x[1] = d.mx;
      d.poly_y[1] = d.my;
      d.map(p2);
      d.poly_x[2] = d.mx;
      d.poly_y[2] = d.my;
      d.fig_polygon(3, colour, true);
      VPP_Debug.consume(p0);
      VPP_Debug.consume(p1);
      VPP_Debug.consume(p2);
    }

    // The box brought up to date by its owner first; under a transform a five-point closed path,
    // even for a pure translation.
    override public function drawAABB(aabb:AABB, colour:int):void {
      var d:VPP_ShapeDebug = vpp_inner_zn;
      var box:VPP_AABB = aabb.vpp_inner;
      d.fig_colour(colour);
      if (box._validate != null) box._validate();
      d.box_figure(box, d.xform, d.xnull);
    }

    override public function drawSpring(start:Vec2, end:Vec2, colour:int, coils:int = 3, radius:Number = 3.0):void {
      VPP_DebugSpring.draw(this, start, end, colour, coils, radius);
    }

    override public function drawPolygon(polygon:*, colour:int):void {
      vpp_inner_zn.polygon_figure(polygon, colour, false);
    }

    override public function drawFilledPolygon(polygon:*, colour:int):void {
      vpp_inner_zn.polygon_figure(polygon, colour, true);
    }
  }
}
