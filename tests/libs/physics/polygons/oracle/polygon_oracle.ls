// Prints what the library makes of the seeded polygons of polygons_fixture.ls, for check_polygons.py to
// judge with Shapely and numpy: per case its queries (simplicity, area, winding, convexity,
// containment of the fixture's points), its simple pieces and their simplification, and for the simple
// rings their monotone, triangular (plain and Delaunay) and convex pieces, its simplification at each
// tolerance and its pieces cut along each fixture line. A piece prints its vertices from its current
// one, forced ones marked with "*"; numbers in the text that reads back exactly.
package {
  import vodi.geom.GeomPoly;
  import vodi.geom.GeomPolyList;
  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_GeomVert;

  public class polygon_oracle {
    public function polygon_oracle() {
      var cases:Array = polygons_fixture.cases;
      for (var i:int = 0; i < cases.length; i++) {
        var c:Object = cases[i];
        var ring:Array = c.ring;
        var p:GeomPoly = new GeomPoly();
        for (var k:int = 0; k < ring.length; k += 2) p.push(Vec2.weak(ring[k], ring[k + 1]));
        p.skipForward(1);
        trace("P", i);
        trace("Q", p.isSimple(), p.area(), p.winding(), p.isConvex());
        var inside:Array = [];
        var points:Array = c.points;
        for (k = 0; k < points.length; k += 2) inside.push(p.contains(Vec2.weak(points[k], points[k + 1])));
        trace("C", inside.join(" "));
        var pieces:GeomPolyList = p.simpleDecomposition();
        show("S", pieces);
        for (var s:int = 0; s < pieces.length; s++) trace("F", c.tolerances[0], piece(pieces.at(s).simplify(c.tolerances[0])));
        if (!c.simple) continue;
        show("M", p.monotoneDecomposition());
        show("T", p.triangularDecomposition());
        show("D", p.triangularDecomposition(true));
        show("X", p.convexDecomposition());
        show("Y", p.convexDecomposition(true));
        for each (var tolerance:Number in c.tolerances) trace("E", tolerance, piece(p.simplify(tolerance)));
        var lines:Array = c.lines;
        for (k = 0; k < lines.length; k++) {
          var l:Array = lines[k];
          show("K " + k, p.cut(Vec2.weak(l[0], l[1]), Vec2.weak(l[2], l[3]), l[4], l[5]));
        }
      }
    }

    private static function show(label:String, list:GeomPolyList):void {
      for (var i:int = 0; i < list.length; i++) trace(label, piece(list.at(i)));
    }

    private static function piece(p:GeomPoly):String {
      var text:Array = [];
      var first:VPP_GeomVert = p.vpp_inner.vertices;
      var v:VPP_GeomVert = first;
      while (v != null) {
        text.push(v.x + "," + v.y + (v.forced ? "*" : ""));
        v = v.next;
        if (v == first) break;
      }
      return text.join(" ");
    }
  }
}
new polygon_oracle();
