// A stand-in for the space a body joins: it tells the shapes it takes in and lets go of, logs each
// wake in the body's log when the body is a TestBody.
package doubles {
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.phys.VPP_BodySpace;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_CbSetManager;

  public class TestSpace implements VPP_BodySpace {
    public var fluidModified:Boolean = false;

    public function TestSpace() {}

    // The body joins with each shape it has.
    public function enter(b:VPP_Body):void {
      b.space = this;
      b.addedToSpace();
      for (var i:int = 0; i < b.shapes.length; i++) b.shapes.at(i).addedToSpace();
    }

    public function leave(b:VPP_Body):void {
      for (var i:int = 0; i < b.shapes.length; i++) b.shapes.at(i).removedFromSpace();
      b.removedFromSpace();
      b.space = null;
    }

    public function added_shape(s:VPP_Shape):void {
      wakeBody(s.body as VPP_Body);
      s.addedToSpace();
    }

    public function removed_shape(s:VPP_Shape):void {
      wakeBody(s.body as VPP_Body);
      s.removedFromSpace();
    }

    public function wakeBody(b:VPP_Body):void {
      if (b is TestBody) (b as TestBody).log.push("wake");
    }

    // Nothing to place: this space has no broad phase.
    public function staticMoved(b:VPP_Body):void {}

    public function fluidArbitersModified():void {
      fluidModified = true;
    }

    // It keeps no callback-type sets.
    public function cbSetManager():VPP_CbSetManager {
      return null;
    }
  }
}
