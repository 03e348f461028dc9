// The public typed lists over their backing records, on Vec2List (the records' vectors) and
// RayResultList (objects stored themselves): positions in both orders, the position cache, the
// owner's hooks counted, refused insertions and removals, clear and filter past a refusing owner
// with its error raised once, RangeError for indexes outside the list with nothing changed, the
// pooled iterator, copies, text, and views on an owner's node list.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.errorText;

  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.geom.Vec2Iterator;
  import vodi.geom.Vec2List;
  import vpp_vodi.geom.VPP_ConvexRayResult;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VNPList_VPP_Vec2;
  import vpp_vodi.util.VPP_Vec2List;

  public class lists extends Sprite {
    private static var calls:Array = [];

    private static function xs(list:Vec2List):String {
      var shown:Array = [];
      for (var i:int = 0; i < list.length; i++) shown.push(list.at(i).x);
      return "[" + shown.join(" ") + "]";
    }

    private static function listOf(...values):Vec2List {
      var list:Vec2List = new Vec2List();
      for each (var v:Number in values) list.push(Vec2.get(v, 0));
      return list;
    }

    // A list whose owner records each hook call: "+x" asked to add, "x+" added, "-x" removing, "!"
    // told of a change.
    private static function watched(list:Vec2List):Vec2List {
      var r:VPP_Vec2List = list.vpp_inner;
      r.adder = function(v:Vec2):Boolean { calls.push("+" + v.x); return v.x != 13; };
      r.post_adder = function(v:Vec2):void { calls.push(v.x + "+"); };
      r.subber = function(v:Vec2):void { calls.push("-" + v.x); };
      r._invalidate = function(changed:VPP_Vec2List):void { calls.push(changed === r ? "!" : "?"); };
      calls = [];
      return list;
    }

    public function lists() {
      var list:Vec2List = listOf(1, 2, 3);
      var v:Vec2 = list.at(1);
      v.x = 20;
      trace("push then at is the same vector", v === list.at(1), "and shows changes", xs(list));
      list.vpp_inner.reverse_flag = true;
      trace("reversed", xs(list), "add puts last", list.add(Vec2.get(4, 0)), xs(list), "unshift first",
            list.unshift(Vec2.get(5, 0)), xs(list));
      list.vpp_inner.reverse_flag = false;

      // Indexes outside the list change nothing, cursor included.
      var fixed:Vec2List = listOf(1, 2, 3);
      fixed.at(2);
      var cases:Array = [["at -1", function():* { return fixed.at(-1); }], ["at 3", function():* { return fixed.at(3); }],
                         ["pop of empty", function():* { return new Vec2List().pop(); }],
                         ["shift of empty", function():* { return new Vec2List().shift(); }]];
      for each (var c:Array in cases) attempt(c[0], c[1]);
      trace("after them", xs(fixed), "cursor at", fixed.vpp_inner.at_index, "at 0 then 2", fixed.at(0).x, fixed.at(2).x);

      // Hooks of each operation.
      var ops:Array = [
        ["push 4", function(l:Vec2List):* { return l.push(Vec2.get(4, 0)); }],
        ["push 13 (refused)", function(l:Vec2List):* { return l.push(Vec2.get(13, 0)); }],
        ["pop", function(l:Vec2List):* { return l.pop().x; }], ["shift", function(l:Vec2List):* { return l.shift().x; }],
        ["remove 2", function(l:Vec2List):* { return l.remove(l.at(1)); }],
        ["remove absent", function(l:Vec2List):* { return l.remove(Vec2.get(9, 0)); }],
        ["has 2, absent", function(l:Vec2List):* { return [l.has(l.at(1)), l.has(Vec2.get(9, 0))]; }]];
      for each (var op:Array in ops) {
        var l:Vec2List = watched(listOf(1, 2, 3));
        attempt(op[0], function():* { return op[1](l); });
        trace("  ->", xs(l), calls.join(" "));
      }

      // An owner that refuses to give up 2 by an error, or keeps 3 (it removes elements itself).
      var refusing:Vec2List = listOf(1, 2, 3, 4);
      refusing.vpp_inner.subber = function(v:Vec2):void { if (v.x == 2) throw new Error("2 stays", 7); };
      attempt("clear with a refusing owner", function():* { refusing.clear(); });
      trace("  ->", xs(refusing));
      var keeping:Vec2List = listOf(1, 2, 3, 4);
      var keeper:VPP_Vec2List = keeping.vpp_inner;
      keeper.dontremove = true;
      keeper.subber = function(v:Vec2):void { if (v.x != 3) keeper.inner.remove(v.vpp_inner); };
      attempt("clear with an owner that keeps 3", function():* { keeping.clear(); });
      trace("  ->", xs(keeping));
      var filtered:Vec2List = listOf(1, 2, 3, 4, 5);
      filtered.vpp_inner.subber = function(v:Vec2):void { if (v.x == 2) throw new Error("2 stays", 7); };
      attempt("filter odd with a refusing owner", function():* { return xs(filtered.filter(function(v:Vec2):Boolean { return v.x % 2 == 1; })); });
      trace("  ->", xs(filtered));
      var stopped:Vec2List = listOf(1, 2, 3);
      stopped.filter(function(v:Vec2):Boolean { if (v.x == 2) throw new Error("no"); return false; });
      trace("filter whose lambda throws at 2", xs(stopped), "filter(null)", xs(listOf(1, 2).filter(null)));
      var immutable:Vec2List = VPP_Vec2List.get(listOf(1, 2).vpp_inner.inner, true);
      attempt("push to an immutable view", function():* { return immutable.push(Vec2.get(3, 0)); });
      attempt("clear of an immutable view", function():* { immutable.clear(); });
      trace("  ->", xs(immutable));

      // The iterator pool: a finished walk gives its iterator back.
      var walked:Vec2List = listOf(1, 2);
      var it:Vec2Iterator = walked.iterator();
      while (it.hasNext()) it.next();
      var again:Vec2Iterator = walked.iterator();
      while (again.hasNext()) again.next();
      trace("two walks, one iterator", it === again, "foreach(null) gives it back", walked.foreach(null) === walked,
            Vec2Iterator.vpp_pool === it && it.vpp_inner == null);

      var source:Vec2List = listOf(1, 2);
      var shallow:Vec2List = source.copy();
      var deep:Vec2List = source.copy(true);
      deep.at(0).x = 7;
      trace("copy shares", shallow.at(0) === source.at(0), "deep copies", deep.at(0) !== source.at(0), xs(source), xs(deep));
      var merged:Vec2List = listOf(1, 2);
      merged.merge(merged);
      trace("merge with itself", xs(merged), "text", listOf(1, 2.5), "empty text", new Vec2List(), "fromArray",
            xs(Vec2List.fromArray([Vec2.get(8, 0)])));
      attempt("fromArray of a number", function():* { return Vec2List.fromArray([5]); });
      var results:RayResultList = new RayResultList();
      results.push(null);
      results.push(VPP_ConvexRayResult.getRay(Vec2.get(0, 1), 2, false, "hit"));
      trace("result list with null", results, results.length);

      // A view on an owner's chain of records without public vectors: one made at the first read.
      var chain:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();
      chain.add(VPP_Vec2.get(3, 0));
      chain.add(VPP_Vec2.get(2, 0));
      chain.add(VPP_Vec2.get(1, 0));
      var validations:int = 0;
      var view:Vec2List = VPP_Vec2List.get(chain);
      view.vpp_inner._validate = function():void { validations++; };
      trace("view", view.vpp_inner.zip_length, view.vpp_inner.inner === chain, "length", view.length, "validations",
            validations, "same vector twice", view.at(1) === view.at(1), "empty validates", view.empty(),
            view.vpp_inner.immutable);
    }
  }
}
