// Spare geometry objects, so that code needing a temporary point, matrix or rectangle every frame
// borrows one and gives it back instead of making garbage. Each kind is a stack without a bound: the
// object given back last is handed out first. Nothing checks for duplicates or objects still in use,
// and nothing is cleared on the way back; a getter sets every field it names.
package skylark.utils {
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.errors.AbstractClassError;

  public class Pool {
    private static var sPoints:Vector.<Point> = new <Point>[];
    private static var sPoints3D:Vector.<Vector3D> = new <Vector3D>[];
    private static var sMatrices:Vector.<Matrix> = new <Matrix>[];
    private static var sMatrices3D:Vector.<Matrix3D> = new <Matrix3D>[];
    private static var sRectangles:Vector.<Rectangle> = new <Rectangle>[];

    public function Pool() {
      throw new AbstractClassError();
    }

    public static function getPoint(x:Number = 0, y:Number = 0):Point {
      if (sPoints.length == 0) return new Point(x, y);
      var point:Point = sPoints.pop();
      point.x = x;
      point.y = y;
      return point;
    }

    public static function putPoint(point:Point):void {
      if (point) sPoints[sPoints.length] = point;
    }

    // A reused vector keeps its old w.
    public static function getPoint3D(x:Number = 0, y:Number = 0, z:Number = 0):Vector3D {
      if (sPoints3D.length == 0) return new Vector3D(x, y, z);
      var point:Vector3D = sPoints3D.pop();
      point.x = x;
      point.y = y;
      point.z = z;
      return point;
    }

    public static function putPoint3D(point:Vector3D):void {
      if (point) sPoints3D[sPoints3D.length] = point;
    }

    public static function getMatrix(a:Number = 1, b:Number = 0, c:Number = 0, d:Number = 1,
                                     tx:Number = 0, ty:Number = 0):Matrix {
      if (sMatrices.length == 0) return new Matrix(a, b, c, d, tx, ty);
      var matrix:Matrix = sMatrices.pop();
      matrix.setTo(a, b, c, d, tx, ty);
      return matrix;
    }

    public static function putMatrix(matrix:Matrix):void {
      if (matrix) sMatrices[sMatrices.length] = matrix;
    }

    // Without `identity` a reused matrix keeps its old values.
    public static function getMatrix3D(identity:Boolean = true):Matrix3D {
      if (sMatrices3D.length == 0) return new Matrix3D();
      var matrix:Matrix3D = sMatrices3D.pop();
      if (identity) matrix.identity();
      return matrix;
    }

    public static function putMatrix3D(matrix:Matrix3D):void {
      if (matrix) sMatrices3D[sMatrices3D.length] = matrix;
    }

    public static function getRectangle(x:Number = 0, y:Number = 0, width:Number = 0, height:Number = 0):Rectangle {
      if (sRectangles.length == 0) return new Rectangle(x, y, width, height);
      var rectangle:Rectangle = sRectangles.pop();
      rectangle.setTo(x, y, width, height);
      return rectangle;
    }

    public static function putRectangle(rectangle:Rectangle):void {
      if (rectangle) sRectangles[sRectangles.length] = rectangle;
    }
  }
}
