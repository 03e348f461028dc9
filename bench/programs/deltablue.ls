// DeltaBlue: the incremental solver of constraint hierarchies (constraints of several strengths over
// variables; the solver keeps a plan that satisfies the strongest ones). Each run builds a chain of
// equalities and a set of scale constraints and changes their inputs through edit constraints. The
// checksum adds the values the plans computed and the marks the planner used.
package {
  public const RUNS:int = 2500;
  public const SIZE:int = 100;
  public const NONE:int = 0;
  public const FORWARD:int = 1;
  public const BACKWARD:int = 2;

  public class Strength {
    public var value:int;
    public var name:String;
    public function Strength(value:int, name:String) {
      this.value = value;
      this.name = name;
    }
    public static function stronger(a:Strength, b:Strength):Boolean { return a.value < b.value; }
    public static function weaker(a:Strength, b:Strength):Boolean { return a.value > b.value; }
    public static function weakestOf(a:Strength, b:Strength):Strength { return weaker(a, b) ? a : b; }
    public function nextWeaker():Strength { return WEAKER[value]; }
  }

  public const REQUIRED:Strength = new Strength(0, "required");
  public const STRONG_PREFERRED:Strength = new Strength(1, "strongPreferred");
  public const PREFERRED:Strength = new Strength(2, "preferred");
  public const STRONG_DEFAULT:Strength = new Strength(3, "strongDefault");
  public const NORMAL:Strength = new Strength(4, "normal");
  public const WEAK_DEFAULT:Strength = new Strength(5, "weakDefault");
  public const WEAKEST:Strength = new Strength(6, "weakest");
  public const WEAKER:Vector.<Strength> = Vector.<Strength>([STRONG_PREFERRED, PREFERRED, STRONG_DEFAULT, NORMAL,
                                                             WEAK_DEFAULT, WEAKEST, WEAKEST]);

  public var planner:Planner = null;

  public class Variable {
    public var name:String;
    public var value:Number;
    public var constraints:Vector.<Constraint> = new Vector.<Constraint>();
    public var determinedBy:Constraint = null;
    public var mark:int = 0;
    public var walkStrength:Strength = WEAKEST;
    public var stay:Boolean = true;
    public function Variable(name:String, value:Number) {
      this.name = name;
      this.value = value;
    }
    public function addConstraint(c:Constraint):void { constraints.push(c); }
    public function removeConstraint(c:Constraint):void {
      var index:int = constraints.indexOf(c);
      if (index >= 0) constraints.splice(index, 1);
      if (determinedBy == c) determinedBy = null;
    }
  }

  public class Constraint {
    public var strength:Strength;
    public function Constraint(strength:Strength) { this.strength = strength; }
    public function addConstraint():void {
      addToGraph();
      planner.incrementalAdd(this);
    }
    // Satisfies the constraint by choosing a method, if it can; answers the constraint it overrode.
    public function satisfy(mark:int):Constraint {
      chooseMethod(mark);
      if (!isSatisfied()) {
        if (strength == REQUIRED) throw new Error("Could not satisfy a required constraint");
        return null;
      }
      markInputs(mark);
      var out:Variable = output();
      var overridden:Constraint = out.determinedBy;
      if (overridden != null) overridden.markUnsatisfied();
      out.determinedBy = this;
      if (!planner.addPropagate(this, mark)) throw new Error("Cycle encountered");
      out.mark = mark;
      return overridden;
    }
    public function destroyConstraint():void {
      if (isSatisfied()) planner.incrementalRemove(this);
      else removeFromGraph();
    }
    public function isInput():Boolean { return false; }
    // What each kind of constraint defines.
    public function addToGraph():void {}
    public function removeFromGraph():void {}
    public function chooseMethod(mark:int):void {}
    public function isSatisfied():Boolean { return false; }
    public function markInputs(mark:int):void {}
    public function output():Variable { return null; }
    public function recalculate():void {}
    public function markUnsatisfied():void {}
    public function inputsKnown(mark:int):Boolean { return true; }
    public function execute():void {}
  }

  public class UnaryConstraint extends Constraint {
    protected var myOutput:Variable;
    protected var satisfied:Boolean = false;
    public function UnaryConstraint(v:Variable, strength:Strength) {
      super(strength);
      myOutput = v;
      addConstraint();
    }
    override public function addToGraph():void {
      myOutput.addConstraint(this);
      satisfied = false;
    }
    override public function chooseMethod(mark:int):void {
      satisfied = myOutput.mark != mark && Strength.stronger(strength, myOutput.walkStrength);
    }
    override public function isSatisfied():Boolean { return satisfied; }
    override public function output():Variable { return myOutput; }
    override public function recalculate():void {
      myOutput.walkStrength = strength;
      myOutput.stay = !isInput();
      if (myOutput.stay) execute();
    }
    override public function markUnsatisfied():void { satisfied = false; }
    override public function removeFromGraph():void {
      if (myOutput != null) myOutput.removeConstraint(this);
      satisfied = false;
    }
  }

  public class StayConstraint extends UnaryConstraint {
    public function StayConstraint(v:Variable, strength:Strength) { super(v, strength); }
  }

  public class EditConstraint extends UnaryConstraint {
    public function EditConstraint(v:Variable, strength:Strength) { super(v, strength); }
    override public function isInput():Boolean { return true; }
  }

  public class BinaryConstraint extends Constraint {
    protected var v1:Variable;
    protected var v2:Variable;
    protected var direction:int = NONE;
    public function BinaryConstraint(v1:Variable, v2:Variable, strength:Strength) {
      super(strength);
      this.v1 = v1;
      this.v2 = v2;
    }
    // The direction in which the constraint flows: away from a marked variable, else from the
    // variable with the weaker walkabout strength.
    override public function chooseMethod(mark:int):void {
      if (v1.mark == mark) {
        direction = v2.mark != mark && Strength.stronger(strength, v2.walkStrength) ? FORWARD : NONE;
      } else if (v2.mark == mark) {
        direction = v1.mark != mark && Strength.stronger(strength, v1.walkStrength) ? BACKWARD : NONE;
      } else if (Strength.weaker(v1.walkStrength, v2.walkStrength)) {
        direction = Strength.stronger(strength, v1.walkStrength) ? BACKWARD : NONE;
      } else {
        direction = Strength.stronger(strength, v2.walkStrength) ? FORWARD : BACKWARD;
      }
    }
    override public function addToGraph():void {
      v1.addConstraint(this);
      v2.addConstraint(this);
      direction = NONE;
    }
    override public function isSatisfied():Boolean { return direction != NONE; }
    override public function markInputs(mark:int):void { input().mark = mark; }
    public function input():Variable { return direction == FORWARD ? v1 : v2; }
    override public function output():Variable { return direction == FORWARD ? v2 : v1; }
    override public function recalculate():void {
      var ihn:Variable = input();
      var out:Variable = output();
      out.walkStrength = Strength.weakestOf(strength, ihn.walkStrength);
      out.stay = ihn.stay;
      if (out.stay) execute();
    }
    override public function markUnsatisfied():void { direction = NONE; }
    override public function inputsKnown(mark:int):Boolean {
      var i:Variable = input();
      return i.mark == mark || i.stay || i.determinedBy == null;
    }
    override public function removeFromGraph():void {
      if (v1 != null) v1.removeConstraint(this);
      if (v2 != null) v2.removeConstraint(this);
      direction = NONE;
    }
  }

  // v2 = v1 * scale + offset, in either direction.
  public class ScaleConstraint extends BinaryConstraint {
    private var scale:Variable;
    private var offset:Variable;
    public function ScaleConstraint(source:Variable, scale:Variable, offset:Variable, destination:Variable,
                                    strength:Strength) {
      super(source, destination, strength);
      this.scale = scale;
      this.offset = offset;
      addConstraint();
    }
    override public function addToGraph():void {
      super.addToGraph();
      scale.addConstraint(this);
      offset.addConstraint(this);
    }
    override public function removeFromGraph():void {
      super.removeFromGraph();
      if (scale != null) scale.removeConstraint(this);
      if (offset != null) offset.removeConstraint(this);
    }
    override public function markInputs(mark:int):void {
      super.markInputs(mark);
      scale.mark = offset.mark = mark;
    }
    override public function execute():void {
      if (direction == FORWARD) v2.value = v1.value * scale.value + offset.value;
      else v1.value = (v2.value - offset.value) / scale.value;
    }
    override public function recalculate():void {
      var ihn:Variable = input();
      var out:Variable = output();
      out.walkStrength = Strength.weakestOf(strength, ihn.walkStrength);
      out.stay = ihn.stay && scale.stay && offset.stay;
      if (out.stay) execute();
    }
  }

  public class EqualityConstraint extends BinaryConstraint {
    public function EqualityConstraint(v1:Variable, v2:Variable, strength:Strength) {
      super(v1, v2, strength);
      addConstraint();
    }
    override public function execute():void {
      if (direction == FORWARD) v2.value = v1.value;
      else v1.value = v2.value;
    }
  }

  public class Plan {
    private var constraints:Vector.<Constraint> = new Vector.<Constraint>();
    public function addConstraint(c:Constraint):void { constraints.push(c); }
    public function execute():void {
      for (var i:int = 0; i < constraints.length; i++) constraints[i].execute();
    }
  }

  public class Planner {
    public var currentMark:int = 0;
    public function incrementalAdd(c:Constraint):void {
      var mark:int = newMark();
      var overridden:Constraint = c.satisfy(mark);
      while (overridden != null) overridden = overridden.satisfy(mark);
    }
    public function incrementalRemove(c:Constraint):void {
      var out:Variable = c.output();
      c.markUnsatisfied();
      c.removeFromGraph();
      var unsatisfied:Vector.<Constraint> = removePropagateFrom(out);
      var strength:Strength = REQUIRED;
      do {
        for (var i:int = 0; i < unsatisfied.length; i++) {
          var u:Constraint = unsatisfied[i];
          if (u.strength == strength) incrementalAdd(u);
        }
        strength = strength.nextWeaker();
      } while (strength != WEAKEST);
    }
    public function newMark():int { return ++currentMark; }
    public function makePlan(sources:Vector.<Constraint>):Plan {
      var mark:int = newMark();
      var plan:Plan = new Plan();
      var todo:Vector.<Constraint> = sources;
      while (todo.length > 0) {
        var c:Constraint = todo.shift();
        if (c.output().mark != mark && c.inputsKnown(mark)) {
          plan.addConstraint(c);
          c.output().mark = mark;
          addConstraintsConsumingTo(c.output(), todo);
        }
      }
      return plan;
    }
    public function extractPlanFromConstraints(constraints:Vector.<Constraint>):Plan {
      var sources:Vector.<Constraint> = new Vector.<Constraint>();
      for (var i:int = 0; i < constraints.length; i++) {
        var c:Constraint = constraints[i];
        if (c.isInput() && c.isSatisfied()) sources.push(c);
      }
      return makePlan(sources);
    }
    public function addPropagate(c:Constraint, mark:int):Boolean {
      var todo:Vector.<Constraint> = new Vector.<Constraint>();
      todo.push(c);
      while (todo.length > 0) {
        var d:Constraint = todo.shift();
        if (d.output().mark == mark) {
          incrementalRemove(c);
          return false;
        }
        d.recalculate();
        addConstraintsConsumingTo(d.output(), todo);
      }
      return true;
    }
    public function removePropagateFrom(out:Variable):Vector.<Constraint> {
      out.determinedBy = null;
      out.walkStrength = WEAKEST;
      out.stay = true;
      var unsatisfied:Vector.<Constraint> = new Vector.<Constraint>();
      var todo:Vector.<Variable> = new Vector.<Variable>();
      todo.push(out);
      while (todo.length > 0) {
        var v:Variable = todo.shift();
        for (var i:int = 0; i < v.constraints.length; i++) {
          var c:Constraint = v.constraints[i];
          if (!c.isSatisfied()) unsatisfied.push(c);
        }
        var determining:Constraint = v.determinedBy;
        for (var k:int = 0; k < v.constraints.length; k++) {
          var next:Constraint = v.constraints[k];
          if (next != determining && next.isSatisfied()) {
            next.recalculate();
            todo.push(next.output());
          }
        }
      }
      return unsatisfied;
    }
    public function addConstraintsConsumingTo(v:Variable, coll:Vector.<Constraint>):void {
      var determining:Constraint = v.determinedBy;
      for (var i:int = 0; i < v.constraints.length; i++) {
        var c:Constraint = v.constraints[i];
        if (c != determining && c.isSatisfied()) coll.push(c);
      }
    }
  }

  // A chain of n + 1 variables held equal, its last one staying; the first one is edited.
  public function chainTest(n:int):Number {
    planner = new Planner();
    var prev:Variable = null;
    var first:Variable = null;
    var last:Variable = null;
    for (var i:int = 0; i <= n; i++) {
      var v:Variable = new Variable("v" + i, 0);
      if (prev != null) new EqualityConstraint(prev, v, REQUIRED);
      if (i == 0) first = v;
      if (i == n) last = v;
      prev = v;
    }
    new StayConstraint(last, STRONG_DEFAULT);
    var edits:Vector.<Constraint> = new Vector.<Constraint>();
    edits.push(new EditConstraint(first, PREFERRED));
    var plan:Plan = planner.extractPlanFromConstraints(edits);
    var total:Number = 0;
    for (var k:int = 0; k < 100; k++) {
      first.value = k;
      plan.execute();
      if (last.value != k) throw new Error("Chain test failed");
      total += last.value;
    }
    return total + planner.currentMark;
  }

  public function change(v:Variable, newValue:Number):void {
    var edit:EditConstraint = new EditConstraint(v, PREFERRED);
    var edits:Vector.<Constraint> = new Vector.<Constraint>();
    edits.push(edit);
    var plan:Plan = planner.extractPlanFromConstraints(edits);
    for (var i:int = 0; i < 10; i++) {
      v.value = newValue;
      plan.execute();
    }
    edit.destroyConstraint();
  }

  // n pairs of variables joined by scale constraints over one scale and one offset; each side and
  // then the scale and the offset are changed.
  public function projectionTest(n:int):Number {
    planner = new Planner();
    var scale:Variable = new Variable("scale", 10);
    var offset:Variable = new Variable("offset", 1000);
    var src:Variable = null;
    var dst:Variable = null;
    var dests:Vector.<Variable> = new Vector.<Variable>();
    for (var i:int = 0; i < n; i++) {
      src = new Variable("src" + i, i);
      dst = new Variable("dst" + i, i);
      dests.push(dst);
      new StayConstraint(src, NORMAL);
      new ScaleConstraint(src, scale, offset, dst, REQUIRED);
    }
    change(src, 17);
    if (dst.value != 1170) throw new Error("Projection test 1 failed");
    change(dst, 1050);
    if (src.value != 5) throw new Error("Projection test 2 failed");
    change(scale, 5);
    for (var k:int = 0; k < n - 1; k++) {
      if (dests[k].value != k * 5 + 1000) throw new Error("Projection test 3 failed");
    }
    change(offset, 2000);
    var total:Number = 0;
    for (var m:int = 0; m < n - 1; m++) {
      if (dests[m].value != m * 5 + 2000) throw new Error("Projection test 4 failed");
      total += dests[m].value;
    }
    return total + planner.currentMark;
  }

  public function benchmark():String {
    var checksum:Number = 0;
    for (var run:int = 0; run < RUNS; run++) checksum += chainTest(SIZE) + projectionTest(SIZE);
    return String(checksum);
  }
}
