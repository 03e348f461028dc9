// The engine record of `TestConstraint`: `preSteps` counts the space's pre-steps of it, `breakNext`
// makes the next one report a break, `brokenCalls` counts what the space tells it of its breaks; it
// joins its two bodies, whose contacts `ignore` then suppresses.
package doubles {
  import vodi.constraint.Constraint;
  import vodi.phys.Body;

  public class TestConstraintRecord extends TieConstraint {
    public var preSteps:int = 0;
    public var breakNext:Boolean = false;
    public var brokenCalls:int = 0;
    private var body1:Body = null;
    private var body2:Body = null;

    public function TestConstraintRecord(body1:Body, body2:Body) {
      super(body1.vpp_inner, body2.vpp_inner);
      this.body1 = body1;
      this.body2 = body2;
    }

    override public function preStep(dt:Number):Boolean {
      preSteps++;
      var breaking:Boolean = breakNext;
      breakNext = false;
      return breaking;
    }

    override public function broken():void {
      brokenCalls++;
    }

    // It joins exactly its two bodies, in either order.
    override public function pair_exists(id:int, di:int):Boolean {
      var a:int = body1.vpp_inner.id;
      var b:int = body2.vpp_inner.id;
      return (id == a && di == b) || (id == b && di == a);
    }

    override public function copy(dict:Array, todo:Array):Constraint {
      var ret:TestConstraint = new TestConstraint(body1, body2);
      copyto(ret);
      return ret;
    }
  }
}
