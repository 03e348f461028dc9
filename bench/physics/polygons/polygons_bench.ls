// The physics library's polygon decompositions, compiled ahead of time with the library: 20 triangular
// and 20 convex decompositions of a 1,000-vertex star, and 5 simple decompositions of a 300-vertex
// ring of seeded random points that crosses itself thousands of times. Each kernel prints its name,
// milliseconds and a checksum (the pieces made); PolygonsTwin.cpp runs GEOS and CGAL on the same rings.
import lumio.utils.getTimer;

import vodi.geom.GeomPoly;
import vodi.geom.GeomPolyList;
import vodi.geom.Vec2;

class Kernels {
  // The minimal standard generator: its products stay exact in a double.
  private var seed:Number = 1;

  private function random(bound:int):int {
    seed = (seed * 16807) % 2147483647;
    return int(seed % bound);
  }

  // 500 points at radius 100 between 500 at radius 60.
  public function star():GeomPoly {
    var p:GeomPoly = new GeomPoly();
    for (var i:int = 0; i < 1000; i++) {
      var r:Number = i % 2 == 0 ? 100 : 60;
      var a:Number = 2 * Math.PI * i / 1000;
      p.push(Vec2.weak(r * Math.cos(a), r * Math.sin(a)));
    }
    return p.skipForward(1);
  }

  public function crossing():GeomPoly {
    var p:GeomPoly = new GeomPoly();
    for (var i:int = 0; i < 300; i++) p.push(Vec2.weak(random(100000) / 1000, random(100000) / 1000));
    return p.skipForward(1);
  }

  // Runs a decomposition `times` times, disposing its pieces; answers the pieces made.
  public function run(p:GeomPoly, kind:int, times:int):Number {
    var made:Number = 0;
    var list:GeomPolyList = new GeomPolyList();
    for (var i:int = 0; i < times; i++) {
      if (kind == 0) p.triangularDecomposition(false, list);
      else if (kind == 1) p.convexDecomposition(false, list);
      else p.simpleDecomposition(list);
      made += list.length;
      while (!list.empty()) list.shift().dispose();
    }
    return made;
  }
}

var kernels:Kernels = new Kernels();
var rings:Array = [kernels.star(), kernels.star(), kernels.crossing()];
var names:Array = ["triangles", "convex", "simple"];
var times:Array = [20, 20, 5];
for (var k:int = 0; k < names.length; k++) {
  var start:int = getTimer();
  var checksum:Number = kernels.run(rings[k], k, times[k]);
  trace(names[k], getTimer() - start, checksum);
}
