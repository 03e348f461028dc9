// The engine's vector, matrix and box records: the intrusive vertex chain of VPP_Vec2 (elements,
// length, m: modified, p: pushmod, and each element's in-use mark), the text of a record, a matrix
// record taken from the pool as the identity and wrapped in place, the fixed entry vector of a dense
// matrix, and a box shown through public corner views whose hooks reach its owner.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.show;

  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.geom.VPP_MatMN;
  import vpp_vodi.geom.VPP_Vec2;

  public class records extends Sprite {
    private static const a:VPP_Vec2 = VPP_Vec2.get(1, 0);
    private static const b:VPP_Vec2 = VPP_Vec2.get(2, 0);
    private static const c:VPP_Vec2 = VPP_Vec2.get(3, 0);

    private static function named(o:VPP_Vec2):String {
      return o == null ? "null" : "-abc".charAt(o.x) + (o._inuse ? "" : "'");
    }

    // "b a | 2 m+ p-": the elements from the head (' after one not in use), the length and flags.
    private static function state(head:VPP_Vec2):String {
      var names:Array = [];
      for (var n:VPP_Vec2 = head.next; n != null; n = n.next) names.push(named(n));
      return names.join(" ") + " | " + head.length + " m" + (head.modified ? "+" : "-") + " p" +
             (head.pushmod ? "+" : "-");
    }

    // A chain of the elements in the order given, its flags cleared.
    private static function chainOf(...elements):VPP_Vec2 {
      var head:VPP_Vec2 = new VPP_Vec2();
      for (var i:int = elements.length - 1; i >= 0; i--) head.add(elements[i]);
      head.modified = false;
      head.pushmod = false;
      return head;
    }

    public function records() {
      var cases:Array = [
        ["add a to empty", [], function(h:VPP_Vec2):* { return named(h.add(a)); }],
        ["insert null, a to empty", [], function(h:VPP_Vec2):* { return named(h.insert(null, a)); }],
        ["insert after a", [a, b], function(h:VPP_Vec2):* { return named(h.insert(a, c)); }],
        ["addAll (a b) onto (c)", [c], function(h:VPP_Vec2):* {
          var x:VPP_Vec2 = chainOf(a, b);
          h.addAll(x);
          return state(x); }],
        ["pop only", [a], function(h:VPP_Vec2):* { h.pop(); return named(a); }],
        ["pop of two", [a, b], function(h:VPP_Vec2):* { h.pop(); }],
        ["pop_unsafe", [a, b], function(h:VPP_Vec2):* { return named(h.pop_unsafe()); }],
        ["erase null", [a, b], function(h:VPP_Vec2):* { return named(h.erase(null)); }],
        ["erase after last but one", [a, b], function(h:VPP_Vec2):* { return named(h.erase(a)); }],
        ["remove absent c", [a, b], function(h:VPP_Vec2):* { h.remove(c); }],
        ["try_remove b, c", [a, b], function(h:VPP_Vec2):* { return [h.try_remove(b), h.try_remove(c)]; }],
        ["splice head 2 of one", [a], function(h:VPP_Vec2):* { return named(h.splice(h, 2)); }],
        ["splice a 1", [a, b, c], function(h:VPP_Vec2):* { return named(h.splice(a, 1)); }],
        ["reverse", [a, b, c], function(h:VPP_Vec2):* { h.reverse(); }],
        ["has b, c", [a, b], function(h:VPP_Vec2):* { return [h.has(b), h.has(c)]; }],
        ["iterator_at 0 2 -3, at 1", [a, b], function(h:VPP_Vec2):* {
          return [named(h.iterator_at(0)), named(h.iterator_at(2)), named(h.iterator_at(-3)), named(h.at(1))].join(" "); }],
        ["back, back of empty", [a, b], function(h:VPP_Vec2):* { return named(h.back()) + " " + named(new VPP_Vec2().back()); }],
        ["clear", [a, b], function(h:VPP_Vec2):* { h.clear(); }],
        ["pop of empty", [], function(h:VPP_Vec2):* { h.pop(); }],
        ["erase null of empty", [], function(h:VPP_Vec2):* { h.erase(null); }],
        ["splice null", [a], function(h:VPP_Vec2):* { h.splice(null, 1); }]];
      for each (var row:Array in cases) {
        var head:VPP_Vec2 = chainOf.apply(null, row[1]);
        attempt(row[0], function():* { return row[2](head); });
        trace("  ->", state(head));
      }
      trace("text", VPP_Vec2.get(1, -2.5), "get immutable", VPP_Vec2.get(0, 0, true)._immutable);

      // Matrix records: zeros when new, the identity from a pool record that held other entries,
      // wrapped in place with the public matrix's own record back on the pool.
      var m:VPP_Mat23 = new VPP_Mat23();
      trace("new matrix record", m.a, m.b, m.c, m.d, m.tx, m.ty);
      m.setas(2, 3, 4, 5, 6, 7);
      m.next = VPP_Mat23.vpp_pool;
      VPP_Mat23.vpp_pool = m;
      var id:VPP_Mat23 = VPP_Mat23.identity();
      trace("identity from the pool", id === m, id.a, id.b, id.c, id.d, id.tx, id.ty);
      id.setas(1, 2, 3, 4, 5, 6);
      var shown:* = id.wrapper();
      trace("wrapper", shown, "same again", id.wrapper() === shown, "shows the record", shown.vpp_inner === id,
            "its own record pooled", VPP_Mat23.vpp_pool !== id && VPP_Mat23.vpp_pool.outer === shown);
      var dense:VPP_MatMN = new VPP_MatMN(2, 3);
      trace("dense 2x3", dense.m, dense.n, show(dense.x), "fixed", dense.x.fixed);
      attempt("dense push", function():* { return dense.x.push(1); });

      // A box shown through its corner views: reads refresh it through the owner, writes reach it.
      var box:VPP_AABB = VPP_AABB.get(1, 2, 4, 6);
      var validations:int = 0;
      var told:Array = [];
      box._validate = function():void { validations++; };
      box._invalidate = function(changed:VPP_AABB):void { told.push(changed === box ? "box" : "other"); };
      trace("box text", box, "min same twice", box.getmin() === box.getmin(), "wrapper same twice",
            box.wrapper() === box.wrapper(), "wrapper shows it", box.wrapper().vpp_inner === box);
      var max:Vec2 = box.getmax();
      box.maxx = 10;
      trace("max reads the box", max.x, max.y, "validations", validations);
      max.x = 10;
      trace("same value written: told", told.length);
      max.setxy(12, 7);
      trace("written", box, "told", told.join(" "));
      var fixed:VPP_AABB = VPP_AABB.get(0, 0, 1, 1);
      fixed._immutable = true;
      var fixedMin:Vec2 = fixed.getmin();
      trace("immutable box: view immutable", fixedMin.vpp_inner._immutable, "write hook", fixedMin.vpp_inner._invalidate,
            "in use", fixedMin.vpp_inner._inuse);
      fixedMin.x = 5;
      trace("write not passed on", fixed.minx, "read back", fixedMin.x);
      var pooledBox:VPP_AABB = box.wrapper().vpp_inner;
      box.release();
      trace("released: public box cut", pooledBox.outer, "views dropped", box.wrap_min, box.wrap_max, "hooks",
            box._validate, box._invalidate, "on top", VPP_AABB.vpp_pool === box, "taken again", VPP_AABB.get(0, 0, 0, 0) === box);
    }
  }
}
