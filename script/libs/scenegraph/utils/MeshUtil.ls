// The triangle hit test and the bounds every mesh shares; they allocate nothing but a result
// rectangle when none is given.
package skylark.utils {
  import lumio.geom.Matrix;
  import lumio.geom.Matrix3D;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.geom.Vector3D;

  import skylark.display.DisplayObject;
  import skylark.display.Stage;
  import skylark.errors.AbstractClassError;
  import skylark.rendering.IndexData;
  import skylark.rendering.VertexData;

  public class MeshUtil {
    private static var sPoint3D:Vector3D = new Vector3D();
    private static var sMatrix:Matrix = new Matrix();
    private static var sMatrix3D:Matrix3D = new Matrix3D();

    public function MeshUtil() {
      throw new AbstractClassError();
    }

    // Inside any of the triangles; never inside a mesh without indices.
    public static function containsPoint(vertexData:VertexData, indexData:IndexData, point:Point):Boolean {
      var numIndices:int = indexData.numIndices;
      var a:Point = Pool.getPoint();
      var b:Point = Pool.getPoint();
      var c:Point = Pool.getPoint();
      var inside:Boolean = false;
      for (var i:int = 0; i < numIndices; i += 3) {
        vertexData.getPoint(indexData.getIndex(i), "position", a);
        vertexData.getPoint(indexData.getIndex(i + 1), "position", b);
        vertexData.getPoint(indexData.getIndex(i + 2), "position", c);
        if (MathUtil.isPointInTriangle(point, a, b, c)) {
          inside = true;
          break;
        }
      }
      Pool.putPoint(a);
      Pool.putPoint(b);
      Pool.putPoint(c);
      return inside;
    }

    // The positions' bounds in the target space, projected through the stage's camera for 3D nodes.
    public static function calculateBounds(vertexData:VertexData, sourceSpace:DisplayObject,
                                           targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      if (out == null) out = new Rectangle();
      var stage:Stage = sourceSpace.stage;
      if (sourceSpace.is3D && stage) {
        stage.getCameraPosition(targetSpace, sPoint3D);
        sourceSpace.getTransformationMatrix3D(targetSpace, sMatrix3D);
        vertexData.getBoundsProjected("position", sMatrix3D, sPoint3D, 0, -1, out);
      } else {
        sourceSpace.getTransformationMatrix(targetSpace, sMatrix);
        vertexData.getBounds("position", sMatrix, 0, -1, out);
      }
      return out;
    }
  }
}
