// A polygon's vertex chain shown as a public Vec2List in place: the vertices are the records after
// the head record `inner`, and a vertex gets its public vector when first handed out. The backing
// record gives the order flag, the owner's hooks and validation; the chain's `modified` flag, which
// the owner clears, keeps the cached length and the cursor stale. Positions outside the view and
// removals from an empty view are a RangeError and change nothing.
package vpp_vodi.util {
  import vodi.geom.Vec2;
  import vodi.geom.Vec2List;
  import vpp_vodi.geom.VPP_Vec2;

  public class VPP_MixVec2List extends Vec2List {
    public var zip_length:Boolean = true;
    public var inner:VPP_Vec2 = null;
    public var at_ite:VPP_Vec2 = null;
    public var at_index:int = 0;
    public var _length:int = 0;

    public function VPP_MixVec2List() {}

    public static function get(list:VPP_Vec2, immutable:Boolean = false):VPP_MixVec2List {
      var ret:VPP_MixVec2List = new VPP_MixVec2List();
      ret.inner = list;
      ret.vpp_inner.immutable = immutable;
      return ret;
    }

    override public function vpp_vm():void {
      vpp_inner.validate();
      if (inner.modified) {
        zip_length = true;
        _length = 0;
        at_ite = null;
      }
    }

    override public function vpp_gl():int {
      vpp_vm();
      if (zip_length) {
        _length = 0;
        for (var cx:VPP_Vec2 = inner.next; cx != null; cx = cx.next) _length++;
        zip_length = false;
      }
      return _length;
    }

    override public function has(obj:Vec2):Boolean {
      vpp_vm();
      return inner.has(obj.vpp_inner);
    }

    override public function at(index:int):Vec2 {
      vpp_vm();
      var n:int = vpp_gl();
      if (index < 0 || index >= n) throw new RangeError("Error: index " + index + " is outside the Vec2List of " + n);
      if (vpp_inner.reverse_flag) index = n - 1 - index;
      if (index < at_index || at_ite == null) {
        at_index = 0;
        at_ite = inner.next;
      }
      while (at_index != index) {
        at_index++;
        at_ite = at_ite.next;
      }
      return at_ite.wrapper();
    }

    override public function push(obj:Vec2):Boolean {
      return insertVertex(obj, true);
    }

    override public function unshift(obj:Vec2):Boolean {
      return insertVertex(obj, false);
    }

    // The order flag is read after validation, which may reverse the owner's chain.
    private function insertVertex(obj:Vec2, last:Boolean):Boolean {
      vpp_inner.modify_test();
      vpp_vm();
      var atEnd:Boolean = last != vpp_inner.reverse_flag;
      if (vpp_inner.adder != null && !Boolean(vpp_inner.adder(obj))) return false;
      if (atEnd) {
        inner.insert(inner.iterator_at(vpp_gl() - 1), obj.vpp_inner);
      } else {
        inner.add(obj.vpp_inner);
      }
      vpp_inner.invalidate();
      if (vpp_inner.post_adder != null) vpp_inner.post_adder(obj);
      return true;
    }

    override public function pop():Vec2 {
      return removeVertex(true);
    }

    override public function shift():Vec2 {
      return removeVertex(false);
    }

    private function removeVertex(last:Boolean):Vec2 {
      vpp_inner.modify_test();
      vpp_vm();
      var atEnd:Boolean = last != vpp_inner.reverse_flag;
      var n:int = vpp_gl();
      if (n == 0) throw new RangeError("Error: the Vec2List is empty");
      var v:VPP_Vec2;
      if (atEnd) {
        if (at_ite != null && at_ite.next == null) at_ite = null;
        var pre:VPP_Vec2 = n == 1 ? null : inner.iterator_at(n - 2);
        v = pre == null ? inner.next : pre.next;
        if (vpp_inner.subber != null) vpp_inner.subber(v.wrapper());
        if (!vpp_inner.dontremove) inner.erase(pre);
      } else {
        v = inner.next;
        if (vpp_inner.subber != null) vpp_inner.subber(v.wrapper());
        if (!vpp_inner.dontremove) inner.pop();
      }
      vpp_inner.invalidate();
      return v.wrapper();
    }

    override public function remove(obj:Vec2):Boolean {
      vpp_inner.modify_test();
      vpp_vm();
      if (inner.next == null || !inner.has(obj.vpp_inner)) return false;
      if (vpp_inner.subber != null) vpp_inner.subber(obj);
      if (!vpp_inner.dontremove) inner.remove(obj.vpp_inner);
      vpp_inner.invalidate();
      return true;
    }
  }
}
