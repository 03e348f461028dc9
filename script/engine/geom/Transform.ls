// The transforms of one display object: its 2D matrix, colour transform, 3D matrix and perspective
// projection, their concatenated forms and its pixel bounds. Only the constructor is script; every
// other member is a native of the display list, which also keeps the display object.
package lumio.geom {
  [native(cls="TransformClass", instance="TransformObject", methods="auto", create="instance")]
  public class Transform {
    public function Transform(displayObject:Object) {
      super();
      ctor(displayObject);
    }

    // Stores the display object; TypeError 2007 when it is null.
    private native function ctor(displayObject:Object):void;

    public native function get matrix():Matrix;
    public native function set matrix(value:Matrix):void;
    public native function get colorTransform():ColorTransform;
    public native function set colorTransform(value:ColorTransform):void;
    public native function get concatenatedMatrix():Matrix;
    public native function copyConcatenatedMatrixToOutput(output:Matrix):void;
    public native function get concatenatedColorTransform():ColorTransform;
    public native function copyConcatenatedColorTransformToOutput(output:ColorTransform):void;
    public native function get pixelBounds():Rectangle;
    public native function copyPixelBoundsToOutput(output:Rectangle):void;
    // Setting links the matrix to the display object: ArgumentError 2189 when it is linked to
    // another one, 2188 when an unlinked matrix is not invertible.
    public native function get matrix3D():Matrix3D;
    public native function set matrix3D(value:Matrix3D):void;
    public native function getRelativeMatrix3D(relativeTo:Object):Matrix3D;
    public native function getRelativeMatrix3DToOutput(relativeTo:Object, output:Matrix3D):Matrix3D;
    public native function get perspectiveProjection():PerspectiveProjection;
    public native function set perspectiveProjection(value:PerspectiveProjection):void;
    public native function copyPerspectiveProjectionToOutput(output:PerspectiveProjection):void;
  }
}
