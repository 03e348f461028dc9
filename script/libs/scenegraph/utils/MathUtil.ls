// Angles, tolerances, powers of two, point-in-triangle and the meeting of a line with the plane z = 0.
package skylark.utils {
  import lumio.geom.Point;
  import lumio.geom.Vector3D;

  import skylark.errors.AbstractClassError;

  public class MathUtil {
    private static const TWO_PI:Number = 6.283185307179586;
    // The largest power of two an int holds.
    private static const LARGEST_POWER_OF_TWO:int = 1073741824;

    public function MathUtil() {
      throw new AbstractClassError();
    }

    // Where the line through the two points meets z = 0 (infinite or NaN for a line parallel to it).
    public static function intersectLineWithXYPlane(pointA:Vector3D, pointB:Vector3D, out:Point = null):Point {
      if (out == null) out = new Point();
      var lambda:Number = -pointA.z / (pointB.z - pointA.z);
      out.x = pointA.x + lambda * (pointB.x - pointA.x);
      out.y = pointA.y + lambda * (pointB.y - pointA.y);
      return out;
    }

    // Barycentric test: vertex a and the edges a-b and a-c are inside, b, c and the edge b-c outside.
    public static function isPointInTriangle(p:Point, a:Point, b:Point, c:Point):Boolean {
      var ex:Number = c.x - a.x, ey:Number = c.y - a.y;
      var fx:Number = b.x - a.x, fy:Number = b.y - a.y;
      var gx:Number = p.x - a.x, gy:Number = p.y - a.y;
      var ee:Number = ex * ex + ey * ey;
      var ef:Number = ex * fx + ey * fy;
      var eg:Number = ex * gx + ey * gy;
      var ff:Number = fx * fx + fy * fy;
      var fg:Number = fx * gx + fy * gy;
      var den:Number = ee * ff - ef * ef;
      var u:Number = (ff * eg - ef * fg) / den;
      var v:Number = (ee * fg - ef * eg) / den;
      return u >= 0 && v >= 0 && u + v < 1;
    }

    // Into [-pi, pi]; the remainder keeps the sign of the angle.
    public static function normalizeAngle(angle:Number):Number {
      angle = angle % TWO_PI;
      if (angle < -Math.PI) angle += TWO_PI;
      if (angle > Math.PI) angle -= TWO_PI;
      return angle;
    }

    // The smallest power of two at least the number (less than 1e-9 above a power gives that power);
    // zero and negative numbers give 1. An int holds no power above 2^30, so a larger number is a
    // RangeError instead of a doubling that overflows and never ends.
    public static function getNextPowerOfTwo(number:Number):int {
      if (number > LARGEST_POWER_OF_TWO) {
        throw new RangeError("No power of two up to " + LARGEST_POWER_OF_TWO + " reaches " + number);
      }
      if (number is int && number > 0 && (int(number) & (int(number) - 1)) == 0) return int(number);
      var result:int = 1;
      number -= 0.000000001;
      while (result < number) result <<= 1;
      return result;
    }

    // Within epsilon of each other, the bounds excluded.
    public static function isEquivalent(a:Number, b:Number, epsilon:Number = 0.0001):Boolean {
      return (a - epsilon < b) && (a + epsilon > b);
    }

    // With a NaN the second argument comes back.
    public static function max(a:Number, b:Number):Number { return a > b ? a : b; }
    public static function min(a:Number, b:Number):Number { return a < b ? a : b; }

    // min below min, else max above max, else the value (so min wins when min > max).
    public static function clamp(value:Number, min:Number, max:Number):Number {
      return value < min ? min : (value > max ? max : value);
    }
  }
}
