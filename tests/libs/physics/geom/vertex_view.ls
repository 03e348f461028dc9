// A vertex chain shown in place as a Vec2List: positions in both orders, vectors made once per
// vertex with their own record pooled at once, the cursor and the length kept only while the
// chain's owner clears its change flag, insertions and removals at both ends with the owner's hooks,
// clear in chain order past an owner that keeps a vertex, and RangeError with nothing changed for
// positions outside the view and removals from an empty one.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VPP_MixVec2List;
  import vpp_vodi.util.VPP_Vec2List;

  public class vertex_view extends Sprite {
    // The chain's vertices by x, from the head.
    private static function chain(head:VPP_Vec2):String {
      var xs:Array = [];
      for (var v:VPP_Vec2 = head.next; v != null; v = v.next) xs.push(v.x);
      return "(" + xs.join(" ") + ")";
    }

    // A head followed by vertices with x 1, 2, 3 (A, B, C), its change flag cleared.
    private static function abc():VPP_Vec2 {
      var head:VPP_Vec2 = new VPP_Vec2();
      for (var x:int = 3; x >= 1; x--) head.add(VPP_Vec2.get(x, 0));
      head.modified = false;
      return head;
    }

    public function vertex_view() {
      var head:VPP_Vec2 = abc();
      var view:VPP_MixVec2List = VPP_MixVec2List.get(head);
      VPP_Vec2.get(0, 0).release();
      var pool:VPP_Vec2 = VPP_Vec2.vpp_pool;
      var first:Vec2 = view.at(0);
      trace("length", view.length, "at 0 and 2", first.x, view.at(2).x, "same vector again", view.at(0) === first,
            "pool as it was", VPP_Vec2.vpp_pool === pool, "bound", first.vpp_inner === head.next);
      view.at(1);
      trace("cursor after 0 then 1", view.at_index, view.at_ite === head.next.next);
      head.modified = true;
      trace("while modified: length", view.length, "cursor dropped", view.at_ite, "length stale again",
            (view.vpp_vm(), view.zip_length));
      head.modified = false;
      var outside:Array = [["at -1", function():* { return view.at(-1); }], ["at 3", function():* { return view.at(3); }],
                           ["pop of empty", function():* { return VPP_MixVec2List.get(new VPP_Vec2()).pop(); }],
                           ["shift of empty", function():* { return VPP_MixVec2List.get(new VPP_Vec2()).shift(); }]];
      for each (var o:Array in outside) attempt(o[0], o[1]);
      trace("  ->", chain(head), "length", view.length);

      var reversed:VPP_Vec2 = abc();
      var back:VPP_MixVec2List = VPP_MixVec2List.get(reversed);
      back.vpp_inner.reverse_flag = true;
      trace("reversed at 0", back.at(0).x, "push 4", back.push(Vec2.get(4, 0)), chain(reversed), "shift", back.shift().x,
            chain(reversed), "add 5", back.add(Vec2.get(5, 0)), chain(reversed));

      var calls:Array = [];
      var watched:VPP_Vec2 = abc();
      var hooked:VPP_MixVec2List = VPP_MixVec2List.get(watched);
      var record:VPP_Vec2List = hooked.vpp_inner;
      record.adder = function(v:Vec2):Boolean { return v.x != 13; };
      record.post_adder = function(v:Vec2):void { calls.push(v.x + "+"); };
      record.subber = function(v:Vec2):void { calls.push("-" + v.x); };
      record._invalidate = function(r:VPP_Vec2List):void { calls.push("!"); };
      trace("push 13 refused", hooked.push(Vec2.get(13, 0)), "push 4", hooked.push(Vec2.get(4, 0)), chain(watched),
            "pop", hooked.pop().x, "remove a lookalike", hooked.remove(Vec2.get(1, 0)), "remove 2", hooked.remove(hooked.at(1)),
            chain(watched), calls.join(" "));
      record.dontremove = true;
      calls = [];
      trace("pop with dontremove", hooked.pop().x, chain(watched), calls.join(" "));
      record.subber = function(v:Vec2):void {
        calls.push("-" + v.x);
        if (v.x != 3) watched.remove(v.vpp_inner);
      };
      calls = [];
      watched.add(VPP_Vec2.get(7, 0));
      hooked.clear();
      trace("clear past a kept vertex", chain(watched), calls.join(" "));
      var fixed:VPP_MixVec2List = VPP_MixVec2List.get(abc(), true);
      attempt("push to an immutable view", function():* { return fixed.push(Vec2.get(4, 0)); });
      attempt("pop of an immutable view", function():* { return fixed.pop(); });
      trace("  ->", chain(fixed.inner));
      var empty:VPP_MixVec2List = VPP_MixVec2List.get(new VPP_Vec2());
      empty.clear();
      trace("empty view", empty.length, empty.empty(), "has in a view", view.has(view.at(1)), view.has(Vec2.get(2, 0)));
    }
  }
}
