// GeomPoly as script code builds and asks it: filling from arrays, vectors, lists and polygons (weak
// vectors consumed, bad elements refused before anything is disposed), editing around the current
// vertex, walks both ways, area, winding, convexity, containment on each kind of edge, extremes and
// their live views, bounds, degeneracy, the pool of disposed polygons, and the simplicity test.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.AABB;
  import vodi.geom.GeomPoly;
  import vodi.geom.GeomVertexIterator;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vodi.geom.Winding;

  public class geom_poly extends Sprite {
    private static function poly(coords:Array):GeomPoly {
      var ret:GeomPoly = new GeomPoly();
      for (var i:int = 0; i < coords.length; i += 2) ret.push(Vec2.weak(coords[i], coords[i + 1]));
      return ret.skipForward(1);
    }

    private static function walk(it:GeomVertexIterator):String {
      var out:Array = [];
      while (it.hasNext()) {
        var v:Vec2 = it.next();
        out.push(v.x + "," + v.y);
      }
      return out.join(" ");
    }

    public function geom_poly() {
      // The unit square pushed in order: the last pushed is current.
      var sq:GeomPoly = new GeomPoly();
      sq.push(Vec2.get(0, 0)).push(Vec2.get(1, 0)).push(Vec2.get(1, 1)).push(Vec2.get(0, 1));
      trace("pushed square: size", sq.size(), "current", sq.current(), "area", sq.area(), "winding", sq.winding(),
            "clockwise", sq.isClockwise());
      trace("after skipForward(1):", sq.skipForward(1).current(), sq);

      var weak:Vec2 = Vec2.weak(0, 0);
      var kept:Vec2 = Vec2.get(1, 0);
      var source:Array = [weak, kept, Vec2.weak(1, 1), Vec2.get(0, 1)];
      var fromArray:GeomPoly = new GeomPoly(source);
      trace("from array:", fromArray, "current", fromArray.current(), "winding", fromArray.winding(),
            "array left", source.length, "weak disposed", weak.vpp_inner == null, "kept", kept);
      var fixed:Vector.<Vec2> = new Vector.<Vec2>(2, true);
      fixed[0] = Vec2.weak(3, 4);
      fixed[1] = Vec2.weak(5, 6);
      var growing:Vector.<Vec2> = new <Vec2>[Vec2.weak(7, 8), Vec2.get(9, 10)];
      trace("from fixed vector:", new GeomPoly(fixed), "weak kept", fixed[0].vpp_inner != null,
            "from vector:", new GeomPoly(growing), "left", growing.length);
      var list:Vec2List = new Vec2List();
      list.push(Vec2.get(1, 2));
      list.push(Vec2.weak(3, 4));
      trace("from list:", new GeomPoly(list), "list left", list.length, "from polygon:", new GeomPoly(sq),
            "source unchanged", sq);
      trace("from unsupported values:", new GeomPoly("abc"), new GeomPoly(5), new GeomPoly({x: 1}), GeomPoly.get(null));
      var intact:Vec2 = Vec2.weak(1, 1);
      attempt("null element", function():* { return new GeomPoly([intact, null]); });
      attempt("element not a vector", function():* { return new GeomPoly([intact, 3]); });
      trace("  -> weak element before the bad one not disposed", intact.vpp_inner != null);

      var ccw:GeomPoly = poly([0, 1, 1, 1, 1, 0, 0, 0]);
      var tiny:Array = [[0, 0, 1, 0], [0, 0, 1, 1, 2, 2], [0, 0, 1e-4, 0, 0, 1e-4], [0, 0, 2e-4, 0, 0, 2e-4]];
      trace("reversed:", ccw.winding(), "one, two, collinear, area 5e-9, 2e-8:");
      for each (var coords:Array in tiny) {
        var p:GeomPoly = poly(coords);
        trace("  ", p.winding(), p.area(), "degenerate", p.isDegenerate());
      }

      var abc:GeomPoly = new GeomPoly();
      abc.unshift(Vec2.get(1, 0)).unshift(Vec2.get(2, 0)).unshift(Vec2.get(3, 0));
      trace("unshift a b c:", abc);
      var edits:Array = [["pop", function(q:GeomPoly):void { q.pop(); }], ["shift", function(q:GeomPoly):void { q.shift(); }],
                         ["erase(5)", function(q:GeomPoly):void { q.erase(5); }], ["erase(-1)", function(q:GeomPoly):void { q.erase(-1); }],
                         ["erase(0)", function(q:GeomPoly):void { q.erase(0); }],
                         ["skipBackwards(1)", function(q:GeomPoly):void { q.skipBackwards(1); }],
                         ["skipForward(-4)", function(q:GeomPoly):void { q.skipForward(-4); }]];
      for each (var edit:Array in edits) {
        var b:GeomPoly = poly([1, 0, 2, 0, 3, 0]).skipForward(1);
        edit[1](b);
        trace("a b c at b,", edit[0] + ":", b, b.empty() ? "empty" : "current " + b.current().x);
      }
      var forwards:GeomPoly = poly([1, 0, 2, 0, 3, 0]).skipForward(1);
      trace("forward walk", walk(forwards.iterator()), "backward walk", walk(forwards.backwardsIterator()),
            "empty walk", walk(new GeomPoly().forwardIterator()) == "");
      var used:GeomVertexIterator = forwards.iterator();
      walk(used);
      var view:Vec2 = forwards.current();
      forwards.pop();
      trace("iterator record reused", forwards.iterator() === used, "view of a removed vertex unbound", view.vpp_inner == null,
            "view back in the pool", Vec2.get(7, 7) === view);
      attempt("current of empty", function():* { return new GeomPoly().current(); });
      attempt("pop of empty", function():* { return new GeomPoly().pop(); });
      attempt("push(null)", function():* { return new GeomPoly().push(null); });
      attempt("transform(null) of empty", function():* { return new GeomPoly().transform(null); });
      attempt("transform(null)", function():* { return poly([0, 0]).transform(null); });
      trace("transform:", poly([1, 2, 3, 4]).transform(new Mat23(0, -1, 1, 0, 10, 20)));

      // Containment of the unit square in both orders and from another current vertex.
      var points:Array = [[0.5, 0.5], [1, 0.5], [0.5, 1], [0, 0.5], [0.5, 0], [2, 0.5]];
      for each (var sqr:GeomPoly in [sq, ccw, poly([1, 0, 1, 1, 0, 1, 0, 0])]) {
        var answers:Array = [];
        for each (var pt:Array in points) answers.push(sqr.contains(Vec2.weak(pt[0], pt[1])));
        trace("contains", answers.join(" "));
      }
      trace("convex: square", sq.isConvex(), "with a vertex on a side", poly([0, 0, 0.5, 0, 1, 0, 1, 1, 0, 1]).isConvex(),
            "L", poly([0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2]).isConvex());

      var ext:GeomPoly = poly([1, 0, 0, 1, 2, 0, 3, 2, -1, 2]).skipForward(2);
      var top:Vec2 = ext.top();
      trace("top", top, "bottom", ext.bottom(), "left", ext.left(), "right", ext.right());
      top.y = -5;
      trace("top moved:", ext, "same view again", ext.top() === top);
      var box:AABB = ext.bounds();
      var none:AABB = new GeomPoly().bounds();
      trace("bounds", box.min, box.max, "empty", none.min, none.max);

      var pooled:GeomPoly = poly([0, 0, 1, 0, 1, 1]);
      pooled.dispose();
      var again:GeomPoly = GeomPoly.get();
      trace("get after dispose: same", again === pooled, "empty", again.empty());
      trace("copy:", sq.copy(), "winding constants", Winding.CLOCKWISE, Winding.CLOCKWISE === Winding.CLOCKWISE,
            "[" + new Winding().toString() + "]");

      var rings:Array = [["convex quadrilateral", [0, 0, 2, 0, 3, 2, 0, 1]], ["bow-tie", [0, 0, 2, 2, 2, 0, 0, 2]],
                         ["touching itself", [0, 0, 2, 0, 1, 1, 2, 2, 0, 2, 1, 1]],
                         ["vertex on another edge", [0, 0, 4, 0, 4, 4, 2, 0, 0, 4]],
                         ["folding back onto the edge before", [0, 0, 2, 0, 1, 0, 1, 2]], ["comb", [0, 0, 5, 0, 5, 3, 4, 3, 4, 1, 3, 1, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3]],
                         ["vertical edges crossing", [0, 0, 0, 2, 1, 2, -1, 1, 1, 0]], ["two vertices", [0, 0, 1, 1]]];
      for each (var ring:Array in rings) trace("simple:", ring[0], poly(ring[1]).isSimple());
      trace("monotone: M", poly([0, 0, 4, 0, 4, 4, 2, 2, 0, 4]).isMonotone(), "square", sq.isMonotone(),
            "teeth along y", poly([0, 0, 3, 0, 3, 5, 1, 5, 1, 4, 3, 4, 3, 3, 1, 3, 1, 2, 3, 2, 3, 1, 0, 1]).isMonotone());
    }
  }
}
