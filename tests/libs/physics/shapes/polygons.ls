// Polygons: the rect, box and regular builders, the kinds of vertex input and the weak vectors they
// consume, clockwise input stored reversed, edges added and removed with vertices, local and world
// vertices, normals and projections after moves and turns, the centroid view, the stale flags a
// vertex edit sets, the two-vertex polygon's drag, and `Edge.toString`.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.show;

  import vodi.geom.GeomPoly;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.phys.Material;
  import vodi.shape.Edge;
  import vodi.shape.EdgeList;
  import vodi.shape.Polygon;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;

  public class polygons extends Sprite {
    private static function points(list:*):String {
      var shown:Array = [];
      for (var i:int = 0; i < list.length; i++) {
        var v:Vec2 = list is Array ? list[i] : Vec2List(list).at(i);
        shown.push("(" + v.x + ", " + v.y + ")");
      }
      return shown.join(" ");
    }

    private static function edgeData(edges:EdgeList, world:Boolean):String {
      var shown:Array = [];
      for (var i:int = 0; i < edges.length; i++) {
        var e:Edge = edges.at(i);
        var text:String = e.length + " n" + e.localNormal + " p " + e.localProjection;
        if (world) text = "n" + e.worldNormal + " p " + e.worldProjection + " t " + e.vpp_inner.tp0 + ".." + e.vpp_inner.tp1;
        shown.push(text);
      }
      return shown.join(" | ");
    }

    // The polygon's own flags: lverts, laxi, gverts, gaxi, valid, sanitation; then area, sweep, aabb.
    private static function stale(p:Polygon):String {
      var r:VPP_Polygon = p.vpp_inner_zn;
      return [r.zip_lverts, r.zip_laxi, r.zip_gverts, r.zip_gaxi, r.zip_valid, r.zip_sanitation, r.zip_area_inertia,
              r.zip_sweepRadius, r.zip_aabb].map(function(b:Boolean, ...rest):String { return b ? "1" : "0"; }).join("");
    }

    public function polygons() {
      trace("rect(0, 0, 2, 1)", points(Polygon.rect(0, 0, 2, 1)));
      trace("box(2, 1)", points(Polygon.box(2, 1)));
      trace("regular(2, 1, 4)", points(Polygon.regular(2, 1, 4)));
      trace("regular(1, 1, 0)", show(Polygon.regular(1, 1, 0)), "regular(1, 1, 1)", points(Polygon.regular(1, 1, 1)));

      // Input kinds: weak vectors of an Array are disposed and leave it; a fixed Vector keeps them.
      var weak:Array = Polygon.box(10, 10, true);
      var first:Vec2 = weak[0];
      var fromWeak:Polygon = new Polygon(weak);
      trace("weak Array: left", weak.length, "disposed", first.vpp_inner == null, "vertices", points(fromWeak.localVerts));
      var kept:Array = Polygon.box(10, 10);
      new Polygon(kept);
      trace("plain Array: left", kept.length, "usable", kept[0]);
      var fixed:Vector.<Vec2> = Vector.<Vec2>(Polygon.rect(0, 0, 1, 1, true));
      fixed.fixed = true;
      trace("fixed Vector of weak:", points(new Polygon(fixed).localVerts), "kept", fixed.length, fixed[0].vpp_inner != null);
      var open:Vector.<Vec2> = Vector.<Vec2>(Polygon.rect(0, 0, 1, 1, true));
      new Polygon(open);
      trace("open Vector of weak: left", open.length);
      var list:Vec2List = new Vec2List();
      list.push(Vec2.get(0, 0));
      list.push(Vec2.weak(3, 0));
      list.push(Vec2.get(0, 3));
      trace("Vec2List:", points(new Polygon(list).localVerts), "left", list.length);
      var ring:GeomPoly = new GeomPoly(Polygon.rect(1, 1, 2, 2));
      trace("GeomPoly:", points(new Polygon(ring).localVerts), "empty GeomPoly:", new Polygon(new GeomPoly()).localVerts.length);
      trace("null:", new Polygon(null).localVerts.length, new Polygon(null).validity(), "5:", new Polygon(5).validity());
      attempt("null element:", function():* { return new Polygon([new Vec2(), null]); });

      // The unit square and its edges; clockwise input is stored reversed on the first area.
      var square:Polygon = new Polygon(Polygon.rect(0, 0, 1, 1));
      trace("square area", square.area, "inertia", square.inertia, "centre", square.localCOM, "reversed", square.vpp_inner_zn.reverse_flag);
      square.vpp_inner.validate_sweepRadius();
      trace("sweep", square.vpp_inner.sweepRadius, square.vpp_inner.sweepCoef, "edges", edgeData(square.edges, false));
      var cw:Polygon = new Polygon([new Vec2(0, 1), new Vec2(1, 1), new Vec2(1, 0), new Vec2(0, 0)]);
      trace("clockwise area", cw.area, "reversed", cw.vpp_inner_zn.reverse_flag, "shown", points(cw.localVerts), "stored",
            cw.vpp_inner_zn.lverts.next, cw.vpp_inner_zn.lverts.next.next);
      trace("clockwise edges", edgeData(cw.edges, false));

      // Edges follow the vertex count: none for one, two for two, one more per vertex after.
      var grown:Polygon = new Polygon([]);
      var counts:Array = [];
      for each (var corner:Vec2 in Polygon.box(2, 2)) {
        grown.localVerts.push(corner);
        counts.push(grown.vpp_inner_zn.edgeCnt + "/" + grown.edges.length);
      }
      trace("edges as vertices come", counts.join(" "));
      var pooled:VPP_Edge = grown.vpp_inner_zn.edges.at(1);
      var second:Vec2 = grown.localVerts.at(1);
      grown.localVerts.remove(second);
      trace("vertex 1 removed:", points(grown.localVerts), "edges", grown.edges.length, "edge 1 pooled", pooled.polygon == null,
            pooled.wrapper(), "world", grown.vpp_inner_zn.gverts.length);
      grown.localVerts.pop();
      trace("two left: edges", grown.edges.length, edgeData(grown.edges, false));
      grown.localVerts.pop();
      trace("one left: edges", grown.edges.length, "centre", grown.localCOM);

      // World data on a stand-in body, after moves and turns; a second update changes nothing.
      var body:TestBody = new TestBody(10, 0, 0);
      var placed:Polygon = new Polygon(Polygon.rect(0, 0, 1, 1));
      body.add(placed.vpp_inner);
      trace("at (10, 0):", points(placed.worldVerts), "edges", edgeData(placed.edges, true));
      trace("bounds", placed.bounds, "world centre", placed.worldCOM, "edge", placed.edges.at(1));
      body.place(0, 0, Math.PI / 2);
      trace("turned a quarter:", points(placed.worldVerts), "normals", edgeData(placed.edges, true));
      body.place(3, -2, 0.3);
      placed.vpp_inner_zn.validate_gaxi();
      var before:String = stale(placed);
      placed.vpp_inner_zn.validate_gaxi();
      trace("moved to (3, -2) turned 0.3:", points(placed.worldVerts), "bounds", placed.bounds, "flags", before, stale(placed));
      var v1:Vec2 = placed.edges.at(0).localVertex1;
      trace("localVertex1 is the vertex:", v1 == placed.localVerts.at(0), v1 == placed.edges.at(0).localVertex1,
            "world", placed.edges.at(0).worldVertex1);

      // A vertex edit sets every stale flag and wakes the body in its space.
      body.enterSpace();
      body.told();
      trace("current", stale(placed));
      v1.x = -1;
      trace("vertex x = -1", stale(placed), "told", body.told(), "area", placed.area, "valid", placed.validity());
      placed.localCOM = Vec2.weak(3, 4);
      trace("centroid moved to (3, 4):", points(placed.localVerts), "centre", placed.localCOM);
      placed.rotate(Math.PI);
      trace("rotate half a turn:", points(placed.localVerts));
      placed.scale(2, -1);
      trace("scale(2, -1):", points(placed.localVerts), "area", placed.area, "reversed", placed.vpp_inner_zn.reverse_flag);
      var empty:Polygon = new Polygon([]);
      empty.rotate(1);
      trace("empty rotated", stale(empty));
      attempt("empty centre:", function():* { return empty.localCOM.x; });

      // The square of side 2 about the origin: drag 41.25 with friction 1, 37.5 with none.
      var drag:Polygon = new Polygon(Polygon.box(2, 2));
      trace("box(2, 2) inertia", drag.inertia, "angDrag", drag.angDrag);
      drag.material.dynamicFriction = 0;
      trace("friction 0 angDrag", drag.angDrag);

      // Two vertices: no area, no inertia and no drag (not the infinity of a division by zero).
      var segment:Polygon = new Polygon([new Vec2(0, 0), new Vec2(4, 0)]);
      var holder:TestBody = new TestBody();
      holder.add(segment.vpp_inner);
      trace("segment area", segment.area, "inertia", segment.inertia, "angDrag", segment.angDrag, "centre", segment.localCOM,
            "validity", segment.validity());

      // Edge texts: local only without a body, a pooled record says so, a script-made edge has none.
      trace("free edge", new Polygon(Polygon.rect(0, 0, 1, 1)).edges.at(0));
      attempt("new Edge length:", function():* { return new Edge().length; });
      var copy:Polygon = placed.copy().castPolygon;
      trace("copy", points(copy.localVerts), "shares material", copy.material == placed.material, "body", copy.vpp_inner.body);
    }
  }
}
