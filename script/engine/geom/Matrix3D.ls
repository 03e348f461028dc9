// A 4×4 transform of float values in the row-vector convention (a point is (x, y, z, 1)·M, the
// translation in rawData[12..14]). Every method is native over the 3D matrix math. A matrix can be
// linked to one display object (through Transform.matrix3D): while linked, every change made through
// it is pushed into the display object's 3D transform.
package lumio.geom {
  [native(cls="Matrix3DClass", instance="Matrix3DObject", methods="auto", create="instance")]
  public class Matrix3D {
    // 16 numbers give the values in rawData order; null or another length gives the identity.
    public function Matrix3D(v:Vector.<Number> = null) { ctor(v); }

    private native function ctor(v:Vector.<Number>):void;

    public native function clone():Matrix3D;
    public native function copyToMatrix3D(dest:Matrix3D):void;
    public native function copyFrom(sourceMatrix3D:Matrix3D):void;
    public native function get rawData():Vector.<Number>;
    // Null or a length other than 16 is ignored; a linked matrix refuses a singular one (2188).
    public native function set rawData(v:Vector.<Number>):void;
    // this = this·lhs.
    public native function append(lhs:Matrix3D):void;
    // this = rhs·this.
    public native function prepend(rhs:Matrix3D):void;
    // False, with the matrix unchanged, when it is singular.
    public native function invert():Boolean;
    public native function identity():void;
    public native function decompose(orientationStyle:String = "eulerAngles"):Vector.<Vector3D>;
    public native function decomposeToOutput(orientationStyle:String = "eulerAngles",
                                             output:Vector.<Vector3D> = null):Vector.<Vector3D>;
    public native function recompose(components:Vector.<Vector3D>, orientationStyle:String = "eulerAngles"):Boolean;
    public native function get position():Vector3D;
    public native function set position(pos:Vector3D):void;
    public native function appendTranslation(x:Number, y:Number, z:Number):void;
    public native function prependTranslation(x:Number, y:Number, z:Number):void;
    public native function appendRotation(degrees:Number, axis:Vector3D, pivotPoint:Vector3D = null):void;
    public native function prependRotation(degrees:Number, axis:Vector3D, pivotPoint:Vector3D = null):void;
    public native function appendScale(xScale:Number, yScale:Number, zScale:Number):void;
    public native function prependScale(xScale:Number, yScale:Number, zScale:Number):void;
    public native function transformVector(v:Vector3D):Vector3D;
    public native function transformVectorToOutput(v:Vector3D, output:Vector3D):Vector3D;
    public native function deltaTransformVector(v:Vector3D):Vector3D;
    public native function deltaTransformVectorToOutput(v:Vector3D, output:Vector3D):Vector3D;
    public native function transformVectors(vin:Vector.<Number>, vout:Vector.<Number>):void;
    public native function get determinant():Number;
    public native function transpose():void;
    public native function pointAt(pos:Vector3D, at:Vector3D = null, up:Vector3D = null):void;
    public native function interpolateTo(toMat:Matrix3D, percent:Number):void;
    public static native function interpolate(thisMat:Matrix3D, toMat:Matrix3D, percent:Number):Matrix3D;
    public static native function interpolateToOutput(thisMat:Matrix3D, toMat:Matrix3D, percent:Number,
                                                      output:Matrix3D):Matrix3D;
    public native function copyRawDataTo(vector:Vector.<Number>, index:uint = 0, transpose:Boolean = false):void;
    public native function copyRawDataFrom(vector:Vector.<Number>, index:uint = 0, transpose:Boolean = false):void;
    // The API's row r is storage column r, and its column c storage row c.
    public native function copyRowTo(row:uint, vector3D:Vector3D):void;
    public native function copyColumnTo(column:uint, vector3D:Vector3D):void;
    public native function copyRowFrom(row:uint, vector3D:Vector3D):void;
    public native function copyColumnFrom(column:uint, vector3D:Vector3D):void;
  }
}
