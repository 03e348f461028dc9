// Convex casts of a space on both phases: a circle of radius 1 moving at 10 px/s along +x towards a
// wall [10, 12] x [-5, 5] and a farther wall [20, 22] x [-5, 5]. Times come from the sweeps, which
// stop within their 0.05 px threshold: each is printed as whether it lies within 0.01 of the exact
// time. Each case prints once when both phases agree.
package {
  import lumio.display.Sprite;

  import vodi.dynamics.InteractionFilter;
  import vodi.geom.ConvexResult;
  import vodi.geom.ConvexResultList;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class casts extends Sprite {
    private static function wall(space:Space, name:String, x:Number):void {
      var b:Body = new Body(BodyType.STATIC);
      var s:Shape = new Polygon(Polygon.rect(x, -5, 2, 10));
      s.userData.name = name;
      b.shapes.add(s);
      b.space = space;
    }

    // The caster's circle, on a body at (x, 0) moving at (vx, 0), in the space with both walls.
    private static function caster(phase:Broadphase, x:Number, vx:Number):Shape {
      var space:Space = new Space(null, phase);
      wall(space, "wall", 10);
      wall(space, "far", 20);
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, 0));
      b.velocity = Vec2.weak(vx, 0);
      var s:Shape = new Circle(1);
      s.userData.name = "caster";
      b.shapes.add(s);
      b.space = space;
      return s;
    }

    private static function near(a:Number, b:Number):Boolean {
      return Math.abs(a - b) <= 0.01;
    }

    private static function result(r:ConvexResult, toi:Number):String {
      if (r == null) return "none";
      return Shape(r.shape).userData.name + " toi near " + toi + " " + near(r.toi, toi) + " normal " +
             Math.round(r.normal.x * 100) / 100 + " " + Math.round(r.normal.y * 100) / 100 + " position near (" +
             Math.round(r.position.x * 10) / 10 + ", " + Math.round(r.position.y * 10) / 10 + ")";
    }

    private static function both(label:String, run:Function):void {
      var tree:String = run(Broadphase.DYNAMIC_AABB_TREE);
      var sweep:String = run(Broadphase.SWEEP_AND_PRUNE);
      trace(label + ":", tree == sweep ? tree : "tree " + tree + " sweep " + sweep);
    }

    public function casts() {
      both("first hit over 2 s", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        var r:String = result(s.body.space.convexCast(s, 2), 0.9);
        return r + "; caster back at " + s.body.position.x + " " + s.body.position.y + " moving " + s.body.velocity.x;
      });
      both("every hit over 2 s", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        var all:ConvexResultList = s.body.space.convexMultiCast(s, 2);
        return all.length + ": " + result(all.at(0), 0.9) + "; " + result(all.at(1), 1.9);
      });
      both("every hit over 1.5 s into a given list", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        var given:ConvexResultList = new ConvexResultList();
        var answered:ConvexResultList = s.body.space.convexMultiCast(s, 1.5, false, null, given);
        return (answered === given) + " " + given.length;
      });
      both("deltaTime 0", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        return result(s.body.space.convexCast(s, 0), 0) + " " + s.body.space.convexMultiCast(s, 0).length;
      });
      both("at rest", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 0);
        return result(s.body.space.convexCast(s, 2), 0);
      });
      both("filter rejecting every shape", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        return result(s.body.space.convexCast(s, 2, false, new InteractionFilter(1, 0)), 0);
      });
      both("touching the wall at the start", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 9, 10);
        return result(s.body.space.convexCast(s, 2), 1);
      });
      both("the caster's own box ahead of it", function (phase:Broadphase):String {
        var s:Shape = caster(phase, 0, 10);
        var own:Shape = new Polygon(Polygon.rect(3, -1, 2, 2));
        own.userData.name = "own";
        s.body.shapes.add(own);
        return result(s.body.space.convexCast(s, 2), 0.9);
      });

      // Moving candidates: a circle ahead moving away as fast (held still it is hit; moving, never),
      // and one outside the caster's own sweep coming towards it (never considered).
      both("a target moving away", function (phase:Broadphase):String {
        var space:Space = new Space(null, phase);
        var target:Body = new Body(BodyType.DYNAMIC, Vec2.weak(18, 0));
        target.velocity = Vec2.weak(10, 0);
        var ts:Shape = new Circle(1);
        ts.userData.name = "target";
        target.shapes.add(ts);
        target.space = space;
        var b:Body = new Body(BodyType.DYNAMIC);
        b.velocity = Vec2.weak(10, 0);
        var s:Shape = new Circle(1);
        b.shapes.add(s);
        b.space = space;
        var still:String = result(space.convexCast(s, 2), 1.6);
        var live:String = result(space.convexCast(s, 2, true), 0);
        return "held " + still + "; live " + live + "; target back at " + target.position.x;
      });
      both("a target coming from outside the sweep", function (phase:Broadphase):String {
        var space:Space = new Space(null, phase);
        var target:Body = new Body(BodyType.DYNAMIC, Vec2.weak(30, 0));
        target.velocity = Vec2.weak(-10, 0);
        target.shapes.add(new Circle(1));
        target.space = space;
        var b:Body = new Body(BodyType.DYNAMIC);
        b.velocity = Vec2.weak(10, 0);
        var s:Shape = new Circle(1);
        b.shapes.add(s);
        b.space = space;
        return result(space.convexCast(s, 2, true), 0);
      });
      // Turning only: a 2 x 20 bar standing upright turns towards a wall its tips can reach.
      both("a turning bar", function (phase:Broadphase):String {
        var space:Space = new Space(null, phase);
        var w:Body = new Body(BodyType.STATIC);
        var ws:Shape = new Polygon(Polygon.rect(9, -0.5, 3, 1));
        ws.userData.name = "wall";
        w.shapes.add(ws);
        w.space = space;
        var b:Body = new Body(BodyType.DYNAMIC);
        b.shapes.add(new Polygon(Polygon.box(2, 20)));
        b.angularVel = 1;
        b.space = space;
        var r:ConvexResult = space.convexCast(b.shapes.at(0), 2);
        return (r != null ? Shape(r.shape).userData.name + " hit before the bar turns flat " + (r.toi < Math.PI / 2) : "none") +
               "; rotation back at " + Math.round(b.rotation * 1e9) / 1e9;
      });
    }
  }
}
