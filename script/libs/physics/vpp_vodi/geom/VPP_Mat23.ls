// The engine's record of a 2D affine matrix, taking (x, y) to (a x + b y + tx, c x + d y + ty).
// Records are pooled: `vpp_pool` is the top of the free list, linked through `next`. A new record
// holds zeros, not the identity. `_invalidate`, when set, is the owner's notice that the public
// matrix changed an entry.
package vpp_vodi.geom {
  import vodi.geom.Mat23;

  public class VPP_Mat23 {
    public static var vpp_pool:VPP_Mat23 = null;

    public var a:Number = 0;
    public var b:Number = 0;
    public var c:Number = 0;
    public var d:Number = 0;
    public var tx:Number = 0;
    public var ty:Number = 0;
    public var outer:Mat23 = null;
    public var next:VPP_Mat23 = null;
    public var _invalidate:Function = null;

    public function VPP_Mat23() {}

    // The top of the pool, unlinked, or a new record; the entries are what they were.
    public static function get():VPP_Mat23 {
      var ret:VPP_Mat23 = vpp_pool;
      if (ret == null) {
        ret = new VPP_Mat23();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      return ret;
    }

    public static function identity():VPP_Mat23 {
      var ret:VPP_Mat23 = get();
      ret.setas(1, 0, 0, 1, 0, 0);
      return ret;
    }

    // All six entries at once, without the hook.
    public function setas(a:Number, b:Number, c:Number, d:Number, tx:Number, ty:Number):void {
      this.a = a;
      this.b = b;
      this.c = c;
      this.d = d;
      this.tx = tx;
      this.ty = ty;
    }

    // The public matrix showing this record, made on first request: the public constructor takes a
    // record of its own from the pool, which goes straight back (the constructor, the pool's only
    // taker, sets `outer` anew), and the new matrix shows this record with its entries unchanged.
    public function wrapper():Mat23 {
      if (outer == null) {
        outer = new Mat23();
        var own:VPP_Mat23 = outer.vpp_inner;
        own.next = vpp_pool;
        vpp_pool = own;
        outer.vpp_inner = this;
      }
      return outer;
    }
  }
}
