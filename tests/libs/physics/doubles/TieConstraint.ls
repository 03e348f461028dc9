// A constraint that only joins two bodies, as every constraint kind does for sleeping and waking:
// it lists itself with both bodies while it is in a space, wakes them when it wakes alone and puts
// the awake dynamic ones into its island. It exerts nothing.
package doubles {
  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.space.VPP_Component;
  import vpp_vodi.util.VPP_Flags;

  public class TieConstraint extends VPP_Constraint {
    public var b1:VPP_Body = null;
    public var b2:VPP_Body = null;

    public function TieConstraint(b1:VPP_Body, b2:VPP_Body) {
      super();
      this.b1 = b1;
      this.b2 = b2;
    }

    override public function activeBodies():void {
      b1.constraints.add(this);
      b2.constraints.add(this);
    }

    override public function inactiveBodies():void {
      b1.constraints.remove(this);
      b2.constraints.remove(this);
    }

    // Woken alone, it wakes both bodies.
    override public function wake_connected():void {
      if (b1.space != null) b1.space.wakeBody(b1);
      if (b2.space != null) b2.space.wakeBody(b2);
    }

    override public function forest():void {
      join(b1);
      join(b2);
    }

    private function join(b:VPP_Body):void {
      if (b.type == VPP_Flags.id_BodyType_DYNAMIC && b.space != null && !b.component.sleeping) {
        VPP_Component.union(component, b.component);
      }
    }
  }
}
