// A million contact generations, signed distances, ray casts and static sweeps per pair kind (two
// circles, a circle and a polygon, two polygons): 1,000 seeded pairs posed on bodies before the clock
// starts, each collided 1,000 times into its own arbiter (so the contacts are reused, as from step to
// step), then measured 1,000 times, then its second shape cast at 1,000 times by a ray from 3 behind
// the first body aimed near the second (the hit's distance and normal, as the twin's cast gives
// them, without a public result), then swept 1,000 times with the first body moving 4 towards the
// second and turning by 1 over the step (placed back at the start before each sweep); then the
// contacts and rays again on the first 100 pairs 10,000 times, as small a set as the second-level
// cache holds, which parts the cost of reaching the records from that of the arithmetic. Compiled
// ahead of time with the physics library. Prints per kernel its name, milliseconds and the number of
// touching (for distances: apart; for rays: hitting; for sweeps: impacting) calls; CollideTwin.cpp
// gives Box2D the same pairs. The contact, distance and ray loops walk the pairs as a chain of
// records, as the twin's compiled loops step through the vectors they keep in registers.
import lumio.utils.getTimer;

import vodi.geom.Ray;
import vodi.geom.Vec2;
import vodi.shape.Circle;
import vodi.shape.Polygon;
import vodi.shape.Shape;

import vpp_vodi.dynamics.VPP_ColArbiter;
import vpp_vodi.geom.VPP_Collide;
import vpp_vodi.geom.VPP_Geom;
import vpp_vodi.geom.VPP_Ray;
import vpp_vodi.geom.VPP_SweepDistance;
import vpp_vodi.geom.VPP_ToiEvent;
import vpp_vodi.geom.VPP_Vec2;
import vpp_vodi.phys.VPP_Body;
import vpp_vodi.shape.VPP_Shape;

// One seeded pair: its two posed shapes, its arbiter and the ray aimed at its second shape, linked
// to the next pair in the order the twin walks its vectors.
final class PosedPair {
  public var s1:VPP_Shape;
  public var s2:VPP_Shape;
  public var arb:VPP_ColArbiter = new VPP_ColArbiter();
  public var ray:VPP_Ray;
  public var next:PosedPair = null;

  public function PosedPair(s1:VPP_Shape, s2:VPP_Shape, ray:VPP_Ray) {
    this.s1 = s1;
    this.s2 = s2;
    this.ray = ray;
  }
}

class Pairs {
  public var pairs:PosedPair = null;
  public var events:Vector.<VPP_ToiEvent> = new Vector.<VPP_ToiEvent>();
  private var seed:uint = 2026;

  // A linear congruential generator, as the twin's.
  private function uniform():Number {
    seed = uint(seed * 1664525 + 1013904223);
    return seed / 4294967296;
  }

  // A circle of radius 0.5 to 1.5, or a polygon of 3 to 8 vertices on such a circle, each a jitter
  // of up to half a step past its even angle.
  private function shape(circle:Boolean):Shape {
    var radius:Number = 0.5 + uniform();
    if (circle) return new Circle(radius);
    var n:int = 3 + int(uniform() * 6);
    var step:Number = 2 * Math.PI / n;
    var points:Array = [];
    for (var k:int = 0; k < n; k++) {
      var angle:Number = step * (k + 0.5 * uniform());
      points.push(new Vec2(radius * Math.cos(angle), radius * Math.sin(angle)));
    }
    return new Polygon(points);
  }

  private function posed(s:Shape, x:Number, y:Number, angle:Number):VPP_Shape {
    var b:VPP_Body = new VPP_Body();
    b.wrap_shapes.add(s);
    b.posx = x;
    b.posy = y;
    b.rot = angle;
    b.invalidate_rot();
    VPP_Geom.validateShape(s.vpp_inner);
    return s.vpp_inner;
  }

  // The second shape at 0 to 2.5 from the first, both turned at random.
  public function Pairs(count:int, circle1:Boolean, circle2:Boolean) {
    var last:PosedPair = null;
    for (var i:int = 0; i < count; i++) {
      var a:Shape = shape(circle1);
      var b:Shape = shape(circle2);
      var d:Number = 2.5 * uniform();
      var t:Number = 2 * Math.PI * uniform();
      var s1:VPP_Shape = posed(a, 0, 0, 2 * Math.PI * uniform());
      var s2:VPP_Shape = posed(b, d * Math.cos(t), d * Math.sin(t), 2 * Math.PI * uniform());
      var ray:Ray = new Ray(Vec2.get(-3 * Math.cos(t), -3 * Math.sin(t)), Vec2.get(Math.cos(t + 0.05), Math.sin(t + 0.05)));
      ray.maxDistance = 100;
      ray.vpp_inner.validate_dir();
      var pair:PosedPair = new PosedPair(s1, s2, ray.vpp_inner);
      if (last == null) pairs = pair;
      else last.next = pair;
      last = pair;
      var e:VPP_ToiEvent = new VPP_ToiEvent();
      e.s1 = s1;
      e.s2 = s2;
      var mover:VPP_Body = e.s1.body as VPP_Body;
      mover.velx = 4 * Math.cos(t);
      mover.vely = 4 * Math.sin(t);
      mover.angvel = 1;
      mover.sweep_angvel = 1;
      e.s1.validate_sweepRadius();
      events.push(e);
    }
  }

