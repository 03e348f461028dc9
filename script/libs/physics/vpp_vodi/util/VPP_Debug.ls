// The state every debug drawer shares: its size, the background colour and its channels, the viewing
// transform from world to drawer coordinates with the values derived from it, and the figure
// operations through which the shared world walk, arbiter marks and polygon forms reach a concrete
// drawer. A concrete drawer (the vector drawer over a Graphics, the bitmap drawer over its own
// rasteriser) overrides the figure operations, `setbg` when its background needs more than the
// channels, and `display_object`.
//
// Invariants: `xnull` is true exactly when `xform` is null or holds the identity; `xdet` and
// `iport` describe `xform` (the identity, so 1.0 and the drawer's rectangle, until it first changes).
package vpp_vodi.util {
  import lumio.display.DisplayObject;

  import vodi.constraint.Constraint;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.Compound;
  import vodi.shape.Shape;
  import vodi.space.Space;
  import vodi.util.Debug;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.geom.VPP_Mat23;

  public class VPP_Debug {
    public var outer:Debug = null;
    public var width:int = 0;
    public var height:int = 0;
    // The transform: absent (null) until `transform` is first read or written, then the record of
    // the live matrix for the drawer's life.
    public var xform:VPP_Mat23 = null;
    public var xnull:Boolean = true;
    // The transform's length scale, the square root of |determinant| by the fast reciprocal square
    // root and one Newton step; 0 for a singular matrix. Radii of circle shapes are scaled by it.
    public var xdet:Number = 1.0;
    // The drawer's rectangle in drawer coordinates, and in world coordinates (the bounding box of
    // its corners under the inverse transform), against which the walks of a space cull.
    public var viewport:VPP_AABB = null;
    public var iport:VPP_AABB = null;
    private var tmpab:VPP_AABB = new VPP_AABB();
    // The background colour as last set (0xRRGGBB, a top byte kept) and its channels 0 to 255.
    public var bg_col:int = 0;
    public var bg_r:Number = 0;
    public var bg_g:Number = 0;
    public var bg_b:Number = 0;
    // The drawer point of the last `map` or `t_map`.
    public var mx:Number = 0;
    public var my:Number = 0;
    // The vertices of the polygon being drawn, in drawer coordinates; only the count gathered by the
    // current call means anything.
    public var poly_x:Vector.<Number> = new Vector.<Number>();
    public var poly_y:Vector.<Number> = new Vector.<Number>();
    // The world walk, with its working lists.
    public var walk:VPP_DebugWalk = null;

    public function VPP_Debug(width:int, height:int) {
      walk = new VPP_DebugWalk(this);
      this.width = width;
      this.height = height;
      viewport = VPP_AABB.get(0, 0, width, height);
      iport = VPP_AABB.get(0, 0, width, height);
    }

    // The figure operations, in drawer coordinates (points already through the transform). The
    // colour of the figures that follow, 0xFF in its top byte.
    public function fig_colour(colour:int):void {}

    // Moves the pen without drawing.
    public function fig_move(x:Number, y:Number):void {}

    // A segment from the pen to (x, y), where the pen stays.
    public function fig_line(x:Number, y:Number):void {}

    // The outline of a circle shape; the radius is in drawer units.
    public function fig_circle(x:Number, y:Number, radius:Number):void {}

    // A centre mark: the vector drawer's small circle of `radius` (1.0 for centres and contacts,
    // 0.75 for a fluid arbiter's centroid), the bitmap drawer's smallest circle.
    public function fig_mark(x:Number, y:Number, radius:Number):void {}

    // A box figure without a transform, the box as stored.
    public function fig_rect(box:VPP_AABB):void {}

    // The public drawer's display object.
    public function display_object():DisplayObject {
      return null;
    }

    // Stores the background colour and its channels.
    public function setbg(colour:int):void {
      bg_r = (colour >> 16) & 0xFF;
      bg_g = (colour >> 8) & 0xFF;
      bg_b = colour & 0xFF;
      bg_col = colour;
    }

    // The live matrix, made as the identity on first use and hooked to this drawer. Making it changes
    // none of the derived values: they already describe the identity.
    public function setform():void {
      var identity:Mat23 = new Mat23(1, 0, 0, 1, 0, 0);
      xform = identity.vpp_inner;
      xform._invalidate = xform_invalidate;
    }

    // Run by the live matrix after each change of an entry: the length scale, the identity test and
    // the world rectangle, from the four drawer corners (0, 0), (width, 0), (width, height),
    // (0, height) under the inverse. A singular matrix is taken as it is: its inverse is infinite or
    // NaN, and so is `iport`.
    public function xform_invalidate():void {
      var m:VPP_Mat23 = xform;
      var det:Number = m.a * m.d - m.b * m.c;
      xdet = VPP_FastSqrt.fastSqrt(det < 0 ? -det : det);
      xnull = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
      bound_corners(iport, m.outer.inverse().vpp_inner, 0, 0, width, height);
    }

    // Sets `box` to the bounding box of the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) under
    // `m`, taken in that order: the first sets every side, each further one widens them.
    private function bound_corners(box:VPP_AABB, m:VPP_Mat23, x0:Number, y0:Number, x1:Number, y1:Number):void {
      t_map(x0, y0, m, false);
      box.minx = box.maxx = mx;
      box.miny = box.maxy = my;
      widen(box, m, x1, y0);
      widen(box, m, x1, y1);
      widen(box, m, x0, y1);
    }

    private function widen(box:VPP_AABB, m:VPP_Mat23, x:Number, y:Number):void {
      t_map(x, y, m, false);
      if (mx < box.minx) box.minx = mx;
      if (mx > box.maxx) box.maxx = mx;
      if (my < box.miny) box.miny = my;
      if (my > box.maxy) box.maxy = my;
    }

    // Whether a box in world coordinates overlaps the drawer's rectangle (closed intervals: boxes
    // that only touch overlap). Under a transform the box's mapped corners are bounded first.
    public function cull(aabb:VPP_AABB):Boolean {
      var box:VPP_AABB = aabb;
      if (!xnull) {
        box = tmpab;
        bound_corners(box, xform, aabb.minx, aabb.miny, aabb.maxx, aabb.maxy);
      }
      return viewport.miny <= box.maxy && box.miny <= viewport.maxy && viewport.minx <= box.maxx &&
             box.minx <= viewport.maxx;
    }

    // The drawer point of a world vector, left in (mx, my): its coordinates read through its
    // getters (which validate it), then through the transform unless there is none.
    public function map(v:Vec2):void {
      var x:Number = v.x;
      map_xy(x, v.y);
    }

    public function map_xy(x:Number, y:Number):void {
      t_map(x, y, xform, xnull);
    }

    // The drawer point of the world point (x, y) through `m` unless `xnull`, left in (mx, my).
    public function t_map(x:Number, y:Number, m:VPP_Mat23, xnull:Boolean):void {
      if (xnull) {
        mx = x;
        my = y;
      } else {
        mx = m.tx + (m.a * x + m.b * y);
        my = m.ty + (m.c * x + m.d * y);
      }
    }

    // The image of the vector (x, y) under the linear part of `m`, left in (mx, my).
    public function l_map(x:Number, y:Number, m:VPP_Mat23):void {
      mx = m.a * x + m.b * y;
      my = m.c * x + m.d * y;
    }

    // The figure operations at world points, through `m` unless `xnull`.
    public function t_move(x:Number, y:Number, m:VPP_Mat23, xnull:Boolean):void {
      t_map(x, y, m, xnull);
      fig_move(mx, my);
    }

    public function t_line(x:Number, y:Number, m:VPP_Mat23, xnull:Boolean):void {
      t_map(x, y, m, xnull);
      fig_line(mx, my);
    }

    // A centre mark of the drawer's own size at a world point: its radius is never scaled.
    public function t_mark(x:Number, y:Number, radius:Number, m:VPP_Mat23, xnull:Boolean):void {
      t_map(x, y, m, xnull);
      fig_mark(mx, my, radius);
    }

    // `draw` of a public drawer: a space, compound, body or shape walked with the drawer's transform
    // (none when it is the identity), a constraint asked to draw itself; anything else, null
    // included, draws nothing.
    public function draw_object(object:*):void {
      var m:VPP_Mat23 = xnull ? null : xform;
      var det:Number = xnull ? 1.0 : xdet;
      if (object is Space) {
        walk.space(Space(object).vpp_inner, m, det, xnull);
      } else if (object is Compound) {
        walk.compound(Compound(object).vpp_inner, m, det, xnull);
      } else if (object is Body) {
        walk.body(Body(object).vpp_inner, m, det, xnull);
      } else if (object is Shape) {
        walk.shape(Shape(object).vpp_inner, m, det, xnull);
      } else if (object is Constraint) {
        Constraint(object).vpp_inner.draw(outer);
      }
    }

    // The box figure of a world box: without a transform the drawer's rectangle of it; under one
    // the closed path of its mapped corners, min corner, (maxx, miny), max corner, (minx, maxy),
    // each edge added in drawer units. A box with an unbounded side has no such path and draws
    // nothing under a transform.
    public function box_figure(box:VPP_AABB, m:VPP_Mat23, xnull:Boolean):void {
      if (xnull) {
        fig_rect(box);
        return;
      }
      if (!bounded(box)) return;
      var w:Number = box.maxx - box.minx;
      var h:Number = box.maxy - box.miny;
      t_map(box.minx, box.miny, m, false);
      var x0:Number = mx;
      var y0:Number = my;
      l_map(w, 0, m);
      var ux:Number = mx;
      var uy:Number = my;
      l_map(0, h, m);
      var vx:Number = mx;
      var vy:Number = my;
      fig_move(x0, y0);
      fig_line(x0 + ux, y0 + uy);
      fig_line((x0 + ux) + vx, (y0 + uy) + vy);
      fig_line(x0 + vx, y0 + vy);
      fig_line(x0, y0);
    }

    // Whether every side lies strictly within the engine's unbounded marks of +-1.79e308; NaN does
    // not.
    public static function bounded(box:VPP_AABB):Boolean {
      var limit:Number = VPP_Const.POSINF();
      return box.minx > -limit && box.miny > -limit && box.maxx < limit && box.maxy < limit;
    }

    // The polygon figure of a polygon argument in any of its forms: its vertices gathered through
    // the transform into `poly_x` and `poly_y`, the weak vectors it handed over released, then drawn
    // by the drawer. A bad vertex raises before anything is drawn or released; no vertex of one call
    // reaches another, since the gathered count lives in the call alone.
    public function polygon_figure(polygon:*, colour:int, filled:Boolean):void {
      var count:int = VPP_DebugPolygon.gather(polygon, this);
      VPP_DebugPolygon.release(polygon);
      fig_polygon(count, colour, filled);
    }

    // Draws the first `count` gathered vertices as a closed outline or, `filled`, as a filled
    // region, in `colour` (0xRRGGBB, a top byte to be ignored).
    public function fig_polygon(count:int, colour:int, filled:Boolean):void {}

    // Releases a vector handed to a drawing call weak, once: a weak vector passed twice to one call
    // is released by the first of its releases.
    public static function consume(v:Vec2):void {
      if (v.vpp_inner != null && v.vpp_inner.weak) v.dispose();
    }
  }
}
