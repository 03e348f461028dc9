// Prints a seeded world of 2,000 static shapes, each on its own body (a third circles, the rest convex polygons of 3 to 8
// vertices, sizes 2 to 12, in the square [0, 1000]^2) and the answers of seeded queries asked of it
// on the tree phase and on the sweep-and-prune phase, one a line, for check_queries to recompute by
// brute force and with Box2D:
//   "shape | I | c R X Y" or "shape | I | p X0 Y0 X1 Y1 ..." (world coordinates, counter-clockwise);
//   "box | PHASE | MINX MINY MAXX MAXY | MODE | I ..." for MODE strict (touching the rectangle),
//     contained (lying inside it) and loose (boxes meeting);
//   "circle | PHASE | X Y R | MODE | I ..." for MODE touching and contained;
//   "point | PHASE | X Y | I ...";
//   "ray | PHASE | OX OY DX DY MAXDIST | I T" (the nearest hit, or "-");
//   "cast | PHASE | SHAPE | VX VY DT | I TOI NX NY PX PY" (the convex cast's earliest hit of the
//     shape moving at (VX, VY) for DT, or "-").
// Indices I are sorted. Numbers print in the text that reads back exactly.
package {
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.AABB;
  import vodi.geom.ConvexResult;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class queries_oracle {
    private static const SHAPES:int = 2000;
    private static const BOXES:int = 300;
    private static const CIRCLES:int = 200;
    private static const POINTS:int = 300;
    private static const RAYS:int = 400;
    private static const CASTS:int = 100;

    private var seed:uint = 1332027;

    private function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private function between(low:Number, high:Number):Number {
      return low + (high - low) * uniform();
    }

    // A seeded shape about (x, y) and its text in world coordinates: a circle, or a polygon whose
    // vertices lie on a circle at seeded angles. A shape for a body at (x, y) is made about the
    // origin (`local`).
    private function shape(x:Number, y:Number, circle:Boolean, texts:Array, local:Boolean = false):Shape {
      var size:Number = between(2, 12);
      var ox:Number = local ? x : 0;
      var oy:Number = local ? y : 0;
      if (circle) {
        texts.push("c " + size + " " + x + " " + y);
        return new Circle(size, new Vec2(x - ox, y - oy));
      }
      var n:int = 3 + int(uniform() * 6);
      var gaps:Array = [];
      var total:Number = 0;
      for (var i:int = 0; i < n; i++) {
        gaps.push(0.3 + uniform());
        total += gaps[i];
      }
      var points:Array = [];
      var shown:Array = [];
      var angle:Number = uniform() * 2 * Math.PI;
      for (i = 0; i < n; i++) {
        var v:Vec2 = new Vec2(x + size * Math.cos(angle), y + size * Math.sin(angle));
        shown.push(v.x + " " + v.y);
        points.push(new Vec2(v.x - ox, v.y - oy));
        angle += gaps[i] / total * 2 * Math.PI;
      }
      texts.push("p " + shown.join(" "));
      return new Polygon(points);
    }

    private static function crowded(centres:Array, x:Number, y:Number):Boolean {
      for each (var c:Array in centres) {
        if ((c[0] - x) * (c[0] - x) + (c[1] - y) * (c[1] - y) < 25 * 25) return true;
      }
      return false;
    }

    private static function indices(list:ShapeList):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(list.at(i).userData.i);
      all.sort(Array.NUMERIC);
      return all.join(" ");
    }

    public function queries_oracle() {
      var texts:Array = [];
      var centres:Array = [];
      for (var i:int = 0; i < SHAPES; i++) {
        var x:Number = between(0, 1000);
        var y:Number = between(0, 1000);
        shape(x, y, uniform() < 1 / 3, texts);
        centres.push([x, y]);
        trace("shape |", i, "|", texts[i]);
      }
      // The queries, drawn once and asked of both phases.
      var boxes:Array = [];
      for (i = 0; i < BOXES; i++) {
        var bx:Number = between(-20, 1000);
        var by:Number = between(-20, 1000);
        boxes.push([bx, by, bx + between(1, 120), by + between(1, 120)]);
      }
      var circles:Array = [];
      for (i = 0; i < CIRCLES; i++) circles.push([between(0, 1000), between(0, 1000), between(1, 60)]);
      var points:Array = [];
      for (i = 0; i < POINTS; i++) {
        // Half of them near a shape's centre, so that they hit something.
        var c:Array = centres[int(uniform() * SHAPES)];
        points.push(i % 2 == 0 ? [c[0] + between(-4, 4), c[1] + between(-4, 4)] : [between(0, 1000), between(0, 1000)]);
      }
      var rays:Array = [];
      for (i = 0; i < RAYS; i++) {
        var a:Number = between(0, 2 * Math.PI);
        // Every eighth ray runs along an axis, both ways, so that each walk of the sweep phase is used.
        if (i % 8 == 0) a = Math.PI / 2 * (i / 8 % 4);
        rays.push([between(-50, 1050), between(-50, 1050), Math.cos(a), Math.sin(a), i % 3 == 0 ? between(20, 300) : 0]);
      }
      var casts:Array = [];
      for (i = 0; i < CASTS; i++) {
        var castTexts:Array = [];
        // Clear of every shape (each lies within 12 of its centre, the cast shape within 12 of its own).
        var cx:Number;
        var cy:Number;
        do {
          cx = between(50, 950);
          cy = between(50, 950);
        } while (crowded(centres, cx, cy));
        var speed:Number = between(20, 80);
        var heading:Number = between(0, 2 * Math.PI);
        casts.push([shape(cx, cy, i % 3 == 0, castTexts, true), castTexts[0], speed * Math.cos(heading), speed * Math.sin(heading),
                    cx, cy]);
      }

      for each (var phase:Broadphase in [Broadphase.DYNAMIC_AABB_TREE, Broadphase.SWEEP_AND_PRUNE]) {
        seed = 1332027;
        var space:Space = new Space(null, phase);
        var drawn:Array = [];
        for (i = 0; i < SHAPES; i++) {
          var s:Shape = shape(between(0, 1000), between(0, 1000), uniform() < 1 / 3, drawn);
          s.userData.i = i;
          var holder:Body = new Body(BodyType.STATIC);
          holder.shapes.add(s);
          holder.space = space;
        }
        var name:String = phase == Broadphase.DYNAMIC_AABB_TREE ? "tree" : "sweep";
        for each (var b:Array in boxes) {
          var box:AABB = new AABB(b[0], b[1], b[2] - b[0], b[3] - b[1]);
          var where:String = b.join(" ");
          trace("box |", name, "|", where, "| strict |", indices(space.shapesInAABB(box, false, true)));
          trace("box |", name, "|", where, "| contained |", indices(space.shapesInAABB(box, true, true)));
          trace("box |", name, "|", where, "| loose |", indices(space.shapesInAABB(box, false, false)));
        }
        for each (var q:Array in circles) {
          trace("circle |", name, "|", q.join(" "), "| touching |", indices(space.shapesInCircle(Vec2.weak(q[0], q[1]), q[2])));
          trace("circle |", name, "|", q.join(" "), "| contained |",
                indices(space.shapesInCircle(Vec2.weak(q[0], q[1]), q[2], true)));
        }
        for each (var p:Array in points) {
          trace("point |", name, "|", p.join(" "), "|", indices(space.shapesUnderPoint(Vec2.weak(p[0], p[1]))));
        }
        for each (var r:Array in rays) {
          var ray:Ray = new Ray(Vec2.weak(r[0], r[1]), Vec2.weak(r[2], r[3]));
          if (r[4] > 0) ray.maxDistance = r[4];
          var hit:RayResult = space.rayCast(ray);
          trace("ray |", name, "|", r[0], r[1], ray.direction.x, ray.direction.y, r[4], "|",
                hit == null ? "-" : Shape(hit.shape).userData.i + " " + hit.distance);
        }
        for each (var k:Array in casts) {
          var mover:Body = new Body(BodyType.DYNAMIC, Vec2.weak(k[4], k[5]));
          var cast:Shape = k[0];
          if (cast.body != null) cast.body.shapes.remove(cast);
          mover.shapes.add(cast);
          mover.velocity = Vec2.weak(k[2], k[3]);
          var found:ConvexResult = space.convexCast(cast, 1);
          trace("cast |", name, "|", k[1], "|", k[2], k[3], 1, "|", found == null ? "-" :
                Shape(found.shape).userData.i + " " + found.toi + " " + found.normal.x + " " + found.normal.y + " " +
                found.position.x + " " + found.position.y);
        }
      }
    }
  }
}
new queries_oracle();
