// Projection of vectors through a Matrix3D and turning a matrix toward a target; all static natives.
package lumio.geom {
  public class Utils3D {
    public static native function projectVector(m:Matrix3D, v:Vector3D):Vector3D;
    public static native function projectVectorToOutput(m:Matrix3D, v:Vector3D, output:Vector3D):Vector3D;
    // Projects each (x, y, z) of vertices into projectedVertices (x/w, y/w) and uvts (every third
    // value becomes 1/w), lengthening both outputs to fit.
    public static native function projectVectors(m:Matrix3D, vertices:Vector.<Number>,
                                                 projectedVertices:Vector.<Number>, uvts:Vector.<Number>):void;
    public static native function pointTowards(percent:Number, mat:Matrix3D, pos:Vector3D, at:Vector3D = null,
                                               up:Vector3D = null):Matrix3D;
    public static native function pointTowardsToOutput(percent:Number, mat:Matrix3D, pos:Vector3D,
                                                       at:Vector3D = null, up:Vector3D = null,
                                                       output:Matrix3D = null):Matrix3D;
  }
}
