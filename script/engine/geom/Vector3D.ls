// A point or direction in 3D with a fourth component w (a homogeneous coordinate or an angle, as
// its user decides). Written wholly in script; the Matrix3D, Utils3D and PerspectiveProjection
// natives read and write the four fields directly. Operations use x, y and z and leave w alone
// unless they say otherwise.
package lumio.geom {
  import lumio.utils.isContentFixActive;

  public class Vector3D {
    // Ordinary mutable objects.
    public static const X_AXIS:Vector3D = new Vector3D(1, 0, 0, 0);
    public static const Y_AXIS:Vector3D = new Vector3D(0, 1, 0, 0);
    public static const Z_AXIS:Vector3D = new Vector3D(0, 0, 1, 0);

    // The content fix under which angleBetween clamps its cosine to [-1, 1].
    private static const kClampedAngleCosineFix:int = 3109405;

    public var x:Number;
    public var y:Number;
    public var z:Number;
    public var w:Number;

    public function Vector3D(x:Number = 0.0, y:Number = 0.0, z:Number = 0.0, w:Number = 0.0) {
      this.x = x;
      this.y = y;
      this.z = z;
      this.w = w;
    }

    public function clone():Vector3D { return new Vector3D(x, y, z, w); }

    public function dotProduct(a:Vector3D):Number { return x * a.x + y * a.y + z * a.z; }

    public function crossProduct(a:Vector3D):Vector3D {
      return new Vector3D(y * a.z - z * a.y, z * a.x - a.z * x, a.y * x - y * a.x, 1);
    }

    public function crossProductToOutput(a:Vector3D, output:Vector3D):Vector3D {
      if (!output) return crossProduct(a);
      output.setTo(y * a.z - z * a.y, z * a.x - a.z * x, a.y * x - y * a.x);
      output.w = 1;
      return output;
    }

    public function get length():Number {
      var s:Number = x * x + y * y + z * z;
      return s <= 0 ? 0 : Math.sqrt(s);
    }

    public function get lengthSquared():Number { return x * x + y * y + z * z; }

    // Scales x, y and z to length 1 (a zero vector stays zero); returns the length before.
    public function normalize():Number {
      var l:Number = length;
      var k:Number = l == 0 ? 0 : 1 / l;
      x = x * k;
      y = y * k;
      z = z * k;
      return l;
    }

    public function scaleBy(s:Number):void {
      x = x * s;
      y = y * s;
      z = z * s;
    }

    public function incrementBy(a:Vector3D):void {
      x = x + a.x;
      y = y + a.y;
      z = z + a.z;
    }

    public function decrementBy(a:Vector3D):void {
      x = x - a.x;
      y = y - a.y;
      z = z - a.z;
    }

    // The sums and differences have w = 0.
    public function add(a:Vector3D):Vector3D { return new Vector3D(x + a.x, y + a.y, z + a.z); }
    public function subtract(a:Vector3D):Vector3D { return new Vector3D(x - a.x, y - a.y, z - a.z); }

    public function addToOutput(a:Vector3D, output:Vector3D):Vector3D {
      if (!output) return add(a);
      output.setTo(x + a.x, y + a.y, z + a.z);
      output.w = 0;
      return output;
    }

    public function subtractToOutput(a:Vector3D, output:Vector3D):Vector3D {
      if (!output) return subtract(a);
      output.setTo(x - a.x, y - a.y, z - a.z);
      output.w = 0;
      return output;
    }

    // A sign flip: 0 becomes -0.
    public function negate():void {
      x = -x;
      y = -y;
      z = -z;
    }

    public function equals(toCompare:Vector3D, allFour:Boolean = false):Boolean {
      return x == toCompare.x && y == toCompare.y && z == toCompare.z && (!allFour || w == toCompare.w);
    }

    // Strict comparisons: a tolerance of 0 is never met.
    public function nearEquals(toCompare:Vector3D, tolerance:Number, allFour:Boolean = false):Boolean {
      return Math.abs(x - toCompare.x) < tolerance && Math.abs(y - toCompare.y) < tolerance &&
             Math.abs(z - toCompare.z) < tolerance && (!allFour || Math.abs(w - toCompare.w) < tolerance);
    }

    // Divides x, y and z by w (w = 0 gives infinities); w stays.
    public function project():void {
      var k:Number = 1 / w;
      x = x * k;
      y = y * k;
      z = z * k;
    }

    public function toString():String { return "Vector3D(" + x + ", " + y + ", " + z + ")"; }

    public function copyFrom(sourceVector3D:Vector3D):void {
      x = sourceVector3D.x;
      y = sourceVector3D.y;
      z = sourceVector3D.z;
    }

    public function setTo(xa:Number, ya:Number, za:Number):void {
      x = xa;
      y = ya;
      z = za;
    }

    public static function distance(pt1:Vector3D, pt2:Vector3D):Number { return pt1.subtract(pt2).length; }

    // In radians. Without the clamp, rounding can push the cosine of two equal directions past 1,
    // which gives NaN.
    public static function angleBetween(a:Vector3D, b:Vector3D):Number {
      var cosine:Number = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.length * b.length);
      if (isContentFixActive(kClampedAngleCosineFix)) {
        if (cosine < -1) cosine = -1;
        if (cosine > 1) cosine = 1;
      }
      return Math.acos(cosine);
    }
  }
}
