// The physics library's public 2D affine matrix over a pooled VPP_Mat23 record: (x, y) goes to
// (a x + b y + tx, c x + d y + ty). Every change made through it is followed by the record's
// `_invalidate`; operations that make a new matrix leave this one alone. The display layer's Matrix
// keeps b and c the other way round.
package vodi.geom {
  import lumio.geom.Matrix;

  import vodi.Config;
  import vpp_vodi.geom.VPP_Mat23;

  public class Mat23 {
    public var vpp_inner:VPP_Mat23 = null;

    public function Mat23(a:Number = 1, b:Number = 0, c:Number = 0, d:Number = 1, tx:Number = 0, ty:Number = 0) {
      vpp_inner = VPP_Mat23.get();
      vpp_inner.outer = this;
      this.a = a;
      this.b = b;
      this.tx = tx;
      this.c = c;
      this.d = d;
      this.ty = ty;
    }

    public static function rotation(angle:Number):Mat23 {
      var cos:Number = Math.cos(angle);
      var sin:Number = Math.sin(angle);
      return new Mat23(cos, -sin, sin, cos, 0, 0);
    }

    public static function translation(tx:Number, ty:Number):Mat23 {
      return new Mat23(1, 0, 0, 1, tx, ty);
    }

    public static function scale(sx:Number, sy:Number):Mat23 {
      return new Mat23(sx, 0, 0, sy, 0, 0);
    }

    public static function fromMatrix(matrix:Matrix):Mat23 {
      return new Mat23(matrix.a, matrix.c, matrix.b, matrix.d, matrix.tx, matrix.ty);
    }

    private function invalidate():void {
      if (vpp_inner._invalidate != null) vpp_inner._invalidate();
    }

    public function get a():Number { return vpp_inner.a; }
    public function set a(a:Number):void { vpp_inner.a = a; invalidate(); }
    public function get b():Number { return vpp_inner.b; }
    public function set b(b:Number):void { vpp_inner.b = b; invalidate(); }
    public function get c():Number { return vpp_inner.c; }
    public function set c(c:Number):void { vpp_inner.c = c; invalidate(); }
    public function get d():Number { return vpp_inner.d; }
    public function set d(d:Number):void { vpp_inner.d = d; invalidate(); }
    public function get tx():Number { return vpp_inner.tx; }
    public function set tx(tx:Number):void { vpp_inner.tx = tx; invalidate(); }
    public function get ty():Number { return vpp_inner.ty; }
    public function set ty(ty:Number):void { vpp_inner.ty = ty; invalidate(); }

    public function get determinant():Number {
      return a * d - b * c;
    }

    public function copy():Mat23 {
      return new Mat23(a, b, c, d, tx, ty);
    }

    public function set(matrix:Mat23):Mat23 {
      var m:VPP_Mat23 = matrix.vpp_inner;
      vpp_inner.setas(m.a, m.b, m.c, m.d, m.tx, m.ty);
      invalidate();
      return this;
    }

    public function setAs(a:Number = 1, b:Number = 0, c:Number = 0, d:Number = 1, tx:Number = 0, ty:Number = 0):Mat23 {
      vpp_inner.setas(a, b, c, d, tx, ty);
      invalidate();
      return this;
    }

    public function reset():Mat23 {
      return setAs();
    }

    // This transform followed by `matrix`'s.
    public function concat(matrix:Mat23):Mat23 {
      var m:VPP_Mat23 = matrix.vpp_inner;
      var t:VPP_Mat23 = vpp_inner;
      return new Mat23(m.a * t.a + m.b * t.c, m.a * t.b + m.b * t.d, m.c * t.a + m.d * t.c, m.c * t.b + m.d * t.d,
                       (m.a * t.tx + m.b * t.ty) + m.tx, (m.c * t.tx + m.d * t.ty) + m.ty);
    }

    // A singular matrix is not refused: its inverse is infinite or NaN.
    public function inverse():Mat23 {
      var k:Number = 1 / (a * d - b * c);
      return new Mat23(k * d, -(k * b), -(k * c), k * a, k * (b * ty - d * tx), k * (c * tx - a * ty));
    }

    // The transposed linear part with the translation that makes it the inverse of an orthogonal
    // matrix.
    public function transpose():Mat23 {
      return new Mat23(a, c, b, d, -(a * tx) - c * ty, -(b * tx) - d * ty);
    }

    public function transform(point:Vec2, noTranslation:Boolean = false, weak:Boolean = false):Vec2 {
      var px:Number = point.x;
      var py:Number = point.y;
      var ret:Vec2 = noTranslation ? Vec2.get(a * px + b * py, c * px + d * py, weak)
                                   : Vec2.get(tx + (a * px + b * py), ty + (c * px + d * py), weak);
      if (point.vpp_inner.weak) point.dispose();
      return ret;
    }

    public function inverseTransform(point:Vec2, noTranslation:Boolean = false, weak:Boolean = false):Vec2 {
      var k:Number = 1 / (a * d - b * c);
      var u:Number = point.x;
      var v:Number = point.y;
      if (!noTranslation) {
        u -= tx;
        v -= ty;
      }
      var ret:Vec2 = Vec2.get(k * (u * d - v * b), k * (v * a - u * c), weak);
      if (point.vpp_inner.weak) point.dispose();
      return ret;
    }

    public function singular():Boolean {
      return a * a + b * b + c * c + d * d > Math.abs(a * d - b * c) * Config.illConditionedThreshold;
    }

    // Tested in this order, each only when the one before held; a NaN entry fails.
    public function orthogonal():Boolean {
      var eps:Number = Config.epsilon;
      var cross:Number = a * b + c * d;
      if (!(cross * cross < eps)) return false;
      var first:Number = a * a + b * b - 1;
      if (!(first * first < eps)) return false;
      var second:Number = c * c + d * d - 1;
      return second * second < eps;
    }

    public function equiorthogonal():Boolean {
      if (singular()) return false;
      var eps:Number = Config.epsilon;
      var cross:Number = a * b + c * d;
      var spread:Number = a * a + b * b - c * c - d * d;
      return cross * cross < eps && spread * spread < eps;
    }

    // Scales both columns to unit length, then turns them apart to a right angle.
    public function orthogonalise():Mat23 {
      if (orthogonal()) return this;
      var columnA:Number = Math.sqrt(a * a + c * c);
      var columnB:Number = Math.sqrt(b * b + d * d);
      straighten(1 / columnA, 1 / columnB, 1);
      return this;
    }

    // The same, with both columns scaled to their mean length.
    public function equiorthogonalise():Mat23 {
      if (equiorthogonal()) return this;
      var columnA:Number = Math.sqrt(a * a + c * c);
      var columnB:Number = Math.sqrt(b * b + d * d);
      var mean:Number = (columnA + columnB) * 0.5;
      straighten(mean / columnA, mean / columnB, mean * mean);
      return this;
    }

    // Scales column (a, c) by `scaleA` and (b, d) by `scaleB`, then turns the first by phi and the
    // second by -phi, phi being half the amount by which their angle (its cosine the columns' dot
    // product over `lengthSquared`) falls short of a right angle; the owner hears of every entry.
    private function straighten(scaleA:Number, scaleB:Number, lengthSquared:Number):void {
      this.a = scaleA * a;
      this.c = scaleA * c;
      this.b = scaleB * b;
      this.d = scaleB * d;
      var dot:Number = a * b + c * d;
      var t:Number = Math.PI * 0.25 + Math.acos(dot / lengthSquared) * -0.5;
      var phi:Number = a * d - b * c > 0 ? -t : t;
      var s:Number = Math.sin(phi);
      var k:Number = Math.cos(phi);
      var c0:Number = c;
      var b0:Number = b;
      var d0:Number = d;
      this.c = k * c + s * a;
      this.a = k * a - s * c0;
      this.d = k * d - s * b;
      this.b = k * b0 + s * d0;
      invalidate();
    }

    public function toMatrix(output:Matrix = null):Matrix {
      if (output == null) output = new Matrix();
      output.a = a;
      output.b = c;
      output.c = b;
      output.d = d;
      output.tx = tx;
      output.ty = ty;
      return output;
    }

    public function toString():String {
      return "{ a: " + a + " b: " + b + " c: " + c + " d: " + d + " tx: " + tx + " ty: " + ty + " }";
    }
  }
}
