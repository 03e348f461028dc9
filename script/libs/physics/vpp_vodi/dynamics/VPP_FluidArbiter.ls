// A shape inside a fluid shape: the area of the region the two share and its centroid in world
// coordinates (written by the fluid overlap test), from which buoyancy and drag act. Each step's
// pre-step applies the buoyancy at once and prepares two soft drag constraints, a linear one on the
// relative velocity at the centroid and an angular one on the relative spin, which the velocity
// iterations solve with accumulated impulses (`dampx`, `dampy`, `adamp`). Released arbiters wait in a
// free list chained through `next`.
package vpp_vodi.dynamics {
  import vodi.Config;
  import vodi.geom.Vec2;

  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.phys.VPP_FluidProperties;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;
  import vpp_vodi.util.VPP_Flags;

  public class VPP_FluidArbiter extends VPP_Arbiter {
    public static var vpp_pool:VPP_FluidArbiter = null;

    public var overlap:Number = 0;
    public var centroidx:Number = 0;
    public var centroidy:Number = 0;
    public var r1x:Number = 0;
    public var r1y:Number = 0;
    public var r2x:Number = 0;
    public var r2y:Number = 0;
    public var buoyx:Number = 0;
    public var buoyy:Number = 0;
    // The direction of the relative velocity at the centroid, kept while that velocity is nearly 0.
    public var nx:Number = 0;
    public var ny:Number = 1;
    public var nodrag:Boolean = false;
    public var wMass:Number = 0;
    public var agamma:Number = 0;
    public var vMassa:Number = 0;
    public var vMassb:Number = 0;
    public var vMassc:Number = 0;
    public var lgamma:Number = 0;
    public var dampx:Number = 0;
    public var dampy:Number = 0;
    public var adamp:Number = 0;
    public var pre_dt:Number = -1;
    // The public arbiter's centroid view, made on first read.
    public var wrap_position:Vec2 = null;
    public var next:VPP_FluidArbiter = null;

    public function VPP_FluidArbiter() {
      super(VPP_Arbiter.FLUID);
      fluidarb = this;
    }

    // The head of the free list, unlinked, or a new arbiter.
    public static function take():VPP_FluidArbiter {
      var ret:VPP_FluidArbiter = vpp_pool;
      if (ret == null) return new VPP_FluidArbiter();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    public function release():void {
      pre_dt = -1;
      next = vpp_pool;
      vpp_pool = this;
    }

    // The fluid properties of a side that is fluid, else null.
    private static function fluidOf(s:VPP_Shape):VPP_FluidProperties {
      return s.fluidEnabled ? s.fluidProperties : null;
    }

    // Buoyancy applied now, then the drag constraints of the step; the space's gravity stands for a
    // fluid without gravity of its own.
    public function preStep(gravityx:Number, gravityy:Number, dt:Number):void {
      if (pre_dt == -1) pre_dt = dt;
      var ratio:Number = dt / pre_dt;
      pre_dt = dt;
      r1x = centroidx - b1.posx;
      r1y = centroidy - b1.posy;
      r2x = centroidx - b2.posx;
      r2y = centroidy - b2.posy;
      var fp1:VPP_FluidProperties = fluidOf(ws1);
      var fp2:VPP_FluidProperties = fluidOf(ws2);
      var g1x:Number = gravityx;
      var g1y:Number = gravityy;
      if (fp1 != null && fp1.wrap_gravity != null) {
        g1x = fp1.gravityx;
        g1y = fp1.gravityy;
      }
      var g2x:Number = gravityx;
      var g2y:Number = gravityy;
      if (fp2 != null && fp2.wrap_gravity != null) {
        g2x = fp2.gravityx;
        g2y = fp2.gravityy;
      }
      buoyancy(fp1, fp2, g1x, g1y, g2x, g2y, dt);
      if ((fp1 == null || fp1.viscosity == 0) && (fp2 == null || fp2.viscosity == 0)) {
        nodrag = true;
        dampx = dampy = adamp = 0;
        return;
      }
      nodrag = false;
      angularDrag(fp1, fp2, dt);
      var w1:Number = b1.angvel + b1.kinangvel;
      var w2:Number = b2.angvel + b2.kinangvel;
      var vx:Number = (b2.velx + b2.kinvelx - r2y * w2) - (b1.velx + b1.kinvelx - r1y * w1);
      var vy:Number = (b2.vely + b2.kinvely + r2x * w2) - (b1.vely + b1.kinvely + r1x * w1);
      var q:Number = vx * vx + vy * vy;
      if (!(q < Config.epsilon * Config.epsilon)) {
        var g:Number = VPP_FastSqrt.fastInvSqrt(q);
        nx = vx * g;
        ny = vy * g;
      }
      linearDrag(fp1, fp2, dt);
      dampx *= ratio;
      dampy *= ratio;
      adamp *= ratio;
    }

    // The weight of the displaced fluid pushes the immersed side against the fluid's gravity; two
    // fluids: the denser one sinks, and of equal ones the one further along gravity.
    private function buoyancy(fp1:VPP_FluidProperties, fp2:VPP_FluidProperties, g1x:Number, g1y:Number,
                              g2x:Number, g2y:Number, dt:Number):void {
      var fx:Number = 0;
      var fy:Number = 0;
      if (fp1 != null && fp2 != null) {
        var m1:Number = overlap * fp1.density;
        var m2:Number = overlap * fp2.density;
        var m:Number = m1 + m2;
        if (m1 > m2) {
          fx = -g1x * m;
          fy = -g1y * m;
        } else if (m1 < m2) {
          fx = g2x * m;
          fy = g2y * m;
        } else {
          var gax:Number = (g1x + g2x) * 0.5;
          var gay:Number = (g1y + g2y) * 0.5;
          if (ws1.worldCOMx * gax + ws1.worldCOMy * gay > ws2.worldCOMx * gax + ws2.worldCOMy * gay) {
            fx = -gax * m;
            fy = -gay * m;
          } else {
            fx = gax * m;
            fy = gay * m;
          }
        }
      } else if (fp1 != null) {
        fx = -g1x * (overlap * fp1.density);
        fy = -g1y * (overlap * fp1.density);
      } else if (fp2 != null) {
        fx = g2x * (overlap * fp2.density);
        fy = g2y * (overlap * fp2.density);
      }
      buoyx = fx * dt;
      buoyy = fy * dt;
      if (b1.type == VPP_Flags.id_BodyType_DYNAMIC) {
        b1.velx -= buoyx * b1.imass;
        b1.vely -= buoyy * b1.imass;
        b1.angvel -= (buoyy * r1x - buoyx * r1y) * b1.iinertia;
      }
      if (b2.type == VPP_Flags.id_BodyType_DYNAMIC) {
        b2.velx += buoyx * b2.imass;
        b2.vely += buoyy * b2.imass;
        b2.angvel += (buoyy * r2x - buoyx * r2y) * b2.iinertia;
      }
    }

    // The softness and effective mass of a drag constraint of coefficient `k` over the step.
    private static function soft(k:Number, dt:Number):Number {
      var omega:Number = 2 * Math.PI * k * dt;
      return 1 / (omega * (2 + omega));
    }

    private function angularDrag(fp1:VPP_FluidProperties, fp2:VPP_FluidProperties, dt:Number):void {
      var a:Number = 0;
      if (fp1 != null) {
        ws2.validate_angDrag();
        a = fp1.viscosity * ws2.angDrag * overlap / ws2.area;
      }
      if (fp2 != null) {
        ws1.validate_angDrag();
        a += fp2.viscosity * ws1.angDrag * overlap / ws1.area;
      }
      if (a == 0) {
        wMass = agamma = 0;
        return;
      }
      var s:Number = b1.sinertia + b2.sinertia;
      wMass = s != 0 ? 1 / s : 0;
      agamma = soft(a * 0.0004, dt);
      var f:Number = 1 / (1 + agamma);
      agamma *= f;
      wMass *= f;
    }

    // The drag an immersed shape meets along the flow direction: a circle's whole rim, a polygon's
    // edges facing the flow (those facing away meet the vacuum drag), averaged over its outline.
    private function shapeDrag(k:Number, s:VPP_Shape):Number {
      if (s.type == VPP_Flags.id_ShapeType_CIRCLE) {
        var r:Number = s.radius;
        return -(k * r * Config.fluidLinearDrag) / (2 * r * Math.PI);
      }
      var sum:Number = 0;
      var total:Number = 0;
      for (var node:VNPNode_VPP_Edge = s.polygon.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        var p:Number = k * e.length * (e.gnormx * nx + e.gnormy * ny);
        if (p > 0) p = p * -Config.fluidVacuumDrag;
        sum -= p * 0.5 * Config.fluidLinearDrag;
        total += e.length;
      }
      return sum / total;
    }

    private function linearDrag(fp1:VPP_FluidProperties, fp2:VPP_FluidProperties, dt:Number):void {
      var l:Number = 0;
      if (fp1 != null) l += shapeDrag(-fp1.viscosity * overlap / ws2.area, ws2);
      if (fp2 != null) l += shapeDrag(-fp2.viscosity * overlap / ws1.area, ws1);
      if (l == 0) {
        vMassa = vMassb = vMassc = lgamma = 0;
        return;
      }
      var m:Number = b1.smass + b2.smass;
      var k11:Number = m + b1.sinertia * r1y * r1y + b2.sinertia * r2y * r2y;
      var k12:Number = -(b1.sinertia * r1x * r1y + b2.sinertia * r2x * r2y);
      var k22:Number = m + b1.sinertia * r1x * r1x + b2.sinertia * r2x * r2x;
      var det:Number = k11 * k22 - k12 * k12;
      if (det != det) {
        vMassa = vMassb = vMassc = 0;
      } else if (det == 0) {
        vMassa = k11 != 0 ? 1 / k11 : 0;
        vMassc = k22 != 0 ? 1 / k22 : 0;
        vMassb = 0;
      } else {
        vMassa = k22 / det;
        vMassb = -k12 / det;
        vMassc = k11 / det;
      }
      lgamma = soft(l, dt);
      var f:Number = 1 / (1 + lgamma);
      lgamma *= f;
      vMassa *= f;
      vMassb *= f;
      vMassc *= f;
    }

    // The drag impulses of earlier steps applied again.
    public function warmStart():void {
      b1.velx -= b1.imass * dampx;
      b1.vely -= b1.imass * dampy;
      b2.velx += b2.imass * dampx;
      b2.vely += b2.imass * dampy;
      b1.angvel -= b1.iinertia * (dampy * r1x - dampx * r1y);
      b2.angvel += b2.iinertia * (dampy * r2x - dampx * r2y);
      b1.angvel -= adamp * b1.iinertia;
      b2.angvel += adamp * b2.iinertia;
    }

    // One velocity iteration of the two drag constraints.
    public function applyImpulseVel():void {
      var w1:Number = b1.angvel + b1.kinangvel;
      var w2:Number = b2.angvel + b2.kinangvel;
      var dx:Number = (b1.velx + b1.kinvelx - w1 * r1y) - (b2.velx + b2.kinvelx - w2 * r2y);
      var dy:Number = (b1.vely + b1.kinvely + w1 * r1x) - (b2.vely + b2.kinvely + w2 * r2x);
      var jx:Number = vMassa * dx + vMassb * dy - lgamma * dampx;
      var jy:Number = vMassb * dx + vMassc * dy - lgamma * dampy;
      dampx += jx;
      dampy += jy;
      b1.velx -= jx * b1.imass;
      b1.vely -= jy * b1.imass;
      b2.velx += jx * b2.imass;
      b2.vely += jy * b2.imass;
      b1.angvel -= b1.iinertia * (jy * r1x - jx * r1y);
      b2.angvel += b2.iinertia * (jy * r2x - jx * r2y);
      var jw:Number = (w1 - w2) * wMass - agamma * adamp;
      adamp += jw;
      b1.angvel -= jw * b1.iinertia;
      b2.angvel += jw * b2.iinertia;
    }
  }
}
