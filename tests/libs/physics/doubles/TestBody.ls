// A dynamic engine body posed by hand for the tests until the public body exists: placed and turned,
// given public shapes or engine shapes, taken into and out of a stand-in space, brought up to date.
// It logs what its shapes told it ("mass", "centre", "bounds", "arbiters") and each wake its space
// heard ("wake", only while in the space).
package doubles {
  import vodi.shape.Shape;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_Interactor;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VPP_Flags;

  public class TestBody extends VPP_Body {
    public var log:Array = [];
    public var container_i:VPP_Interactor = null;
    public var testSpace:TestSpace = new TestSpace();

    public function TestBody(x:Number = 0, y:Number = 0, angle:Number = 0) {
      super();
      type = VPP_Flags.id_BodyType_DYNAMIC;
      place(x, y, angle);
      log = [];
    }

    // Moves and turns the body; its shapes' world values become stale.
    public function place(x:Number, y:Number, angle:Number):void {
      posx = x;
      posy = y;
      rot = angle;
      invalidate_rot();
    }

    public function add(shape:VPP_Shape):void {
      wrap_shapes.add(shape.outer);
    }

    public function attach(shape:Shape):TestBody {
      wrap_shapes.add(shape);
      return this;
    }

    public function remove(shape:VPP_Shape):void {
      wrap_shapes.remove(shape.outer);
    }

    public function enterSpace():void {
      testSpace.enter(this);
    }

    public function leaveSpace():void {
      testSpace.leave(this);
    }

    // Every derived value brought up to date.
    public function validate():TestBody {
      validate_mass();
      validate_inertia();
      validate_gravMass();
      validate_gravMassScale();
      validate_localCOM();
      validate_worldCOM();
      validate_aabb();
      return this;
    }

    // The log so far, emptied.
    public function told():String {
      var text:String = log.join(" ");
      log = [];
      return text == "" ? "-" : text;
    }

    override public function container():VPP_Interactor { return container_i; }
    override public function refreshArbiters():void { log.push("arbiters"); super.refreshArbiters(); }
    override public function shapeMassChanged():void { log.push("mass"); super.shapeMassChanged(); }
    override public function shapeCentreChanged():void { log.push("centre"); super.shapeCentreChanged(); }
    override public function shapeBoundsChanged():void { log.push("bounds"); super.shapeBoundsChanged(); }
  }
}
