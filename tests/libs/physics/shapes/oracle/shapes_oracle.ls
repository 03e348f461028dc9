// Prints seeded shapes and what the library computes of them, one case a line, for check_shapes.py
// to recompute with numpy, shapely and Box2D: the area, centroid and inertia of circles and convex
// polygons (3 to 8 vertices, 1 to 1,000 px, some given clockwise), the verdict and cleaned vertices
// of rings of every kind (convex, concave, crossing, near-duplicate and collinear vertices, no area),
// and the collision, sensor and fluid decisions of random filter words. Numbers print in the text
// that reads back exactly.
package {
  import vodi.dynamics.InteractionFilter;
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;

  public class shapes_oracle {
    private static var seed:uint = 20261231;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function below(n:int):int {
      return int(uniform() * n);
    }

    private static function scale():Number {
      return Math.pow(10, uniform() * 3);
    }

    // Points in counter-clockwise order on a circle about (cx, cy), no two closer than a tenth of
    // the angle they would have evenly.
    private static function convex(n:int, r:Number, cx:Number, cy:Number):Array {
      var gaps:Array = [];
      var total:Number = 0;
      for (var i:int = 0; i < n; i++) {
        gaps.push(0.2 + uniform());
        total += gaps[i];
      }
      var ret:Array = [];
      var angle:Number = uniform() * 2 * Math.PI;
      for (i = 0; i < n; i++) {
        ret.push(new Vec2(cx + r * Math.cos(angle), cy + r * Math.sin(angle)));
        angle += gaps[i] / total * 2 * Math.PI;
      }
      return ret;
    }

    private static function coords(points:*):String {
      var shown:Array = [];
      for (var i:int = 0; i < points.length; i++) shown.push(points is Array ? points[i].x + " " + points[i].y :
                                                              points.at(i).x + " " + points.at(i).y);
      return shown.join(" ");
    }

    private static function word():int {
      switch (below(4)) {
        case 0: return 0;
        case 1: return -1;
        case 2: return 1 << below(32);
        default: return (1 << below(8)) | (1 << below(8));
      }
    }

    private static function ring(tag:String, base:int, points:Array):void {
      var p:Polygon = new Polygon(points);
      var verdict:String = String(p.validity());
      trace("ring", tag, base, "|", coords(points), "|", verdict, "|", coords(p.localVerts));
    }

    public function shapes_oracle() {
      for (var i:int = 0; i < 300; i++) {
        var r:Number = scale();
        var c:Circle = new Circle(r, new Vec2((uniform() - 0.5) * 4 * r, (uniform() - 0.5) * 4 * r));
        trace("circle", r, c.localCOM.x, c.localCOM.y, "|", c.area, c.inertia);
      }
      for (i = 0; i < 1000; i++) {
        var s:Number = scale();
        var points:Array = convex(3 + below(6), s, (uniform() - 0.5) * 4 * s, (uniform() - 0.5) * 4 * s);
        if (uniform() < 0.5) points.reverse();
        var text:String = coords(points);
        var p:Polygon = new Polygon(points);
        trace("polygon", text, "|", p.area, p.localCOM.x, p.localCOM.y, p.inertia);
      }
      for (i = 0; i < 200; i++) {
        var n:int = 3 + below(6);
        var size:Number = scale();
        ring("convex", n, convex(n, size, uniform() * size, uniform() * size));
        var spikes:Array = convex(2 * (2 + below(4)), size, 0, 0);
        for (var k:int = 1; k < spikes.length; k += 2) spikes[k] = new Vec2(spikes[k].x * 0.4, spikes[k].y * 0.4);
        ring("concave", spikes.length, spikes);
        var quad:Array = convex(4, size, 0, 0);
        ring("bowtie", 4, [quad[0], quad[2], quad[1], quad[3]]);
        var points7:int = 5 + 2 * below(2);
        var star:Array = [];
        for (k = 0; k < points7; k++) {
          var a:Number = 2 * Math.PI * ((2 * k) % points7) / points7;
          star.push(new Vec2(size * Math.cos(a), size * Math.sin(a)));
        }
        ring("star", points7, star);
        var dup:Array = convex(n, size, 0, 0);
        var at:int = below(n);
        dup.splice(at + 1, 0, new Vec2(dup[at].x + 1e-10, dup[at].y - 1e-10));
        ring("neardup", n, dup);
        var line:Array = convex(n, size, 0, 0);
        at = below(n);
        var t:Number = 0.2 + 0.6 * uniform();
        var next:Vec2 = line[(at + 1) % n];
        line.splice(at + 1, 0, new Vec2(line[at].x + (next.x - line[at].x) * t, line[at].y + (next.y - line[at].y) * t));
        ring("collinear", n, line);
        var flat:Array = [];
        var dx:Number = uniform() - 0.5;
        var dy:Number = uniform() - 0.5;
        for (k = 0; k < n; k++) flat.push(new Vec2(dx * k * size, dy * k * size));
        ring("flat", 0, flat);
      }
      for (i = 0; i < 10000; i++) {
        var f:InteractionFilter = new InteractionFilter(word(), word(), word(), word(), word(), word());
        var g:InteractionFilter = new InteractionFilter(word(), word(), word(), word(), word(), word());
        trace("filter", f.collisionGroup, f.collisionMask, f.sensorGroup, f.sensorMask, f.fluidGroup, f.fluidMask,
              g.collisionGroup, g.collisionMask, g.sensorGroup, g.sensorMask, g.fluidGroup, g.fluidMask, "|",
              int(f.shouldCollide(g)), int(f.shouldSense(g)), int(f.shouldFlow(g)), int(g.shouldCollide(f)));
      }
    }
  }
}
new shapes_oracle();
