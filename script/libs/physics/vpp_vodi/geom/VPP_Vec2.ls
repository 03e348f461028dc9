// The engine's record of a 2D vector, and at the same time a node of an intrusive singly linked list:
// a polygon's vertex chain is headed by a VPP_Vec2 whose `next` is the first vertex and whose
// `length`, `modified` and `pushmod` describe the chain. A public Vec2 that shows a value an engine
// object owns calls `_validate` before it reads `x` and `y`, and `_invalidate` with this record after
// it changed them. Records are pooled: `vpp_pool` is the top of the free list, linked through `next`.
// The list operations check nothing: a missing element ends the call with the null-reference error.
package vpp_vodi.geom {
  import vodi.geom.Vec2;

  public class VPP_Vec2 {
    public static var vpp_pool:VPP_Vec2 = null;

    // An object's slots lie in declaration order within each kind (4-byte values, references,
    // numbers): `next` is the last reference, just before `x` and `y`, so that a walk along a vertex
    // chain reads each vertex from one cache line.
    public var weak:Boolean = false;
    public var _immutable:Boolean = false;
    public var _inuse:Boolean = false;
    public var length:int = 0;
    public var modified:Boolean = false;
    public var pushmod:Boolean = false;
    public var outer:Vec2 = null;
    public var _validate:Function = null;
    public var _invalidate:Function = null;
    public var _isimmutable:Function = null;
    public var next:VPP_Vec2 = null;
    public var x:Number = 0;
    public var y:Number = 0;

    public function VPP_Vec2() {}

    // The top of the pool, unlinked, or a new record; `outer`, `_inuse` and the hooks keep what they
    // had (a released record has them cleared).
    public static function get(x:Number, y:Number, immutable:Boolean = false):VPP_Vec2 {
      var ret:VPP_Vec2 = vpp_pool;
      if (ret == null) {
        ret = new VPP_Vec2();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.weak = false;
      ret._immutable = immutable;
      ret.x = x;
      ret.y = y;
      return ret;
    }

    // Cuts the link to the public vector both ways, empties the hooks and puts the record on top of
    // the pool.
    public function release():void {
      if (outer != null) {
        outer.vpp_inner = null;
        outer = null;
      }
      _validate = null;
      _isimmutable = null;
      _invalidate = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // The public vector showing this record, made on first request: a new vector's own record goes
    // straight back to the pool and the vector shows this one from then on.
    public function wrapper():Vec2 {
      if (outer == null) {
        var made:Vec2 = new Vec2();
        made.vpp_inner.release();
        made.vpp_inner = this;
        outer = made;
      }
      return outer;
    }

    public function toString():String {
      return "{ x: " + x + " y: " + y + " }";
    }

    // At the front; `pushmod` stays as it was, since the last element cannot change.
    public function add(o:VPP_Vec2):VPP_Vec2 {
      o._inuse = true;
      o.next = next;
      next = o;
      modified = true;
      length++;
      return o;
    }

    // After `cur`, or at the front when `cur` is null.
    public function insert(cur:VPP_Vec2, o:VPP_Vec2):VPP_Vec2 {
      o._inuse = true;
      if (cur == null) {
        o.next = next;
        next = o;
      } else {
        o.next = cur.next;
        cur.next = o;
      }
      pushmod = true;
      modified = true;
      length++;
      return o;
    }

    // Each element of the chain headed by `x` in turn at the front, so they stand reversed; the
    // successor is read before `add` relinks the element.
    public function addAll(x:VPP_Vec2):void {
      var cx:VPP_Vec2 = x.next;
      while (cx != null) {
        var following:VPP_Vec2 = cx.next;
        add(cx);
        cx = following;
      }
    }

    public function pop():void {
      var r:VPP_Vec2 = next;
      next = r.next;
      r._inuse = false;
      if (next == null) pushmod = true;
      modified = true;
      length--;
    }

    public function pop_unsafe():VPP_Vec2 {
      var first:VPP_Vec2 = next;
      pop();
      return first;
    }

    // Removes the element after `pre` (the first when `pre` is null) and answers the one now in its
    // place.
    public function erase(pre:VPP_Vec2):VPP_Vec2 {
      var old:VPP_Vec2;
      var ret:VPP_Vec2;
      if (pre == null) {
        old = next;
        ret = old.next;
        next = ret;
      } else {
        old = pre.next;
        ret = old.next;
        pre.next = ret;
      }
      old._inuse = false;
      pushmod = true;
      modified = true;
      length--;
      return ret;
    }

    public function remove(obj:VPP_Vec2):void {
      try_remove(obj);
    }

    public function try_remove(obj:VPP_Vec2):Boolean {
      var pre:VPP_Vec2 = null;
      var cx:VPP_Vec2 = next;
      while (cx != null) {
        if (cx === obj) {
          erase(pre);
          return true;
        }
        pre = cx;
        cx = cx.next;
      }
      return false;
    }

    // Up to `n` elements after `pre` (this head removes from the front), fewer when the chain ends.
    public function splice(pre:VPP_Vec2, n:int):VPP_Vec2 {
      while (n > 0 && pre.next != null) {
        erase(pre);
        n--;
      }
      return pre.next;
    }

    public function reverse():void {
      var cx:VPP_Vec2 = next;
      var pre:VPP_Vec2 = null;
      while (cx != null) {
        var following:VPP_Vec2 = cx.next;
        cx.next = pre;
        next = cx;
        pre = cx;
        cx = following;
      }
      modified = true;
      pushmod = true;
    }

    public function has(obj:VPP_Vec2):Boolean {
      for (var cx:VPP_Vec2 = next; cx != null; cx = cx.next) {
        if (cx === obj) return true;
      }
      return false;
    }

    // The element `ind` steps from the first: the first for 0 or less, null past the end.
    public function iterator_at(ind:int):VPP_Vec2 {
      var ret:VPP_Vec2 = next;
      while (ind > 0 && ret != null) {
        ret = ret.next;
        ind--;
      }
      return ret;
    }

    public function at(ind:int):VPP_Vec2 {
      return iterator_at(ind);
    }

    public function back():VPP_Vec2 {
      var ret:VPP_Vec2 = next;
      while (ret != null && ret.next != null) ret = ret.next;
      return ret;
    }

    // The chain's elements are owned by the polygon that heads it, which empties it itself.
    public function clear():void {}
  }
}
