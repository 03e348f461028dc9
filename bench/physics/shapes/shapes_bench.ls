// 100,000 seeded convex polygons (3 to 8 vertices, 1 to 1,000 px) built from weak vectors, validated
// and asked for area, centroid and inertia, compiled ahead of time with the physics library. The
// vertices are made before the clock starts; prints the kernel's name, milliseconds and the sum of the
// areas. ShapesTwin.cpp gives Box2D the same vertices.
import lumio.utils.getTimer;

import vodi.geom.Vec2;
import vodi.shape.Polygon;
import vodi.shape.ValidationResult;

class Polygons {
  public var counts:Vector.<int> = new Vector.<int>();
  public var coords:Vector.<Number> = new Vector.<Number>();
  private var seed:uint = 2026;

  // A linear congruential generator, as the twin's.
  private function uniform():Number {
    seed = uint(seed * 1664525 + 1013904223);
    return seed / 4294967296;
  }

  // Counter-clockwise points on a circle, each a jitter of up to half a step past its even angle.
  public function Polygons(count:int) {
    for (var i:int = 0; i < count; i++) {
      var n:int = 3 + int(uniform() * 6);
      var radius:Number = 1 + uniform() * 999;
      var cx:Number = (uniform() - 0.5) * radius;
      var cy:Number = (uniform() - 0.5) * radius;
      var step:Number = 2 * Math.PI / n;
      counts.push(n);
      for (var k:int = 0; k < n; k++) {
        var angle:Number = step * (k + 0.5 * uniform());
        coords.push(cx + radius * Math.cos(angle), cy + radius * Math.sin(angle));
      }
    }
  }

  public function measure():Number {
    var sum:Number = 0;
    var at:int = 0;
    var vertices:Array = [];
    for (var i:int = 0; i < counts.length; i++) {
      var n:int = counts[i];
      for (var k:int = 0; k < n; k++) {
        vertices.push(Vec2.get(coords[at], coords[at + 1], true));
        at += 2;
      }
      var p:Polygon = new Polygon(vertices);
      if (p.validity() !== ValidationResult.VALID) return -1;
      var centre:Vec2 = p.localCOM;
      sum += p.area + 1e-9 * (centre.x + centre.y + p.inertia);
    }
    return sum;
  }
}

var polygons:Polygons = new Polygons(100000);
var start:int = getTimer();
var checksum:Number = polygons.measure();
trace("polygons", getTimer() - start, checksum);
