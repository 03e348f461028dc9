// The physics library's public axis-aligned box over a pooled VPP_AABB record. Reads run the
// record's `_validate` first; a change that alters a field ends with `_invalidate(record)`. Its
// corners are public vectors bound to the box, the same objects on every read.
package vodi.geom {
  import lumio.geom.Rectangle;

  import vpp_vodi.geom.VPP_AABB;

  public class AABB {
    public var vpp_inner:VPP_AABB = null;

    public function AABB(x:Number = 0, y:Number = 0, width:Number = 0, height:Number = 0) {
      vpp_inner = VPP_AABB.get(x, y, x + width, y + height);
      vpp_inner.outer = this;
    }

    public static function fromRect(rect:Rectangle):AABB {
      return new AABB(rect.x, rect.y, rect.width, rect.height);
    }

    private function validate():void {
      if (vpp_inner._validate != null) vpp_inner._validate();
    }

    private function invalidate():void {
      if (vpp_inner._invalidate != null) vpp_inner._invalidate(vpp_inner);
    }

    public function get x():Number {
      validate();
      return vpp_inner.minx;
    }

    public function get y():Number {
      validate();
      return vpp_inner.miny;
    }

    public function get width():Number {
      validate();
      return vpp_inner.maxx - vpp_inner.minx;
    }

    public function get height():Number {
      validate();
      return vpp_inner.maxy - vpp_inner.miny;
    }

    // Moves the box, keeping its size.
    public function set x(x:Number):void {
      validate();
      var r:VPP_AABB = vpp_inner;
      if (r.minx != x) {
        r.maxx = (x - r.minx) + r.maxx;
        r.minx = x;
        invalidate();
      }
      validate();
    }

    public function set y(y:Number):void {
      validate();
      var r:VPP_AABB = vpp_inner;
      if (r.miny != y) {
        r.maxy = (y - r.miny) + r.maxy;
        r.miny = y;
        invalidate();
      }
      validate();
    }

    // Moves the high edge, keeping the low corner; a negative size is kept as given.
    public function set width(width:Number):void {
      if (this.width != width) {
        validate();
        vpp_inner.maxx = vpp_inner.minx + width;
        invalidate();
      }
      validate();
    }

    public function set height(height:Number):void {
      if (this.height != height) {
        validate();
        vpp_inner.maxy = vpp_inner.miny + height;
        invalidate();
      }
      validate();
    }

    public function get min():Vec2 {
      return vpp_inner.getmin();
    }

    public function get max():Vec2 {
      return vpp_inner.getmax();
    }

    public function set min(min:Vec2):void {
      copyInto(vpp_inner.getmin(), min);
    }

    public function set max(max:Vec2):void {
      copyInto(vpp_inner.getmax(), max);
    }

    // Writes `from` into a corner view when it differs (the view's own hook moves the corner), then
    // disposes a weak `from`.
    private static function copyInto(corner:Vec2, from:Vec2):void {
      var fx:Number = from.x;
      var fy:Number = from.y;
      if (corner.x != fx || corner.y != fy) {
        corner.vpp_inner.x = fx;
        corner.vpp_inner.y = fy;
        if (corner.vpp_inner._invalidate != null) corner.vpp_inner._invalidate(corner.vpp_inner);
      }
      if (from.vpp_inner.weak) from.dispose();
    }

    public function copy():AABB {
      validate();
      var r:VPP_AABB = vpp_inner;
      return VPP_AABB.get(r.minx, r.miny, r.maxx, r.maxy).wrapper();
    }

    public function toRect():Rectangle {
      validate();
      var r:VPP_AABB = vpp_inner;
      return new Rectangle(r.minx, r.miny, r.maxx - r.minx, r.maxy - r.miny);
    }

    public function toString():String {
      validate();
      return vpp_inner.toString();
    }
  }
}
