// The point, box, circle, shape and body queries of a space, through its public methods, on the tree
// phase and on the sweep-and-prune phase built alike: each case prints the names of what it finds
// (sorted), once when both phases agree and both answers when they do not. The world: a 10 x 10 box
// "a" about the origin; a body "b" at (20, 0) with a circle "b.circle" of radius 5 and a 4 x 4 box
// "b.box" at (30, 0); a static triangle "c" (0, 20) (10, 20) (0, 30); a kinematic circle "d" of
// radius 2 at (-20, -20); a 2 x 2 box "e" at (45, 0) in collision group 4. Boxes are (x, y, width,
// height).
package {
  import lumio.display.Sprite;

  import vodi.dynamics.InteractionFilter;
  import vodi.geom.AABB;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyList;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  public class regions extends Sprite {
    private var spaces:Array = [];

    private static function named(s:Shape, name:String):Shape {
      s.userData.name = name;
      return s;
    }

    private static function world(phase:Broadphase):Space {
      var space:Space = new Space(null, phase);
      var a:Body = new Body(BodyType.DYNAMIC, Vec2.weak(0, 0));
      a.shapes.add(named(new Polygon(Polygon.box(10, 10)), "a"));
      a.userData.name = "a";
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(20, 0));
      b.shapes.add(named(new Circle(5), "b.circle"));
      b.shapes.add(named(new Polygon(Polygon.rect(8, -2, 4, 4)), "b.box"));
      b.userData.name = "b";
      var c:Body = new Body(BodyType.STATIC);
      c.shapes.add(named(new Polygon([new Vec2(0, 20), new Vec2(10, 20), new Vec2(0, 30)]), "c"));
      c.userData.name = "c";
      var d:Body = new Body(BodyType.KINEMATIC, Vec2.weak(-20, -20));
      d.shapes.add(named(new Circle(2), "d"));
      d.userData.name = "d";
      var e:Body = new Body(BodyType.DYNAMIC, Vec2.weak(45, 0));
      var es:Shape = named(new Polygon(Polygon.box(2, 2)), "e");
      es.filter = new InteractionFilter(4);
      e.shapes.add(es);
      e.userData.name = "e";
      for each (var body:Body in [a, b, c, d, e]) body.space = space;
      return space;
    }

    private static function body(space:Space, name:String):Body {
      for (var i:int = 0; i < space.bodies.length; i++) {
        if (space.bodies.at(i).userData.name == name) return space.bodies.at(i);
      }
      return null;
    }

    private static function names(list:*):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(list.at(i).userData.name);
      all.sort();
      return "[" + all.join(" ") + "]";
    }

    // The case on both spaces; `query` takes a space and answers a list.
    private function check(label:String, query:Function):void {
      var tree:String = names(query(spaces[0]));
      var sweep:String = names(query(spaces[1]));
      trace(label + ":", tree == sweep ? tree : "tree " + tree + " sweep " + sweep);
    }

    public function regions() {
      spaces = [world(Broadphase.DYNAMIC_AABB_TREE), world(Broadphase.SWEEP_AND_PRUNE)];
      var notGroup4:InteractionFilter = new InteractionFilter(1, ~4);

      // Points: inside, on a polygon's corner (inside), on a circle's rim (outside), in nothing.
      var points:Array = [[0, 0], [5, 5], [20, 4.9], [25, 0], [30, 2], [60, 60]];
      for each (var p:Array in points) {
        check("shapesUnderPoint " + p, function (s:Space):* { return s.shapesUnderPoint(Vec2.weak(p[0], p[1])); });
        check("bodiesUnderPoint " + p, function (s:Space):* { return s.bodiesUnderPoint(Vec2.weak(p[0], p[1])); });
      }

      // Boxes under the four flag pairs (containment, strict): around "a"; sharing "a"'s right edge;
      // over "b.circle"'s box corner but not the circle; across "b" (its circle in, its box crossing).
      var boxes:Array = [[-6, -6, 12, 12], [5, -1, 3, 2], [23.6, 3.6, 6, 6], [14, -6, 15, 12], [-100, -100, 200, 200]];
      var flags:Array = [[false, true], [false, false], [true, true], [true, false]];
      for each (var bx:Array in boxes) {
        for each (var f:Array in flags) {
          var label:String = "box " + bx + " containment " + f[0] + " strict " + f[1];
          check("shapesInAABB " + label, function (s:Space):* {
            return s.shapesInAABB(new AABB(bx[0], bx[1], bx[2], bx[3]), f[0], f[1]);
          });
          check("bodiesInAABB " + label, function (s:Space):* {
            return s.bodiesInAABB(new AABB(bx[0], bx[1], bx[2], bx[3]), f[0], f[1]);
          });
        }
      }
      check("shapesInAABB everything, filter without group 4", function (s:Space):* {
        return s.shapesInAABB(new AABB(-100, -100, 200, 200), false, true, notGroup4);
      });
      check("bodiesInAABB everything contained, filter without group 4", function (s:Space):* {
        return s.bodiesInAABB(new AABB(-100, -100, 200, 200), true, true, notGroup4);
      });

      // Circles: "b.circle" inside one of radius 6 about its centre, "b.box" 8 away from it.
      var circles:Array = [[20, 0, 6], [20, 0, 8], [20, 0, 8.5], [0, 0, 100], [-20, -20, 1]];
      for each (var c:Array in circles) {
        for each (var contain:Boolean in [false, true]) {
          var clabel:String = "circle " + c + " containment " + contain;
          check("shapesInCircle " + clabel, function (s:Space):* {
            return s.shapesInCircle(Vec2.weak(c[0], c[1]), c[2], contain);
          });
          check("bodiesInCircle " + clabel, function (s:Space):* {
            return s.bodiesInCircle(Vec2.weak(c[0], c[1]), c[2], contain);
          });
        }
      }

      // A shape of a body outside the space: a triangle over "a"'s upper right quarter and "b".
      var probe:Body = new Body(BodyType.STATIC);
      var tri:Polygon = new Polygon([new Vec2(2, -40), new Vec2(40, 40), new Vec2(2, 40)]);
      probe.shapes.add(tri);
      var big:Polygon = new Polygon(Polygon.rect(-10, -10, 50, 20));
      probe.shapes.add(big);
      for each (var q:Polygon in [tri, big]) {
        for each (var within:Boolean in [false, true]) {
          var slabel:String = (q === tri ? "triangle" : "rectangle (-10, -10, 50, 20)") + " containment " + within;
          check("shapesInShape " + slabel, function (s:Space):* { return s.shapesInShape(q, within); });
          check("bodiesInShape " + slabel, function (s:Space):* { return s.bodiesInShape(q, within); });
        }
      }
      check("shapesInBody probe", function (s:Space):* { return s.shapesInBody(probe); });
      check("bodiesInBody probe, filter without group 4", function (s:Space):* {
        return s.bodiesInBody(probe, notGroup4);
      });

      // A given output list is appended to and answered; a body already in it is not listed again by
      // an overlap query, and a containment query takes out a body one of whose shapes fails.
      for each (var space:Space in spaces) {
        var given:ShapeList = new ShapeList();
        given.push(body(space, "a").shapes.at(0));
        var answered:ShapeList = space.shapesUnderPoint(Vec2.weak(20, 0), null, given);
        var bodies:BodyList = new BodyList();
        bodies.push(body(space, "b"));
        var overlap:BodyList = space.bodiesUnderPoint(Vec2.weak(20, 0), null, bodies);
        var before:int = overlap.length;
        space.bodiesInAABB(new AABB(14, -6, 15, 12), true, true, null, bodies);
        trace(space.broadphase, "given list answered", answered === given, names(answered), "body b listed once", before,
              "after a containment query b fails", names(bodies));
        var fresh:ShapeList = space.shapesUnderPoint(Vec2.weak(60, 60));
        trace(space.broadphase, "new list when none given", fresh != null, fresh.length);
      }
      // A plain list and a list whose own `push` sees every shape answer alike: the same shapes in
      // the same order after what they held, the same length and positions, and a push and a pop
      // after the query at its end.
      for each (var space:Space in spaces) {
        var lists:Array = [new ShapeList(), new CountedShapeList()];
        var shown:Array = [];
        for each (var list:ShapeList in lists) {
          list.push(body(space, "d").shapes.at(0));
          var wide:AABB = new AABB(-100, -100, 200, 200);
          space.shapesInAABB(wide, false, false, null, list);
          var length:int = list.length;
          var order:Array = [];
          for (var at:int = 0; at < list.length; at++) order.push(list.at(at).userData.name);
          var walked:Array = [];
          for (var it:* = list.iterator(); it.hasNext();) walked.push(it.next().userData.name);
          space.shapesUnderPoint(Vec2.weak(45, 0), null, list);
          list.push(body(space, "a").shapes.at(0));
          var popped:String = list.pop().userData.name;
          shown.push(length + " [" + order.join(" ") + "] walked [" + walked.join(" ") + "] then " + list.length +
                     " " + list.at(list.length - 1).userData.name + " popped " + popped);
        }
        trace(space.broadphase, "plain output", shown[0], shown[0] == shown[1] ? "as pushed" : "pushed " + shown[1],
              "pushes seen", (lists[1] as CountedShapeList).pushes);
      }
      for each (var phase:Broadphase in [Broadphase.DYNAMIC_AABB_TREE, Broadphase.SWEEP_AND_PRUNE]) {
        var none:Space = new Space(null, phase);
        trace(phase, "empty space:", names(none.shapesInAABB(new AABB(0, 0, 1, 1))),
              names(none.bodiesInCircle(Vec2.weak(0, 0), 5, true)), names(none.shapesUnderPoint(Vec2.weak(0, 0))));
      }
    }
  }
}

import vodi.shape.Shape;
import vodi.shape.ShapeList;

// A shape list that counts the shapes pushed onto it.
class CountedShapeList extends ShapeList {
  public var pushes:int = 0;

  override public function push(obj:Shape):Boolean {
    pushes++;
    return super.push(obj);
  }
}
