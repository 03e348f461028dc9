// An axis-aligned rectangle: its top-left corner and its size (right = x + width, bottom = y + height).
// Written wholly in script. It is empty when its width or height is at most 0 (a NaN size is not).
// The intersection and union forms all go through the public _intersection and _union, so a
// subclass that overrides those changes every form.
package lumio.geom {
  public class Rectangle {
    public var x:Number;
    public var y:Number;
    public var width:Number;
    public var height:Number;

    public function Rectangle(x:Number = 0, y:Number = 0, width:Number = 0, height:Number = 0) {
      this.x = x;
      this.y = y;
      this.width = width;
      this.height = height;
    }

    public function get left():Number { return x; }
    // Moves the left edge; the right edge stays.
    public function set left(value:Number):void {
      width = width + (x - value);
      x = value;
    }

    public function get top():Number { return y; }
    // Moves the top edge; the bottom edge stays.
    public function set top(value:Number):void {
      height = height + (y - value);
      y = value;
    }

    public function get right():Number { return x + width; }
    public function set right(value:Number):void { width = value - x; }

    public function get bottom():Number { return y + height; }
    public function set bottom(value:Number):void { height = value - y; }

    public function get topLeft():Point { return new Point(x, y); }
    // Moves the corner; the bottom-right corner stays.
    public function set topLeft(value:Point):void {
      width += x - value.x;
      height += y - value.y;
      x = value.x;
      y = value.y;
    }

    public function get bottomRight():Point { return new Point(right, bottom); }
    public function set bottomRight(value:Point):void {
      width = value.x - x;
      height = value.y - y;
    }

    public function get size():Point { return new Point(width, height); }
    public function set size(value:Point):void {
      width = value.x;
      height = value.y;
    }

    public function clone():Rectangle { return new Rectangle(x, y, width, height); }

    public function isEmpty():Boolean { return width <= 0 || height <= 0; }

    public function setEmpty():void {
      x = 0;
      y = 0;
      width = 0;
      height = 0;
    }

    public function inflate(dx:Number, dy:Number):void {
      x -= dx;
      y -= dy;
      width = (dx + dx) + width;
      height = (dy + dy) + height;
    }

    public function inflatePoint(point:Point):void {
      x -= point.x;
      width += point.x * 2;
      y -= point.y;
      height += point.y * 2;
    }

    public function offset(dx:Number, dy:Number):void {
      x += dx;
      y += dy;
    }

    public function offsetPoint(point:Point):void {
      x += point.x;
      y += point.y;
    }

    // The right and bottom edges are outside.
    public function contains(px:Number, py:Number):Boolean {
      return x <= px && px < x + width && y <= py && py < y + height;
    }

    public function containsPoint(point:Point):Boolean { return contains(point.x, point.y); }

    // A rectangle of zero size on the right or bottom edge is not contained.
    public function containsRect(rect:Rectangle):Boolean {
      var rectRight:Number = rect.x + rect.width;
      var rectBottom:Number = rect.y + rect.height;
      return rect.y >= y && x <= rect.x && rect.x < x + width && rect.y < y + height &&
             x + width >= rectRight && x < rectRight && y < rectBottom && y + height >= rectBottom;
    }

    public function intersects(toIntersect:Rectangle):Boolean {
      if (isEmpty() || toIntersect.isEmpty()) return false;
      var l:Number = larger(x, toIntersect.x);
      var t:Number = larger(y, toIntersect.y);
      var r:Number = smaller(x + width, toIntersect.x + toIntersect.width);
      var b:Number = smaller(y + height, toIntersect.y + toIntersect.height);
      return r - l > 0 && b - t > 0;
    }

    // The common area written into output (the empty rectangle when there is none); the edges are
    // read before output is written, so output may be this or toIntersect.
    public function _intersection(toIntersect:Rectangle, output:Rectangle):Rectangle {
      if (isEmpty() || toIntersect.isEmpty()) {
        output.setEmpty();
        return output;
      }
      var l:Number = larger(x, toIntersect.x);
      var t:Number = larger(y, toIntersect.y);
      var r:Number = smaller(x + width, toIntersect.x + toIntersect.width);
      var b:Number = smaller(y + height, toIntersect.y + toIntersect.height);
      output.x = l;
      output.y = t;
      output.width = r - output.x;
      output.height = b - output.y;
      if (output.height <= 0 || output.width <= 0) output.setEmpty();
      return output;
    }

    public function intersection(toIntersect:Rectangle):Rectangle {
      return _intersection(toIntersect, new Rectangle());
    }

    public function intersectionToOutput(toIntersect:Rectangle, output:Rectangle):Rectangle {
      return _intersection(toIntersect, output ? output : new Rectangle(0, 0, 0, 0));
    }

    // The bounding box of both written into output; an empty side contributes nothing. The edges
    // are read before output is written, so output may be this or toUnion.
    public function _union(toUnion:Rectangle, output:Rectangle):Rectangle {
      if (isEmpty()) {
        output.copyFrom(toUnion);
        return output;
      }
      if (toUnion.isEmpty()) {
        output.copyFrom(this);
        return output;
      }
      var l:Number = smaller(x, toUnion.x);
      var t:Number = smaller(y, toUnion.y);
      var r:Number = larger(x + width, toUnion.x + toUnion.width);
      var b:Number = larger(y + height, toUnion.y + toUnion.height);
      output.x = l;
      output.y = t;
      output.width = r - output.x;
      output.height = b - output.y;
      return output;
    }

    public function union(toUnion:Rectangle):Rectangle { return _union(toUnion, new Rectangle()); }

    public function unionToOutput(toUnion:Rectangle, output:Rectangle):Rectangle {
      return _union(toUnion, output ? output : new Rectangle(0, 0, 0, 0));
    }

    public function equals(toCompare:Rectangle):Boolean {
      return x == toCompare.x && y == toCompare.y && width == toCompare.width && height == toCompare.height;
    }

    public function toString():String {
      return "(x=" + x + ", y=" + y + ", w=" + width + ", h=" + height + ")";
    }

    public function copyFrom(sourceRect:Rectangle):void {
      x = sourceRect.x;
      y = sourceRect.y;
      width = sourceRect.width;
      height = sourceRect.height;
    }

    public function setTo(xa:Number, ya:Number, widtha:Number, heighta:Number):void {
      x = xa;
      y = ya;
      width = widtha;
      height = heighta;
    }

    // Math.max and Math.min of two numbers without the variadic call: NaN when either is NaN, and
    // between two zeros +0 is the larger.
    private static function larger(a:Number, b:Number):Number {
      if (a > b) return a;
      if (b > a) return b;
      if (a != a || b != b) return NaN;
      return a == 0 && 1 / a < 0 ? b : a;
    }

    private static function smaller(a:Number, b:Number):Number {
      if (a < b) return a;
      if (b < a) return b;
      if (a != a || b != b) return NaN;
      return a == 0 && 1 / a > 0 ? b : a;
    }
  }
}
