// The perspective of a display object: field of view, focal length and projection centre. Without a
// display object it works on a record of its own for a 10000 × 10000 area.
package lumio.geom {
  [native(cls="PerspectiveProjectionClass", instance="PerspectiveProjectionObject", methods="auto", create="instance")]
  public class PerspectiveProjection {
    public function PerspectiveProjection() { ctor(); }

    private native function ctor():void;

    // In degrees, greater than 0 and less than 180 (ArgumentError 2182 otherwise).
    public native function get fieldOfView():Number;
    public native function set fieldOfView(fieldOfViewAngleInDegrees:Number):void;
    // Positive and finite (ArgumentError 2186 otherwise).
    public native function get focalLength():Number;
    public native function set focalLength(value:Number):void;
    public native function get projectionCenter():Point;
    public native function set projectionCenter(p:Point):void;
    public native function toMatrix3D():Matrix3D;
    public native function toMatrix3DToOutput(output:Matrix3D):Matrix3D;
  }
}
