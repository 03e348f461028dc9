// A stand-in for the body that owns shapes, for the shape tests: a placement set by hand, a space it
// enters and leaves, and a log of what its shapes told it ("wake" only while in the space).
package doubles {
  import vpp_vodi.geom.VPP_Mat23;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.shape.VPP_ShapeBody;

  public class TestBody extends VPP_Interactor implements VPP_ShapeBody {
    public var log:Array = [];
    public var shapes:Array = [];
    public var container_i:VPP_Interactor = null;
    private var space:Boolean = false;
    private var pose:VPP_Mat23 = new VPP_Mat23();

    public function TestBody(x:Number = 0, y:Number = 0, angle:Number = 0) {
      super();
      place(x, y, angle);
    }

    // Moves and turns the body; its shapes' world values become stale.
    public function place(x:Number, y:Number, angle:Number):void {
      var s:Number = Math.sin(angle);
      var c:Number = Math.cos(angle);
      pose.setas(c, -s, s, c, x, y);
      for each (var shape:VPP_Shape in shapes) {
        if (shape.polygon != null) {
          shape.polygon.invalidate_gverts();
          shape.polygon.invalidate_gaxi();
        }
        shape.invalidate_worldCOM();
      }
    }

    public function add(shape:VPP_Shape):void {
      shapes.push(shape);
      shape.body = this;
      shape.addedToBody();
      if (space) shape.addedToSpace();
    }

    public function remove(shape:VPP_Shape):void {
      if (space) shape.removedFromSpace();
      shape.body = null;
      shapes.splice(shapes.indexOf(shape), 1);
    }

    public function enterSpace():void {
      space = true;
      __iaddedToSpace();
      for each (var shape:VPP_Shape in shapes) shape.addedToSpace();
    }

    public function leaveSpace():void {
      for each (var shape:VPP_Shape in shapes) shape.removedFromSpace();
      __iremovedFromSpace();
      space = false;
    }

    // The log so far, emptied.
    public function told():String {
      var text:String = log.join(" ");
      log = [];
      return text == "" ? "-" : text;
    }

    override public function inSpace():Boolean { return space; }
    override public function container():VPP_Interactor { return container_i; }
    override public function wake():void { if (space) log.push("wake"); }
    public function refreshArbiters():void { log.push("arbiters"); }
    public function shapeMassChanged():void { log.push("mass"); }
    public function shapeCentreChanged():void { log.push("centre"); }
    public function shapeBoundsChanged():void { log.push("bounds"); }
    public function placement():VPP_Mat23 { return pose; }
  }
}
