// The engine's axis-aligned box, the closed rectangle [minx, maxx] x [miny, maxy]: world boxes of
// shapes and bodies, broad-phase boxes and the record of a public AABB. An owner that computes the
// box lazily installs `_validate`, called before the box is shown, and, when the box is writable,
// `_invalidate`, told with this box after a change made through a public view. Boxes are pooled:
// `vpp_pool` is the top of the free list, linked through `next`.
package vpp_vodi.geom {
  import vodi.geom.AABB;
  import vodi.geom.Vec2;

  public class VPP_AABB {
    public static var vpp_pool:VPP_AABB = null;

    public var minx:Number = 0;
    public var miny:Number = 0;
    public var maxx:Number = 0;
    public var maxy:Number = 0;
    public var _validate:Function = null;
    public var _invalidate:Function = null;
    public var _immutable:Boolean = false;
    public var wrap_min:Vec2 = null;
    public var wrap_max:Vec2 = null;
    public var outer:AABB = null;
    public var next:VPP_AABB = null;

    public function VPP_AABB() {}

    // The top of the pool, unlinked, or a new box; the other fields are what they were.
    public static function get(minx:Number, miny:Number, maxx:Number, maxy:Number):VPP_AABB {
      var ret:VPP_AABB = vpp_pool;
      if (ret == null) {
        ret = new VPP_AABB();
      } else {
        vpp_pool = ret.next;
        ret.next = null;
      }
      ret.minx = minx;
      ret.miny = miny;
      ret.maxx = maxx;
      ret.maxy = maxy;
      return ret;
    }

    // Cuts the link to the public box both ways, drops the corner views and hooks and puts the box
    // on top of the pool.
    public function release():void {
      if (outer != null) {
        outer.vpp_inner = null;
        outer = null;
      }
      wrap_max = null;
      wrap_min = null;
      _invalidate = null;
      _validate = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // The public box showing this one, made on first request; the box its constructor made goes
    // back to the pool.
    public function wrapper():AABB {
      if (outer == null) {
        var made:AABB = new AABB();
        made.vpp_inner.release();
        outer = made;
        made.vpp_inner = this;
      }
      return outer;
    }

    public function getmin():Vec2 {
      if (wrap_min == null) wrap_min = cornerView(minx, miny, dom_min, mod_min);
      return wrap_min;
    }

    public function getmax():Vec2 {
      if (wrap_max == null) wrap_max = cornerView(maxx, maxy, dom_max, mod_max);
      return wrap_max;
    }

    // A public vector showing a corner: refreshed from the box before each read, and when the box
    // is writable, writing back to it after each change.
    private function cornerView(x:Number, y:Number, validate:Function, invalidate:Function):Vec2 {
      var view:Vec2 = Vec2.get(x, y);
      view.vpp_inner._inuse = true;
      if (_immutable) {
        view.vpp_inner._immutable = true;
      } else {
        view.vpp_inner._invalidate = invalidate;
      }
      view.vpp_inner._validate = validate;
      return view;
    }

    public function dom_min():void {
      if (_validate != null) _validate();
      wrap_min.vpp_inner.x = minx;
      wrap_min.vpp_inner.y = miny;
    }

    public function dom_max():void {
      if (_validate != null) _validate();
      wrap_max.vpp_inner.x = maxx;
      wrap_max.vpp_inner.y = maxy;
    }

    // A corner written with the value it has changes nothing and tells nobody.
    public function mod_min(v:VPP_Vec2):void {
      if (v.x != minx || v.y != miny) {
        minx = v.x;
        miny = v.y;
        if (_invalidate != null) _invalidate(this);
      }
    }

    public function mod_max(v:VPP_Vec2):void {
      if (v.x != maxx || v.y != maxy) {
        maxx = v.x;
        maxy = v.y;
        if (_invalidate != null) _invalidate(this);
      }
    }

    public function toString():String {
      return "{ x: " + minx + " y: " + miny + " w: " + (maxx - minx) + " h: " + (maxy - miny) + " }";
    }
  }
}
