// The tree phase answers a region query alike whether it walks its trees' nodes (the first query
// after a change) or the layout of an unchanged tree (the queries that follow): the same shapes and
// bodies in the same order. The world: 600 seeded static bodies over 600 px square, circles of
// radius 2 to 12 and boxes of 4 to 24 px a side, every fifth body with a second, smaller shape; a
// spare body far away enters or leaves the space before each query, which is then asked twice. Per
// kind of query, 100 seeded regions: the count of queries, of what the first askings found, and
// whether every second asking found the same in the same order.
package {
  import lumio.display.Sprite;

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

  public class walk_order extends Sprite {
    private var seed:uint = 133;
    private var space:Space = new Space(null, Broadphase.DYNAMIC_AABB_TREE);
    private var spare:Body = new Body(BodyType.STATIC, Vec2.weak(5000, 5000));

    private function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private function shape(scale:Number):Shape {
      if (uniform() < 0.5) return new Circle(scale * (2 + 10 * uniform()));
      var w:Number = scale * (4 + 20 * uniform());
      return new Polygon(Polygon.box(w, scale * (4 + 20 * uniform())));
    }

    // The names of what a query found, in its order: shapes by their own, bodies by their first shape's.
    private static function found(list:*):Array {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) {
        var item:* = list.at(i);
        all.push(item is Body ? (item as Body).shapes.at(0).userData.name : item.userData.name);
      }
      return all;
    }

    // The query `ask` over 100 regions, each `draw` of fresh coordinates, asked twice after a change.
    private function compare(kind:String, ask:Function):void {
      var total:int = 0;
      var same:Boolean = true;
      for (var q:int = 0; q < 100; q++) {
        var x:Number = 600 * uniform();
        var y:Number = 600 * uniform();
        var size:Number = 10 + 60 * uniform();
        spare.space = spare.space == null ? space : null;
        var first:Array = found(ask(x, y, size));
        var second:Array = found(ask(x, y, size));
        total += first.length;
        if (first.join(" ") != second.join(" ")) same = false;
      }
      trace(kind + ":", 100, "queries,", total, "found, the same in the same order:", same);
    }

    public function walk_order() {
      spare.shapes.add(new Circle(1));
      for (var i:int = 0; i < 600; i++) {
        var b:Body = new Body(BodyType.STATIC, Vec2.weak(600 * uniform(), 600 * uniform()));
        var s:Shape = shape(1);
        s.userData.name = "s" + i;
        b.shapes.add(s);
        if (i % 5 == 0) {
          var extra:Shape = shape(0.5);
          extra.translate(Vec2.weak(8, 0));
          extra.userData.name = "s" + i + "b";
          b.shapes.add(extra);
        }
        b.space = space;
      }
      var sp:Space = space;
      compare("shapes under a point", function (x:Number, y:Number, size:Number):ShapeList {
        return sp.shapesUnderPoint(Vec2.weak(x, y));
      });
      for each (var flags:Array in [[false, true], [true, true], [false, false], [true, false]]) {
        var containment:Boolean = flags[0];
        var strict:Boolean = flags[1];
        compare("shapes in a box, containment " + containment + ", strict " + strict,
                function (x:Number, y:Number, size:Number):ShapeList {
          return sp.shapesInAABB(new AABB(x, y, size, size), containment, strict);
        });
        compare("bodies in a box, containment " + containment + ", strict " + strict,
                function (x:Number, y:Number, size:Number):BodyList {
          return sp.bodiesInAABB(new AABB(x, y, size, size), containment, strict);
        });
      }
      for each (var contained:Boolean in [false, true]) {
        compare("shapes in a circle, containment " + contained, function (x:Number, y:Number, size:Number):ShapeList {
          return sp.shapesInCircle(Vec2.weak(x, y), size / 2, contained);
        });
        compare("bodies in a circle, containment " + contained, function (x:Number, y:Number, size:Number):BodyList {
          return sp.bodiesInCircle(Vec2.weak(x, y), size / 2, contained);
        });
      }
    }
  }
}
