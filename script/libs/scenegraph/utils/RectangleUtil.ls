// Rectangles for the scene graph and the renderer: intersection, fitting one into another by a scale
// mode (optionally by pixel-perfect factors), normalising and extending in place, the corners, and the
// bounds of a rectangle after a 2D transformation or a 3D one seen from a camera. Results go to `out`
// when one is given; the corners are read before `out` is written, so `out` may be the rectangle.
package skylark.utils {
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.errors.AbstractClassError;

  public class RectangleUtil {
    private static var sPoint:Point = new Point();
    private static var sPoint3D:Vector3D = new Vector3D();
    private static var sPositions:Vector.<Point> = new <Point>[new Point(), new Point(), new Point(), new Point()];

    public function RectangleUtil() {
      throw new AbstractClassError();
    }

    // Rectangles that only touch give one of zero width or height; disjoint ones an empty one.
    public static function intersect(rect1:Rectangle, rect2:Rectangle, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      var left:Number = rect1.x > rect2.x ? rect1.x : rect2.x;
      var right:Number = rect1.right < rect2.right ? rect1.right : rect2.right;
      var top:Number = rect1.y > rect2.y ? rect1.y : rect2.y;
      var bottom:Number = rect1.bottom < rect2.bottom ? rect1.bottom : rect2.bottom;
      if (left > right || top > bottom) {
        out.setEmpty();
      } else {
        out.setTo(left, top, right - left, bottom - top);
      }
      return out;
    }

    // The rectangle scaled by the mode's factor (pixel perfect: an integer or the reciprocal of one)
    // and centred in `into`.
    public static function fit(rectangle:Rectangle, into:Rectangle, scaleMode:String = "showAll",
                               pixelPerfect:Boolean = false, out:Rectangle = null):Rectangle {
      if (!ScaleMode.isValid(scaleMode)) throw new ArgumentError("Invalid scaleMode: " + scaleMode);
      if (out == null) out = new Rectangle();
      var factorX:Number = into.width / rectangle.width;
      var factorY:Number = into.height / rectangle.height;
      var factor:Number = 1.0;
      if (scaleMode == ScaleMode.SHOW_ALL) {
        factor = factorX < factorY ? factorX : factorY;
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, false);
      } else if (scaleMode == ScaleMode.NO_BORDER) {
        factor = factorX > factorY ? factorX : factorY;
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, true);
      }
      var width:Number = rectangle.width * factor;
      var height:Number = rectangle.height * factor;
      out.setTo(into.x + (into.width - width) * 0.5, into.y + (into.height - height) * 0.5, width, height);
      return out;
    }

    // The nearest integer or reciprocal of one: up, the smallest at least the factor; down, the
    // largest at most it. A factor that is a reciprocal already stays, either way.
    private static function nextSuitableScaleFactor(factor:Number, up:Boolean):Number {
      var divisor:Number = 1.0;
      if (up) {
        if (factor >= 0.5) return Math.ceil(factor);
        while (1.0 / (divisor + 1) >= factor) ++divisor;
      } else {
        if (factor >= 1.0) return Math.floor(factor);
        while (1.0 / divisor > factor) ++divisor;
      }
      return 1.0 / divisor;
    }

    // A negative width or height becomes positive, the rectangle covering the same area.
    public static function normalize(rect:Rectangle):void {
      if (rect.width < 0) {
        rect.width = -rect.width;
        rect.x -= rect.width;
      }
      if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
      }
    }

    public static function extend(rect:Rectangle, left:Number = 0, right:Number = 0, top:Number = 0,
                                  bottom:Number = 0):void {
      rect.x -= left;
      rect.y -= top;
      rect.width += left + right;
      rect.height += top + bottom;
    }

    // The bounds of the rectangle's corners transformed by the matrix.
    public static function getBounds(rectangle:Rectangle, matrix:Matrix, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      var minX:Number = Number.MAX_VALUE, maxX:Number = -Number.MAX_VALUE;
      var minY:Number = Number.MAX_VALUE, maxY:Number = -Number.MAX_VALUE;
      var positions:Vector.<Point> = getPositions(rectangle, sPositions);
      for (var i:int = 0; i < 4; ++i) {
        MatrixUtil.transformCoords(matrix, positions[i].x, positions[i].y, sPoint);
        if (minX > sPoint.x) minX = sPoint.x;
        if (maxX < sPoint.x) maxX = sPoint.x;
        if (minY > sPoint.y) minY = sPoint.y;
        if (maxY < sPoint.y) maxY = sPoint.y;
      }
      out.setTo(minX, minY, maxX - minX, maxY - minY);
      return out;
    }

    // The bounds, on the plane z = 0, of the corners transformed by the matrix (none: as they are)
    // and projected from the camera.
    public static function getBoundsProjected(rectangle:Rectangle, matrix:Matrix3D, camPos:Vector3D,
                                              out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      if (camPos == null) throw new ArgumentError("camPos must not be null");
      var minX:Number = Number.MAX_VALUE, maxX:Number = -Number.MAX_VALUE;
      var minY:Number = Number.MAX_VALUE, maxY:Number = -Number.MAX_VALUE;
      var positions:Vector.<Point> = getPositions(rectangle, sPositions);
      for (var i:int = 0; i < 4; ++i) {
        var position:Point = positions[i];
        if (matrix) {
          MatrixUtil.transformCoords3D(matrix, position.x, position.y, 0, sPoint3D);
        } else {
          sPoint3D.setTo(position.x, position.y, 0);
        }
        MathUtil.intersectLineWithXYPlane(camPos, sPoint3D, sPoint);
        if (minX > sPoint.x) minX = sPoint.x;
        if (maxX < sPoint.x) maxX = sPoint.x;
        if (minY > sPoint.y) minY = sPoint.y;
        if (maxY < sPoint.y) maxY = sPoint.y;
      }
      out.setTo(minX, minY, maxX - minX, maxY - minY);
      return out;
    }

    // Top-left, top-right, bottom-left, bottom-right; missing Points of `out` are made.
    public static function getPositions(rectangle:Rectangle, out:Vector.<Point> = null):Vector.<Point> {
      if (out == null) out = new Vector.<Point>(4, true);
      for (var i:int = 0; i < 4; ++i) {
        if (out[i] == null) out[i] = new Point();
      }
      out[0].setTo(rectangle.left, rectangle.top);
      out[1].setTo(rectangle.right, rectangle.top);
      out[2].setTo(rectangle.left, rectangle.bottom);
      out[3].setTo(rectangle.right, rectangle.bottom);
      return out;
    }

    // Both null, or each value strictly within e of the other's.
    public static function compare(r1:Rectangle, r2:Rectangle, e:Number = 0.0001):Boolean {
      if (r1 == null) return r2 == null;
      if (r2 == null) return false;
      return r1.x > r2.x - e && r1.x < r2.x + e && r1.y > r2.y - e && r1.y < r2.y + e &&
             r1.width > r2.width - e && r1.width < r2.width + e && r1.height > r2.height - e &&
             r1.height < r2.height + e;
    }
  }
}
