// Simplification, inflation and cutting as script code meets them: a square with a vertex on a side
// for several epsilons, forced vertices kept, a one-vertex ring, the entry of the result; corners
// moved out and in by the fast reciprocal square root's estimate, a straight vertex's non-finite
// image; cuts of the unit square and of a U by unbounded and bounded lines, along an edge, through
// vertices, missing the polygon, with weak points disposed and a given list kept.
package {
  import lumio.display.Sprite;

  import vodi.geom.GeomPoly;
  import vodi.geom.GeomPolyList;
  import vodi.geom.Vec2;

  public class simplify_cut extends Sprite {
    private static function poly(coords:Array):GeomPoly {
      var ret:GeomPoly = new GeomPoly();
      for (var i:int = 0; i < coords.length; i += 2) ret.push(Vec2.weak(coords[i], coords[i + 1]));
      return ret.skipForward(1);
    }

    private static function pieces(list:GeomPolyList):String {
      var out:Array = [];
      for (var i:int = 0; i < list.length; i++) out.push(list.at(i).toString());
      return list.length + ": " + out.join(" ");
    }

    public function simplify_cut() {
      var onSide:Array = [0, 0, 0.5, 0, 1, 0, 1, 1, 0, 1];
      for each (var eps:Number in [0, 1e-9, 0.5]) trace("square with a vertex on a side, epsilon", eps, poly(onSide).simplify(eps));
      var off:GeomPoly = poly([0, 0, 0.5, 1e-12, 1, 0, 1, 1, 0, 1]);
      trace("vertex 1e-12 off the side, epsilon 0:", off.simplify(0), "epsilon 1e-9:", off.simplify(1e-9));
      var run:GeomPoly = poly([0, 0, 1, 0.1, 2, 0, 3, 0.3, 4, 0, 4, 1, 0, 1]);
      trace("a run of small bumps, epsilon 0.2:", run.simplify(0.2), "0.05:", run.simplify(0.05));
      var cross:GeomPoly = poly([0, 0, 2, 2, 2, 0, 0, 2]).simpleDecomposition().at(0);
      trace("a bow-tie piece keeps its forced vertex (1,1):", cross.simplify(100));
      trace("triangle unreduced, its entry:", poly([0, 0, 4, 0, 0, 3]).simplify(0.1).current(), "one vertex:",
            poly([5, 5]).simplify(1), "two:", poly([5, 5, 6, 6]).simplify(1));
      var square:GeomPoly = poly([0, 0, 1, 0, 1, 1]);
      trace("same x + y everywhere:", poly([0, 4, 4, 0, 1, 3]).simplify(0.5), "a new polygon", square.simplify(0) != square);

      var unit:Array = [0, 0, 1, 0, 1, 1, 0, 1];
      var ccwUnit:Array = [0, 1, 1, 1, 1, 0, 0, 0];
      trace("inflate(0):", poly(unit).inflate(0), "inflate(1):", poly(unit).inflate(1), poly(ccwUnit).inflate(1));
      trace("inflate(-0.5):", poly(unit).inflate(-0.5), "straight vertex:", poly([0, 0, 0.3, 0, 1, 0, 1, 1, 0, 1]).inflate(1),
            "empty:", new GeomPoly().inflate(1));

      var u:Array = [0, 0, 3, 0, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3];
      var cuts:Array = [["misses", unit, 5, 5, 6, 7, false, false], ["x = 0.5", unit, 0.5, -1, 0.5, 2, false, false],
                        ["x = 0.5 bounded on the sides", unit, 0.5, 0, 0.5, 1, true, true],
                        ["the diagonal", unit, 0, 0, 1, 1, false, false],
                        ["from inside, bounded start", unit, 0.5, 0.5, 0.5, 2, true, false],
                        ["from inside, bounded end", unit, 0.5, 0.5, 0.5, 2, false, true],
                        ["along an edge", unit, 0, 0, 1, 0, false, false],
                        ["U across its prongs", u, -1, 2, 4, 2, false, false], ["U reversed line", u, 4, 2, -1, 2, false, false],
                        ["U, left prong only", u, -1, 2, 1.5, 2, true, true],
                        ["U through its inner corners", u, -1, 1, 4, 1, false, false],
                        ["repeated vertex", [0, 0, 1, 0, 1, 0, 1, 1, 0, 1], 0.5, -1, 0.5, 2, false, false],
                        ["one vertex", [3, 3], 0, 0, 1, 1, false, false]];
      for each (var c:Array in cuts) {
        trace("cut", c[0] + ":", pieces(poly(c[1]).cut(Vec2.weak(c[2], c[3]), Vec2.weak(c[4], c[5]), c[6], c[7])));
      }
      var weakStart:Vec2 = Vec2.weak(0.5, -1);
      var kept:Vec2 = Vec2.get(0.5, 2);
      var given:GeomPolyList = new GeomPolyList();
      given.add(poly([9, 9, 8, 8, 9, 8]));
      square = poly(unit);
      var back:GeomPolyList = square.cut(weakStart, kept, false, false, given);
      trace("given list returned", back === given, pieces(given), "weak start disposed", weakStart.vpp_inner == null,
            "other kept", kept, "square unchanged", square);
    }
  }
}