  public function measure(rounds:int):int {
    var touching:int = 0;
    for (var r:int = 0; r < rounds; r++) {
      for (var p:PosedPair = pairs; p != null; p = p.next) {
        var arb:VPP_ColArbiter = p.arb;
        arb.stamp = r;
        if (VPP_Collide.contactCollide(p.s1, p.s2, arb, false)) touching++;
      }
    }
    return touching;
  }

  // The signed distance of every pair, `rounds` times; the number of calls finding the pair apart.
  public function measureDistance(rounds:int):int {
    var w1:VPP_Vec2 = new VPP_Vec2();
    var w2:VPP_Vec2 = new VPP_Vec2();
    var axis:VPP_Vec2 = new VPP_Vec2();
    var apart:int = 0;
    for (var r:int = 0; r < rounds; r++) {
      for (var p:PosedPair = pairs; p != null; p = p.next) {
        if (VPP_SweepDistance.distance(p.s1, p.s2, w1, w2, axis) > 0) apart++;
      }
    }
    return apart;
  }

  // The hit from outside of each pair's ray with its second shape, `rounds` times, its distance and
  // normal left in the ray as the twin's cast leaves them in its output; the number of hits. A
  // circle's world centre is validated first, as the library's callers of the cast do.
  public function measureRays(rounds:int):int {
    var hits:int = 0;
    for (var r:int = 0; r < rounds; r++) {
      for (var p:PosedPair = pairs; p != null; p = p.next) {
        var s:VPP_Shape = p.s2;
        var t:Number;
        if (s.circle != null) {
          if (s.zip_worldCOM) s.validate_worldCOM();
          t = p.ray.circleCast(s.circle, false, 1.79e308);
        } else {
          t = p.ray.polyCast(s.polygon, false, 1.79e308);
        }
        if (t >= 0) hits++;
      }
    }
    return hits;
  }

  // The static sweep of every pair from its start, `rounds` times; the number of sweeps finding an
  // impact. The start's angle and its sine and cosine are taken before the clock starts, as the
  // twin's sweeps keep their starts.
  public function measureSweeps(rounds:int):int {
    var impacts:int = 0;
    var starts:Vector.<Number> = new Vector.<Number>();
    var sines:Vector.<Number> = new Vector.<Number>();
    var cosines:Vector.<Number> = new Vector.<Number>();
    var n:int = events.length;
    for (var i:int = 0; i < n; i++) {
      var angle:Number = (events[i].s1.body as VPP_Body).rot;
      starts.push(angle);
      sines.push(Math.sin(angle));
      cosines.push(Math.cos(angle));
    }
    for (var r:int = 0; r < rounds; r++) {
      for (i = 0; i < n; i++) {
        var e:VPP_ToiEvent = events[i];
        var b:VPP_Body = e.s1.body as VPP_Body;
        b.posx = 0;
        b.posy = 0;
        b.rot = starts[i];
        b.axisx = sines[i];
        b.axisy = cosines[i];
        b.sweepTime = 0;
        VPP_SweepDistance.staticSweep(e, 1, 0, 0);
        if (e.toi >= 0) impacts++;
      }
    }
    return impacts;
  }
}

for each (var kind:Array in [["circles", true, true], ["circle-polygon", true, false], ["polygons", false, false]]) {
  var pairs:Pairs = new Pairs(1000, kind[1], kind[2]);
  var start:int = getTimer();
  var touching:int = pairs.measure(1000);
  trace(kind[0], getTimer() - start, touching);
  start = getTimer();
  var apart:int = pairs.measureDistance(1000);
  trace(kind[0] + "-distance", getTimer() - start, apart);
  start = getTimer();
  var hits:int = pairs.measureRays(1000);
  trace(kind[0] + "-ray", getTimer() - start, hits);
  start = getTimer();
  var impacts:int = pairs.measureSweeps(1000);
  trace(kind[0] + "-sweep", getTimer() - start, impacts);
  // The first 100 of the same pairs, whose records stay in the second-level cache.
  var cached:Pairs = new Pairs(100, kind[1], kind[2]);
  start = getTimer();
  touching = cached.measure(10000);
  trace(kind[0] + "-cached", getTimer() - start, touching);
  start = getTimer();
  hits = cached.measureRays(10000);
  trace(kind[0] + "-ray-cached", getTimer() - start, hits);
}
