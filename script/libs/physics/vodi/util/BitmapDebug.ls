// The bitmap debug drawer: every figure is rasterised into a pixel canvas of its own, which `flush`
// copies into the BitmapData of its `display`, a Bitmap. A frame is `clear` (the background over every
// pixel), the drawing calls, `flush`. Points are given in world coordinates and go through the
// drawer's transform; radii are scaled by its length scale. Colours are 0xAARRGGBB: lines, circles,
// boxes and polygons are drawn opaque, curves, springs and triangles with the colour's own alpha,
// which a transparent canvas keeps. A weak vector argument is released once the call has read it.
//
// The canvas is the domain memory only while a call draws: each call selects it and gives the
// program's own selection back before it returns, also when it fails, so whatever the program keeps
// in its domain memory is never drawn over.
package vodi.util {
  import vodi.geom.AABB;
  import vodi.geom.Vec2;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.util.VPP_BitmapCanvas;
  import vpp_vodi.util.VPP_BitmapCurve;
  import vpp_vodi.util.VPP_BitmapDebug;
  import vpp_vodi.util.VPP_BitmapFill;
  import vpp_vodi.util.VPP_BitmapLine;
  import vpp_vodi.util.VPP_Debug;
  import vpp_vodi.util.VPP_DebugSpring;

  public class BitmapDebug extends Debug {
    public var vpp_inner_zn:VPP_BitmapDebug = null;

    public function BitmapDebug(width:int, height:int, bgColour:int = 0x333333, transparent:Boolean = false) {
      super();
      vpp_inner_zn = new VPP_BitmapDebug(width, height, bgColour, transparent);
      vpp_inner_zn.outer_zn = this;
      vpp_inner = vpp_inner_zn;
      vpp_inner.outer = this;
    }

    // Every call selects the canvas for itself, so a frame needs no preparation; kept for callers
    // that prepare each frame before they draw.
    public function prepare():void {}

    override public function clear():void {
      vpp_inner_zn.canvas.clear();
    }

    override public function flush():void {
      vpp_inner_zn.canvas.flush();
    }

    override public function draw(object:*):void {
      var canvas:VPP_BitmapCanvas = vpp_inner_zn.canvas;
      canvas.select();
      try {
        vpp_inner_zn.draw_object(object);
      } finally {
        canvas.deselect();
      }
    }

    override public function drawLine(start:Vec2, end:Vec2, colour:int):void {
      var d:VPP_BitmapDebug = vpp_inner_zn;
      d.canvas.select();
      try {
        d.map(start);
        var x:Number = d.mx;
        var y:Number = d.my;
        d.map(end);
        VPP_BitmapLine.segment(d.canvas, x, y, d.mx, d.my, colour | 0xFF000000);
      } finally {
        d.canvas.deselect();
      }
      VPP_Debug.consume(start);
      VPP_Debug.consume(end);
    }

    // All three points are mapped before the curve is drawn.
    override public function drawCurve(start:Vec2, control:Vec2, end:Vec2, colour:int):void {
      var d:VPP_BitmapDebug = vpp_inner_zn;
      d.canvas.select();
      try {
        d.map(start);
        var sx:Number = d.mx;
        var sy:Number = d.my;
        d.map(control);
        var cx:Number = d.mx;
        var cy:Number = d.my;
        d.map(end);
        VPP_BitmapCurve.curve(d.canvas, sx, sy, cx, cy, d.mx, d.my, colour);
      } finally {
        d.canvas.deselect();
      }
      VPP_Debug.consume(start);
      VPP_Debug.consume(control);
      VPP_Debug.consume(end);
    }

    override public function drawCircle(position:Vec2, radius:Number, colour:int):void {
      circle(position, radius, colour, false);
    }

    override public function drawFilledCircle(position:Vec2, radius:Number, colour:int):void {
      circle(position, radius, colour, true);
    }

    private function circle(position:Vec2, radius:Number, colour:int, filled:Boolean):void {
      var d:VPP_BitmapDebug = vpp_inner_zn;
      d.canvas.select();
      try {
        d.map(position);
        d.circle(d.mx, d.my, d.xnull ? radius : d.xdet * radius, colour | 0xFF000000, filled);
      } finally {
        d.canvas.deselect();
      }
      VPP_Debug.consume(position);
    }

    override public function drawFilledTriangle(p0:Vec2, p1:Vec2, p2:Vec2, colour:int):void {
      var d:VPP_BitmapDebug = vpp_inner_zn;
      d.canvas.select();
      try {
        d.map(p0);
        var x0:Number = d.mx;
        var y0:Number = d.my;
        d.map(p1);
        var x1:Number = d.mx;
        var y1:Number = d.my;
        d.map(p2);
        VPP_BitmapFill.triangle(d.canvas, x0, y0, x1, y1, d.mx, d.my, colour);
      } finally {
        d.canvas.deselect();
      }
      VPP_Debug.consume(p0);
      VPP_Debug.consume(p1);
      VPP_Debug.consume(p2);
    }

    // The box brought up to date by its owner first; under a transform the four lines between its
    // mapped corners, and nothing for a box with an unbounded side.
    override public function drawAABB(aabb:AABB, colour:int):void {
      var d:VPP_BitmapDebug = vpp_inner_zn;
      var box:VPP_AABB = aabb.vpp_inner;
      d.canvas.select();
      try {
        if (box._validate != null) box._validate();
        d.fig_colour(colour | 0xFF000000);
        d.box_figure(box, d.xform, d.xnull);
      } finally {
        d.canvas.deselect();
      }
    }

    override public function drawSpring(start:Vec2, end:Vec2, colour:int, coils:int = 3, radius:Number = 3.0):void {
      VPP_DebugSpring.draw(this, start, end, colour, coils, radius);
    }

    override public function drawPolygon(polygon:*, colour:int):void {
      polygon_figure(polygon, colour, false);
    }

    override public function drawFilledPolygon(polygon:*, colour:int):void {
      polygon_figure(polygon, colour, true);
    }

    private function polygon_figure(polygon:*, colour:int, filled:Boolean):void {
      var canvas:VPP_BitmapCanvas = vpp_inner_zn.canvas;
      canvas.select();
      try {
        vpp_inner_zn.polygon_figure(polygon, colour, filled);
      } finally {
        canvas.deselect();
      }
    }
  }
}
