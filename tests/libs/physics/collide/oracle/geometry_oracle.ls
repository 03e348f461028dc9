// Prints seeded queries of the distance, sweep and ray code with their answers, one a line, for
// check_geometry to recompute in closed form and with Box2D:
//   "distance | SHAPE | SHAPE | X Y ANGLE | X Y ANGLE | D W1X W1Y W2X W2Y AXISX AXISY" for each pair kind,
//     the second body placed from overlapping to well apart;
//   "static | ..." and "dynamic | SHAPE | SHAPE | X Y ANGLE VX VY W | X Y ANGLE VX VY W | TOI FAILED
//     SLIPPED" for sweeps over a step of 1 (negRadius 0) of pairs starting apart, the first body
//     aimed near the second (a static sweep holds the second still);
//   "ray | SHAPE | X Y ANGLE | OX OY DX DY MAXDIST | HIT | HITS" for a ray from around the shape,
//     HIT the single hit from outside ("T NX NY INNER", or "-") and HITS the count and hits of the
//     list cast with hits from inside.
package {
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_ToiEvent;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;

  public class geometry_oracle {
    private static const DISTANCES_PER_KIND:int = 2000;
    private static const SWEEPS_PER_KIND:int = 1000;
    private static const RAYS_PER_KIND:int = 2000;
    private static const KINDS:Array = [[true, true], [true, false], [false, true], [false, false]];

    // The radius about its body's origin of the disc holding the shape.
    private static function reach(s:Shape):Number {
      s.vpp_inner.validate_sweepRadius();
      return s.vpp_inner.sweepRadius;
    }

    private static function distances():void {
      var w1:VPP_Vec2 = new VPP_Vec2();
      var w2:VPP_Vec2 = new VPP_Vec2();
      var axis:VPP_Vec2 = new VPP_Vec2();
      for each (var kind:Array in KINDS) {
        for (var i:int = 0; i < DISTANCES_PER_KIND; i++) {
          var texts:Array = [];
          var a:Shape = SeededShapes.shape(kind[0], texts);
          var b:Shape = SeededShapes.shape(kind[1], texts);
          var x1:Number = SeededShapes.between(-3, 3);
          var y1:Number = SeededShapes.between(-3, 3);
          var a1:Number = SeededShapes.between(-Math.PI, Math.PI);
          var d:Number = SeededShapes.between(0, 1.6) * (reach(a) + reach(b));
          var t:Number = SeededShapes.between(-Math.PI, Math.PI);
          var x2:Number = x1 + d * Math.cos(t);
          var y2:Number = y1 + d * Math.sin(t);
          var a2:Number = SeededShapes.between(-Math.PI, Math.PI);
          SeededShapes.body(a, x1, y1, a1);
          SeededShapes.body(b, x2, y2, a2);
          var sep:Number = VPP_SweepDistance.distance(a.vpp_inner, b.vpp_inner, w1, w2, axis);
          trace("distance |", texts[0], "|", texts[1], "|", x1, y1, a1, "|", x2, y2, a2, "|", sep, w1.x, w1.y, w2.x, w2.y,
                axis.x, axis.y);
        }
      }
    }

    // A body for a sweep, moving with (vx, vy) and turning with w from the start of the step.
    private static function moving(s:Shape, x:Number, y:Number, angle:Number, vx:Number, vy:Number, w:Number):VPP_Body {
      var b:VPP_Body = SeededShapes.body(s, x, y, angle);
      b.validate_axis();
      b.velx = vx;
      b.vely = vy;
      b.angvel = w;
      b.sweep_angvel = w;
      b.sweepTime = 0;
      return b;
    }

    private static function sweeps(dynamic:Boolean):void {
      for each (var kind:Array in KINDS) {
        for (var i:int = 0; i < SWEEPS_PER_KIND; i++) {
          var texts:Array = [];
          var a:Shape = SeededShapes.shape(kind[0], texts);
          var b:Shape = SeededShapes.shape(kind[1], texts);
          var x1:Number = SeededShapes.between(-3, 3);
          var y1:Number = SeededShapes.between(-3, 3);
          var a1:Number = SeededShapes.between(-Math.PI, Math.PI);
          var d:Number = reach(a) + reach(b) + SeededShapes.between(0.05, 3);
          var t:Number = SeededShapes.between(-Math.PI, Math.PI);
          var x2:Number = x1 + d * Math.cos(t);
          var y2:Number = y1 + d * Math.sin(t);
          var a2:Number = SeededShapes.between(-Math.PI, Math.PI);
          var speed:Number = SeededShapes.between(0, 2) * d + (dynamic ? 10 : 0);
          var aim:Number = t + SeededShapes.between(-0.5, 0.5);
          var pose1:Array = [x1, y1, a1, speed * Math.cos(aim), speed * Math.sin(aim), SeededShapes.between(-3, 3)];
          var pose2:Array = [x2, y2, a2, 0, 0, 0];
          if (dynamic) {
            pose2[3] = SeededShapes.between(-1, 1) * d;
            pose2[4] = SeededShapes.between(-1, 1) * d;
            pose2[5] = SeededShapes.between(-3, 3);
          }
          moving(a, pose1[0], pose1[1], pose1[2], pose1[3], pose1[4], pose1[5]);
          moving(b, pose2[0], pose2[1], pose2[2], pose2[3], pose2[4], pose2[5]);
          var e:VPP_ToiEvent = new VPP_ToiEvent();
          e.s1 = a.vpp_inner;
          e.s2 = b.vpp_inner;
          if (dynamic) VPP_SweepDistance.dynamicSweep(e, 1, 0, 0); else VPP_SweepDistance.staticSweep(e, 1, 0, 0);
          trace(dynamic ? "dynamic |" : "static |", texts[0], "|", texts[1], "|", pose1.join(" "), "|", pose2.join(" "), "|", e.toi,
                int(e.failed), int(e.slipped));
        }
      }
    }

    private static function hitText(r:RayResult):String {
      return [r.distance, r.normal.x, r.normal.y, int(r.inner)].join(" ");
    }

    private static function rays():void {
      for each (var circle:Boolean in [true, false]) {
        for (var i:int = 0; i < RAYS_PER_KIND; i++) {
          var texts:Array = [];
          var s:Shape = SeededShapes.shape(circle, texts);
          var x:Number = SeededShapes.between(-3, 3);
          var y:Number = SeededShapes.between(-3, 3);
          var angle:Number = SeededShapes.between(-Math.PI, Math.PI);
          SeededShapes.body(s, x, y, angle);
          var d:Number = SeededShapes.between(0, 3) * reach(s);
          var t:Number = SeededShapes.between(-Math.PI, Math.PI);
          var ox:Number = x + d * Math.cos(t);
          var oy:Number = y + d * Math.sin(t);
          var aim:Number = t + Math.PI + SeededShapes.between(-0.7, 0.7);
          var length:Number = SeededShapes.between(0.5, 2);
          var maxdist:Number = SeededShapes.uniform() < 0.5 ? 1.79e308 : SeededShapes.between(0, 2) * d;
          var ray:Ray = new Ray(Vec2.get(ox, oy), Vec2.get(length * Math.cos(aim), length * Math.sin(aim)));
          ray.maxDistance = maxdist;
          var r:VPP_Ray = ray.vpp_inner;
          r.validate_dir();
          var inner:VPP_Shape = s.vpp_inner;
          var single:RayResult = circle ? r.circlesect(inner.circle, false, 1.79e308) : r.polysect(inner.polygon, false, 1.79e308);
          var list:RayResultList = new RayResultList();
          if (circle) r.circlesect2(inner.circle, true, list); else r.polysect2(inner.polygon, true, list);
          var hits:Array = [list.length];
          for (var k:int = 0; k < list.length; k++) hits.push(hitText(list.at(k)));
          trace("ray |", texts[0], "|", x, y, angle, "|", ox, oy, ray.direction.x, ray.direction.y, maxdist, "|",
                single == null ? "-" : hitText(single), "|", hits.join(" "));
        }
      }
    }

    public function geometry_oracle() {
      distances();
      sweeps(false);
      sweeps(true);
      rays();
    }
  }
}
new geometry_oracle();
