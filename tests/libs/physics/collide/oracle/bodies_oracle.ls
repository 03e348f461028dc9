// Prints seeded bodies of one to four shapes (circles and convex polygons of 3 to 8 vertices, 1 to
// 100 px, densities 0.5 to 10) in seeded poses and of every type, one body a line, with what the
// engine derives of them, for check_bodies.py to recompute with numpy and Box2D: mass, centre of
// mass and inertia from the shapes, the effective mass and inertia, the world centre and the world
// box. Numbers print in the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.phys.Material;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.phys.VPP_Body;

  public class bodies_oracle {
    private static var seed:uint = 20261231;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function below(n:int):int {
      return int(uniform() * n);
    }

    // Counter-clockwise points on a circle about (cx, cy), no two closer than a tenth of the angle
    // they would have evenly.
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

    // A seeded shape and its text: "c DENSITY R X Y" or "p DENSITY X0 Y0 X1 Y1 ...", the engine's density.
    private static function shape(texts:Array):Shape {
      var size:Number = Math.pow(10, uniform() * 2);
      var cx:Number = (uniform() - 0.5) * 4 * size;
      var cy:Number = (uniform() - 0.5) * 4 * size;
      var material:Material = new Material(0, 1, 2, 0.5 + uniform() * 9.5);
      var density:Number = material.vpp_inner.density;
      if (uniform() < 0.4) {
        texts.push("c " + density + " " + size + " " + cx + " " + cy);
        return new Circle(size, new Vec2(cx, cy), material);
      }
      var points:Array = convex(3 + below(6), size, cx, cy);
      var shown:Array = [];
      for each (var v:Vec2 in points) shown.push(v.x + " " + v.y);
      texts.push("p " + density + " " + shown.join(" "));
      return new Polygon(points, material);
    }

    public function bodies_oracle() {
      for (var i:int = 0; i < 2000; i++) {
        var b:VPP_Body = new VPP_Body();
        b.type = 1 + below(3);
        b.nomove = uniform() < 0.15;
        b.norotate = uniform() < 0.15;
        var texts:Array = [];
        var n:int = 1 + below(4);
        for (var k:int = 0; k < n; k++) b.wrap_shapes.add(shape(texts));
        b.posx = (uniform() - 0.5) * 400;
        b.posy = (uniform() - 0.5) * 400;
        b.rot = (uniform() - 0.5) * 20;
        b.invalidate_rot();
        b.validate_mass();
        b.validate_inertia();
        b.validate_gravMass();
        b.validate_worldCOM();
        b.validate_aabb();
        trace("body", b.type, int(b.nomove), int(b.norotate), b.posx, b.posy, b.rot, "|", texts.join(" ; "), "|",
              b.cmass, b.localCOMx, b.localCOMy, b.cinertia, b.mass, b.imass, b.inertia, b.iinertia, b.gravMass, "|",
              b.worldCOMx, b.worldCOMy, "|", b.aabb.minx, b.aabb.miny, b.aabb.maxx, b.aabb.maxy);
      }
    }
  }
}
new bodies_oracle();
