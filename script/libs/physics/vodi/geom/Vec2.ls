// The physics library's public 2D vector over a pooled VPP_Vec2 record. Every read of a coordinate
// runs the record's `_validate` first and every change ends with `_invalidate(record)`, so a vector
// that shows a value an engine object owns stays in step with it. A weak vector is a temporary: the
// member that consumes it as an argument disposes it once it has read it. Disposed vectors wait on
// VPP_PubPool.poolVec2 without a record; their records on VPP_Vec2.vpp_pool without hooks.
package vodi.geom {
  import lumio.geom.Point;

  import vpp_vodi.geom.VPP_FastSqrt;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VPP_PubPool;

  public class Vec2 {
    public var vpp_pool:Vec2 = null;
    public var vpp_inner:VPP_Vec2 = null;

    public function Vec2(x:Number = 0, y:Number = 0) {
      vpp_inner = VPP_Vec2.get(x, y);
      vpp_inner.outer = this;
    }

    // From the public pool, or new; the record from its own pool, or new.
    public static function get(x:Number = 0, y:Number = 0, weak:Boolean = false):Vec2 {
      var ret:Vec2 = VPP_PubPool.poolVec2;
      if (ret == null) {
        ret = new Vec2();
      } else {
        VPP_PubPool.poolVec2 = ret.vpp_pool;
        ret.vpp_pool = null;
      }
      if (ret.vpp_inner == null) {
        ret.vpp_inner = VPP_Vec2.get(x, y);
        ret.vpp_inner.outer = ret;
      } else {
        ret.setxy(x, y);
      }
      ret.vpp_inner.weak = weak;
      return ret;
    }

    public static function weak(x:Number = 0, y:Number = 0):Vec2 {
      return get(x, y, true);
    }

    public static function fromPoint(point:Point, weak:Boolean = false):Vec2 {
      return get(point.x, point.y, weak);
    }

    public static function fromPolar(length:Number, angle:Number, weak:Boolean = false):Vec2 {
      return get(length * Math.cos(angle), length * Math.sin(angle), weak);
    }

    public static function dsq(a:Vec2, b:Vec2):Number {
      var dx:Number = a.x;
      var dy:Number = a.y;
      dx -= b.x;
      dy -= b.y;
      consume(a);
      consume(b);
      return dx * dx + dy * dy;
    }

    public static function distance(a:Vec2, b:Vec2):Number {
      return Math.sqrt(dsq(a, b));
    }

    // Disposes an argument that was handed out weak, after its member has read it.
    private static function consume(vector:Vec2):void {
      if (vector.vpp_inner.weak) vector.dispose();
    }

    private function validate():void {
      if (vpp_inner._validate != null) vpp_inner._validate();
    }

    private function invalidate():void {
      if (vpp_inner._invalidate != null) vpp_inner._invalidate(vpp_inner);
    }

    public function get x():Number {
      validate();
      return vpp_inner.x;
    }

    public function set x(x:Number):void {
      if (this.x != x) {
        vpp_inner.x = x;
        invalidate();
      }
    }

    public function get y():Number {
      validate();
      return vpp_inner.y;
    }

    public function set y(y:Number):void {
      if (this.y != y) {
        vpp_inner.y = y;
        invalidate();
      }
    }

    // Writes and tells the owner only when a coordinate differs; NaN always differs.
    public function setxy(x:Number, y:Number):Vec2 {
      if (!(this.x == x && this.y == y)) {
        vpp_inner.x = x;
        vpp_inner.y = y;
        invalidate();
      }
      return this;
    }

    public function get length():Number {
      return Math.sqrt(x * x + y * y);
    }

    public function set length(length:Number):void {
      scaleBy(length / Math.sqrt(x * x + y * y));
    }

    public function get angle():Number {
      if (x == y && x == 0) return 0;
      return Math.atan2(y, x);
    }

    public function set angle(angle:Number):void {
      var len:Number = Math.sqrt(x * x + y * y);
      setxy(len * Math.cos(angle), len * Math.sin(angle));
    }

    public function set(vector:Vec2):Vec2 {
      var vx:Number = vector.x;
      var vy:Number = vector.y;
      setxy(vx, vy);
      consume(vector);
      return this;
    }

    // A whole number of turns changes nothing and calls nothing; otherwise the stored coordinates
    // turn without validation and the owner is told once.
    public function rotate(angle:Number):Vec2 {
      if (angle % (Math.PI + Math.PI) == 0) return this;
      var s:Number = Math.sin(angle);
      var c:Number = Math.cos(angle);
      var ox:Number = vpp_inner.x;
      var oy:Number = vpp_inner.y;
      vpp_inner.y = c * oy + s * ox;
      vpp_inner.x = c * ox - s * oy;
      invalidate();
      return this;
    }

    public function reflect(vec:Vec2, weak:Boolean = false):Vec2 {
      var n:Vec2 = get(x, y, true).normalise();
      var d:Number = n.x * vec.x + n.y * vec.y;
      n.muleq(d + d);
      var ret:Vec2 = vec.sub(n, weak);
      consume(vec);
      return ret;
    }

    public function perp(weak:Boolean = false):Vec2 {
      var py:Number = y;
      return get(-py, x, weak);
    }

    // The exact unit vector; a zero vector becomes NaN.
    public function normalise():Vec2 {
      scaleBy(1 / Math.sqrt(x * x + y * y));
      return this;
    }

    // Each coordinate through its setter, then the owner told once more in any case.
    private function scaleBy(f:Number):void {
      this.x = x * f;
      this.y = y * f;
      invalidate();
    }

    // The unit vector by the fast square root: its length is within about 0.18 per cent of 1.
    public function unit(weak:Boolean = false):Vec2 {
      var s:Number = 1 / VPP_FastSqrt.fastSqrt(x * x + y * y);
      return get(s * x, s * y, weak);
    }

    public function muleq(scalar:Number):Vec2 {
      return setxy(x * scalar, y * scalar);
    }

    public function mul(scalar:Number, weak:Boolean = false):Vec2 {
      return get(x * scalar, y * scalar, weak);
    }

    public function lsq():Number {
      return x * x + y * y;
    }

    public function dot(vector:Vec2):Number {
      var ret:Number = x * vector.x + y * vector.y;
      consume(vector);
      return ret;
    }

    public function cross(vector:Vec2):Number {
      var vy:Number = vector.y;
      var tx:Number = x;
      var vx:Number = vector.x;
      var ret:Number = tx * vy - y * vx;
      consume(vector);
      return ret;
    }

    public function copy(weak:Boolean = false):Vec2 {
      return get(x, y, weak);
    }

    public function addeq(vector:Vec2):Vec2 {
      var sx:Number = x + vector.x;
      var sy:Number = y + vector.y;
      setxy(sx, sy);
      consume(vector);
      return this;
    }

    public function subeq(vector:Vec2):Vec2 {
      var sx:Number = x - vector.x;
      var sy:Number = y - vector.y;
      setxy(sx, sy);
      consume(vector);
      return this;
    }

    public function add(vector:Vec2, weak:Boolean = false):Vec2 {
      var ret:Vec2 = get(x + vector.x, y + vector.y, weak);
      consume(vector);
      return ret;
    }

    public function sub(vector:Vec2, weak:Boolean = false):Vec2 {
      var ret:Vec2 = get(x - vector.x, y - vector.y, weak);
      consume(vector);
      return ret;
    }

    public function addMul(vector:Vec2, scalar:Number, weak:Boolean = false):Vec2 {
      var ret:Vec2 = get(x + vector.x * scalar, y + vector.y * scalar, weak);
      consume(vector);
      return ret;
    }

    public function toPoint(output:Point = null):Point {
      if (output == null) output = new Point(0, 0);
      output.x = x;
      output.y = y;
      return output;
    }

    // Back to both pools. A second dispose meets the missing record and changes neither pool.
    public function dispose():void {
      var r:VPP_Vec2 = vpp_inner;
      r.outer = null;
      vpp_inner = null;
      vpp_pool = VPP_PubPool.poolVec2;
      VPP_PubPool.poolVec2 = this;
      r.release();
    }

    public function toString():String {
      validate();
      return "{ x: " + vpp_inner.x + " y: " + vpp_inner.y + " }";
    }
  }
}
