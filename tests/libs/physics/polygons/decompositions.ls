// The decompositions of GeomPoly on small rings whose pieces are known: simple pieces at crossings and
// touching points (forced there), three edges through one point, monotone pieces of an M, triangles
// of a square before and after the Delaunay flip, a reflex chain fanned from its top, convex pieces
// merged back, a bow-tie handed to the decompositions that expect a simple ring, pieces added to a
// given list, and the input left as it was.
package {
  import lumio.display.Sprite;

  import vodi.geom.GeomPoly;
  import vodi.geom.GeomPolyList;
  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_GeomVert;

  public class decompositions extends Sprite {
    private static function poly(coords:Array):GeomPoly {
      var ret:GeomPoly = new GeomPoly();
      for (var i:int = 0; i < coords.length; i += 2) ret.push(Vec2.weak(coords[i], coords[i + 1]));
      return ret.skipForward(1);
    }

    // Each piece from its current vertex, forced vertices marked with "*".
    private static function pieces(list:GeomPolyList):String {
      var out:Array = [];
      for (var i:int = 0; i < list.length; i++) {
        var first:VPP_GeomVert = list.at(i).vpp_inner.vertices;
        var text:Array = [];
        var v:VPP_GeomVert = first;
        do {
          text.push(v.x + "," + v.y + (v.forced ? "*" : ""));
          v = v.next;
        } while (v != first);
        out.push("(" + text.join(" ") + ")");
      }
      return list.length + ": " + out.join(" ");
    }

    // Whether any vertex of the pieces is a vertex record of `p`.
    private static function shares(p:GeomPoly, list:GeomPolyList):Boolean {
      for (var i:int = 0; i < list.length; i++) {
        var first:VPP_GeomVert = list.at(i).vpp_inner.vertices;
        var v:VPP_GeomVert = first;
        do {
          var w:VPP_GeomVert = p.vpp_inner.vertices;
          do {
            if (v == w) return true;
            w = w.next;
          } while (w != p.vpp_inner.vertices);
          v = v.next;
        } while (v != first);
      }
      return false;
    }

    public function decompositions() {
      var square:Array = [0, 0, 2, 0, 2, 2, 0, 2];
      var bowtie:Array = [0, 0, 2, 2, 2, 0, 0, 2];
      var simple:Array = [["square", square], ["bow-tie", bowtie], ["touching itself at (1,1)", [0, 0, 2, 0, 1, 1, 2, 2, 0, 2, 1, 1]],
                          ["vertex on another edge", [0, 0, 4, 0, 4, 4, 2, 0, 0, 4]],
                          ["three edges through (0,0)", [-2, -1, 2, 1, 2, -1, -2, 1, 0, -3, 0, 3]],
                          ["two bow-ties", [0, 0, 2, 2, 2, 0, 4, 2, 4, 0, 0, 2]],
                          ["repeated vertex", [0, 0, 2, 0, 2, 0, 2, 2]]];
      for each (var c:Array in simple) trace("simple:", c[0], pieces(poly(c[1]).simpleDecomposition()));

      var m:Array = [0, 0, 4, 0, 4, 4, 2, 2, 0, 4];
      var monotone:Array = [["M", m], ["square", square], ["square reversed", [0, 2, 2, 2, 2, 0, 0, 0]],
                            ["collinear", [0, 0, 1, 1, 2, 2, 3, 3]], ["close pair", [0, 0, 1e-9, 0, 2, 0, 2, 2, 0, 2]]];
      for each (c in monotone) trace("monotone:", c[0], pieces(poly(c[1]).monotoneDecomposition()));

      var unit:Array = [0, 0, 1, 0, 1, 1, 0, 1];
      var chain:Array = [0, 0, 0.2, 2, 0.8, 4, 2, 5.5, 0, 10];
      var dart:Array = [0, 0, 2, 1, 4, 0, 2, 4];
      var tri:Array = [["unit square", unit], ["reflex chain", chain], ["triangle", [0, 0, 1, 0, 0, 1]], ["M", m]];
      for each (c in tri) {
        trace("triangles:", c[0], pieces(poly(c[1]).triangularDecomposition()));
        trace("  delaunay:", pieces(poly(c[1]).triangularDecomposition(true)));
      }
      var convex:Array = [["unit square", unit], ["dart", dart], ["M", m], ["L", [0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2]]];
      for each (c in convex) {
        trace("convex:", c[0], pieces(poly(c[1]).convexDecomposition()), "delaunay first",
              pieces(poly(c[1]).convexDecomposition(true)));
      }

      var crossed:GeomPoly = poly(bowtie);
      var before:String = crossed.toString();
      var outcomes:Array = [["monotone", crossed.monotoneDecomposition()], ["triangles", crossed.triangularDecomposition(true)],
                            ["convex", crossed.convexDecomposition(true)]];
      for each (c in outcomes) trace("bow-tie", c[0], "ends:", c[1].length, "pieces, none of its vertices",
                                     !shares(crossed, c[1]));
      trace("bow-tie unchanged", crossed.toString() == before, crossed.current());

      var given:GeomPolyList = new GeomPolyList();
      given.add(poly(unit));
      var same:GeomPolyList = poly(m).monotoneDecomposition(given);
      trace("given list returned", same === given, pieces(given));
    }
  }
}
