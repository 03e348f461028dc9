// The public base of the physics debug drawers: the settings that decide what a drawn world shows
// (plain fields, read at the moment each decision is taken), the colour function, the background
// colour, the viewing transform from world to drawer coordinates, the display object to put on the
// display list and the primitive drawing calls. The base draws nothing: a drawer is a ShapeDebug
// (vector graphics) or a BitmapDebug (pixels), whose constructor makes the drawer state `vpp_inner`;
// a bare base has none, and its accessors meet the null state.
package vodi.util {
  import lumio.display.DisplayObject;
  import lumio.display.Shape;

  import vodi.geom.AABB;
  import vodi.geom.Mat23;
  import vodi.geom.Vec2;
  import vodi.phys.Body;

  import vpp_vodi.util.VPP_BodyGraphic;
  import vpp_vodi.util.VPP_Debug;
  import vpp_vodi.util.VPP_PoolReset;

  public class Debug {
    public var vpp_inner:VPP_Debug = null;

    public var drawShapeDetail:Boolean = false;
    public var drawShapeAngleIndicators:Boolean = true;
    public var drawSensorArbiters:Boolean = false;
    public var drawFluidArbiters:Boolean = false;
    public var drawConstraints:Boolean = false;
    public var drawCollisionArbiters:Boolean = false;
    public var drawBodyDetail:Boolean = false;
    public var drawBodies:Boolean = true;
    public var cullingEnabled:Boolean = false;
    // Null, or a function from an object's id (int) to its colour 0xRRGGBB (the result taken as a
    // 32-bit integer) in place of the built-in colours.
    public var colour:* = null;

    public function Debug() {}

    public static function version():String {
      return "Vodi 2.0.15";
    }

    // A new Shape outlining the body's shapes in the body's own frame (VPP_BodyGraphic).
    public static function createGraphic(body:Body):Shape {
      return VPP_BodyGraphic.make(body);
    }

    // Empties the engine's object pools, so that what they held can be reclaimed (VPP_PoolReset).
    public static function clearObjectPools():void {
      VPP_PoolReset.emptyAll();
    }

    // The live matrix, made as the identity on first use; changing its entries changes the drawer's
    // transform at once.
    public function get transform():Mat23 {
      if (vpp_inner.xform == null) vpp_inner.setform();
      return vpp_inner.xform.outer;
    }

    // Copies the matrix's entries into the live matrix; the matrix itself is not kept. Any matrix
    // is taken, a singular one too.
    public function set transform(transform:Mat23):void {
      if (vpp_inner.xform == null) vpp_inner.setform();
      vpp_inner.xform.outer.set(transform);
    }

    public function get bgColour():int {
      return vpp_inner.bg_col;
    }

    public function set bgColour(bgColour:int):void {
      vpp_inner.setbg(bgColour);
    }

    public function get display():DisplayObject {
      return vpp_inner.display_object();
    }

    public function flush():void {}

    public function drawSpring(start:Vec2, end:Vec2, colour:int, coils:int = 3, radius:Number = 3.0):void {}

    public function drawPolygon(polygon:*, colour:int):void {}

    public function drawLine(start:Vec2, end:Vec2, colour:int):void {}

    public function drawFilledTriangle(p0:Vec2, p1:Vec2, p2:Vec2, colour:int):void {}

    public function drawFilledPolygon(polygon:*, colour:int):void {}

    public function drawFilledCircle(position:Vec2, radius:Number, colour:int):void {}

    public function drawCurve(start:Vec2, control:Vec2, end:Vec2, colour:int):void {}

    public function drawCircle(position:Vec2, radius:Number, colour:int):void {}

    public function drawAABB(aabb:AABB, colour:int):void {}

    public function draw(object:*):void {}

    public function clear():void {}
  }
}
