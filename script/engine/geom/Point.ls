// A point of the plane. Written wholly in script: natives of other classes make and read these
// (stage coordinates, projection centres), and the 2D GPU framework uses them in every hit test, so
// most methods have a ...ToOutput form that writes into a caller's object instead of allocating.
package lumio.geom {
  public class Point {
    public var x:Number;
    public var y:Number;

    public function Point(x:Number = 0, y:Number = 0) {
      this.x = x;
      this.y = y;
    }

    public function get length():Number { return Math.sqrt(x * x + y * y); }

    public function clone():Point { return new Point(x, y); }

    public function offset(dx:Number, dy:Number):void {
      x += dx;
      y += dy;
    }

    // NaN coordinates are never equal.
    public function equals(toCompare:Point):Boolean { return x == toCompare.x && y == toCompare.y; }

    public function add(v:Point):Point { return new Point(x + v.x, y + v.y); }
    public function subtract(v:Point):Point { return new Point(x - v.x, y - v.y); }

    public function addToOutput(v:Point, output:Point):Point {
      if (!output) return add(v);
      output.x = x + v.x;
      output.y = y + v.y;
      return output;
    }

    public function subtractToOutput(v:Point, output:Point):Point {
      if (!output) return subtract(v);
      output.x = x - v.x;
      output.y = y - v.y;
      return output;
    }

    // Scales the point to the given length; a zero or NaN length leaves it as it is.
    public function normalize(thickness:Number):void {
      var l:Number = length;
      if (l > 0) {
        var k:Number = thickness / l;
        x = k * x;
        y = k * y;
      }
    }

    public function toString():String { return "(x=" + x + ", y=" + y + ")"; }

    public function copyFrom(sourcePoint:Point):void {
      x = sourcePoint.x;
      y = sourcePoint.y;
    }

    public function setTo(xa:Number, ya:Number):void {
      x = xa;
      y = ya;
    }

    // f = 1 gives pt1, f = 0 gives pt2.
    public static function interpolate(pt1:Point, pt2:Point, f:Number):Point {
      return new Point(pt2.x + (pt1.x - pt2.x) * f, pt2.y + (pt1.y - pt2.y) * f);
    }

    public static function interpolateToOutput(pt1:Point, pt2:Point, f:Number, output:Point):Point {
      if (!output) return interpolate(pt1, pt2, f);
      output.x = pt2.x + (pt1.x - pt2.x) * f;
      output.y = pt2.y + (pt1.y - pt2.y) * f;
      return output;
    }

    public static function distance(pt1:Point, pt2:Point):Number { return pt1.subtract(pt2).length; }

    public static function polar(len:Number, angle:Number):Point {
      return new Point(len * Math.cos(angle), len * Math.sin(angle));
    }

    public static function polarToOutput(len:Number, angle:Number, output:Point):Point {
      if (!output) return polar(len, angle);
      output.x = Math.cos(angle) * len;
      output.y = Math.sin(angle) * len;
      return output;
    }
  }
}
