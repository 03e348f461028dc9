// The smallest kind of public constraint: it ties two bodies for sleeping and waking (as
// `TieConstraint` does) and exerts nothing; its engine record (`TestConstraintRecord`) counts its
// pre-steps and breaks at the next one when told, and copies itself with the base settings.
package doubles {
  import vodi.constraint.Constraint;
  import vodi.phys.Body;

  public class TestConstraint extends Constraint {
    public var record:TestConstraintRecord = null;
    public var body1:Body = null;
    public var body2:Body = null;

    public function TestConstraint(body1:Body, body2:Body) {
      this.body1 = body1;
      this.body2 = body2;
      record = new TestConstraintRecord(body1, body2);
      vpp_inner = record;
      record.outer = this;
      super();
    }

    override public function visitBodies(lambda:Function):void {
      lambda(body1);
      lambda(body2);
    }
  }
}
