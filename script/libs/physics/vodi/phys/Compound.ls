// The public compound over a VPP_Compound: bodies, constraints and further compounds that enter and
// leave a space together. Its lists are the way in and out; `compound` and `space` are shorthands for
// the parent's and the space's lists.
package vodi.phys {
  import vodi.constraint.ConstraintList;
  import vodi.geom.Vec2;
  import vodi.space.Space;

  import vpp_vodi.callbacks.VPP_CbType;
  import vpp_vodi.phys.VPP_Compound;

  public final class Compound extends Interactor {
    public var vpp_inner:VPP_Compound = null;

    public function Compound() {
      vpp_inner = new VPP_Compound();
      vpp_inner.outer = this;
      vpp_inner.outer_i = this;
      vpp_inner_i = vpp_inner;
      vpp_inner.insert_cbtype(VPP_CbType.ANY_COMPOUND.vpp_inner);
    }

    public function get bodies():BodyList {
      return vpp_inner.wrap_bodies;
    }

    public function get constraints():ConstraintList {
      return vpp_inner.wrap_constraints;
    }

    public function get compounds():CompoundList {
      return vpp_inner.wrap_compounds;
    }

    public function get compound():Compound {
      return vpp_inner.compound == null ? null : vpp_inner.compound.outer;
    }

    public function set compound(compound:Compound):void {
      vpp_inner.immutable_midstep("Compound::compound");
      var current:Compound = this.compound;
      if (compound === current) return;
      if (current != null) current.compounds.remove(this);
      if (compound != null) compound.compounds.add(this);
    }

    public function get space():Space {
      return vpp_inner.space == null ? null : vpp_inner.space.outer;
    }

    public function set space(space:Space):void {
      vpp_inner.immutable_midstep("Compound::space");
      var current:Space = this.space;
      if (space === current) return;
      if (current != null) current.compounds.remove(this);
      if (space != null) space.compounds.add(this);
    }

    // The centre of mass of every body with shapes at any depth; NaN coordinates when there is none.
    public function COM(weak:Boolean = false):Vec2 {
      var ret:Vec2 = Vec2.get(0, 0, weak);
      var x:Number = 0;
      var y:Number = 0;
      var total:Number = 0;
      visitBodies(function(b:Body):void {
        if (b.shapes.empty()) return;
        b.vpp_inner.validate_mass();
        b.vpp_inner.validate_worldCOM();
        x += b.vpp_inner.worldCOMx * b.vpp_inner.cmass;
        y += b.vpp_inner.worldCOMy * b.vpp_inner.cmass;
        total += b.vpp_inner.cmass;
      });
      ret.setxy(x, y);
      return ret.muleq(1 / total);
    }

    // Moves every body at any depth; a weak translation is disposed once, after the last body.
    public function translate(translation:Vec2):Compound {
      var weak:Boolean = translation.vpp_inner.weak;
      translation.vpp_inner.weak = false;
      visitBodies(function(b:Body):void { b.position.addeq(translation); });
      translation.vpp_inner.weak = weak;
      if (weak) translation.dispose();
      return this;
    }

    // A copy with copies of the bodies and sub-compounds, in no space and under no parent.
    public function copy():Compound {
      return vpp_inner.copy();
    }

    public function breakApart():void {
      vpp_inner.breakApart();
    }

    public function visitBodies(lambda:Function):void {
      vpp_inner.visitBodies(lambda);
    }

    public function visitCompounds(lambda:Function):void {
      vpp_inner.visitCompounds(lambda);
    }

    public function visitConstraints(lambda:Function):void {
      vpp_inner.visitConstraints(lambda);
    }

    override public function toString():String {
      return "Compound" + vpp_inner.id;
    }
  }
}
