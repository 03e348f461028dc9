// The engine's circle: a radius about a centre that is the shape's local centre of mass, stored in
// `localCOMx`, `localCOMy` and never derived (so it is never stale). Area, inertia, angular drag and
// sweep radius follow the closed forms of a disc; the geometric edits move the centre and scale the
// radius. The radius is declared in VPP_Shape, beside the world centre that its readers read with it.
package vpp_vodi.shape {
  import vodi.Config;
  import vodi.geom.Vec2;
  import vodi.shape.Circle;

  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VPP_Flags;

  public final class VPP_Circle extends VPP_Shape {
    public var outer_zn:Circle = null;

    public function VPP_Circle() {
      super(VPP_Flags.id_ShapeType_CIRCLE);
      circle = this;
      zip_localCOM = false;
    }

    // The disc's r²/2 about its centre plus the parallel-axis term, per unit mass.
    override public function __validate_area_inertia():void {
      var r:Number = radius;
      area = r * r * Math.PI;
      inertia = r * r * 0.5 + (localCOMx * localCOMx + localCOMy * localCOMy);
    }

    override public function __validate_angDrag():void {
      var r:Number = radius;
      var lc:Number = localCOMx * localCOMx + localCOMy * localCOMy;
      var friction:Number = material.dynamicFriction * Config.fluidAngularDragFriction;
      var vacuum:Number = 0.5 * Config.fluidAngularDrag * (Config.fluidVacuumDrag + 1);
      angDrag = ((lc + 2 * r * r) * friction + lc * vacuum) / (2 * (lc + 0.5 * r * r));
    }

    override public function __validate_sweepRadius():void {
      sweepCoef = Math.sqrt(localCOMx * localCOMx + localCOMy * localCOMy);
      sweepRadius = sweepCoef + radius;
    }

    override public function __validate_aabb():void {
      validate_worldCOM();
      var r:Number = radius;
      aabb.minx = worldCOMx - r;
      aabb.miny = worldCOMy - r;
      aabb.maxx = r + worldCOMx;
      aabb.maxy = r + worldCOMy;
    }

    override public function __translate(dx:Number, dy:Number):void {
      localCOMx += dx;
      localCOMy += dy;
      invalidate_localCOM();
    }

    // The radius by the mean of the factors' magnitudes; a centre off the origin by the signed ones.
    override public function __scale(sx:Number, sy:Number):void {
      var k:Number = (Math.abs(sx) + Math.abs(sy)) * 0.5;
      radius = Math.abs(k) * radius;
      invalidate_radius();
      if (localCOMx * localCOMx + localCOMy * localCOMy > 0) {
        localCOMx *= sx;
        localCOMy *= sy;
        invalidate_localCOM();
      }
    }

    // Turns the centre by the angle whose sine and cosine are given; a centre at the origin stays
    // and nothing is marked stale.
    override public function __rotate(ax:Number, ay:Number):void {
      if (localCOMx * localCOMx + localCOMy * localCOMy > 0) {
        var x:Number = localCOMx;
        var y:Number = localCOMy;
        localCOMx = x * ay - y * ax;
        localCOMy = x * ax + y * ay;
        invalidate_localCOM();
      }
    }

    override public function __transform(m:VPP_Mat23):void {
      radius *= Math.sqrt(Math.abs(m.a * m.d - m.b * m.c));
      var x:Number = localCOMx;
      var y:Number = localCOMy;
      localCOMx = m.tx + (x * m.a + y * m.b);
      localCOMy = m.ty + (x * m.c + y * m.d);
      invalidate_radius();
      invalidate_localCOM();
    }

    public function invalidate_radius():void {
      invalidate_area_inertia();
      invalidate_angDrag();
      zip_sweepRadius = true;
      zip_aabb = true;
      if (body != null) {
        body.shapeBoundsChanged();
        body.wake();
      }
    }

    // The public centre: reads show the stored centre, writes move it.
    override public function setupLocalCOM():void {
      wrap_localCOM = Vec2.get(localCOMx, localCOMy);
      var inner:VPP_Vec2 = wrap_localCOM.vpp_inner;
      inner._inuse = true;
      inner._validate = localCOM_validate;
      inner._invalidate = localCOM_invalidate;
    }

    private function localCOM_validate():void {
      wrap_localCOM.vpp_inner.x = localCOMx;
      wrap_localCOM.vpp_inner.y = localCOMy;
    }

    private function localCOM_invalidate(v:VPP_Vec2):void {
      localCOMx = v.x;
      localCOMy = v.y;
      invalidate_localCOM();
      if (body != null) body.wake();
    }

    override public function __copy():VPP_Shape {
      var made:Circle = new Circle(radius);
      var ret:VPP_Circle = made.vpp_inner_zn;
      ret.localCOMx = localCOMx;
      ret.localCOMy = localCOMy;
      ret.zip_localCOM = false;
      return ret;
    }
  }
}
