// A collision between two shapes: its contacts, its normal from `shape1` towards `shape2`, radius,
// reference edges and mixed coefficients (a value set here overrides the materials until the space
// releases the arbiter).
package vodi.dynamics {
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;
  import vodi.shape.Edge;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.util.VPP_ContactList;

  public final class CollisionArbiter extends Arbiter {
    public function CollisionArbiter() {
      super();
    }

    private function get col():VPP_ColArbiter {
      return vpp_inner.colarb;
    }

    // The contacts touching in the latest step, a read-only view over the arbiter's contact chain
    // made once.
    public function get contacts():ContactList {
      if (col.wrap_contacts == null) col.wrap_contacts = VPP_ContactList.get(col.contacts, true);
      return col.wrap_contacts;
    }

    // The reference edge of `shape1` (of `shape2`): the collision's first edge when it belongs to
    // that polygon, else its second edge; none when the collision chose no first edge.
    public function get referenceEdge1():Edge {
      return referenceEdgeOf(shape1);
    }

    public function get referenceEdge2():Edge {
      return referenceEdgeOf(shape2);
    }

    private function referenceEdgeOf(side:Shape):Edge {
      var e:VPP_Edge = col.__ref_edge1;
      if (e == null) return null;
      if (side.isPolygon() && side.vpp_inner.polygon === e.polygon) return e.wrapper();
      return col.__ref_edge2 == null ? null : col.__ref_edge2.wrapper();
    }

    // With exactly one reference edge, whether the contact lies at its first (second) vertex.
    public function firstVertex():Boolean {
      return oneEdge() && col.__ref_vertex == -1;
    }

    public function secondVertex():Boolean {
      return oneEdge() && col.__ref_vertex == 1;
    }

    private function oneEdge():Boolean {
      return (col.__ref_edge1 == null) != (col.__ref_edge2 == null);
    }

    // The internal normal points from the internal first shape to the second: in pair order it is
    // negated when the sides stand reversed. The view is brought up to date on every read.
    public function get normal():Vec2 {
      if (col.wrap_normal == null) {
        var view:Vec2 = Vec2.get(0, 0);
        view.vpp_inner._inuse = true;
        view.vpp_inner._immutable = true;
        view.vpp_inner._validate = normal_validate;
        col.wrap_normal = view;
      }
      return col.wrap_normal;
    }

    private function normal_validate():void {
      if (vpp_inner.cleared) throw new Error("Error: Arbiter not currently in use");
      var sign:Number = reversed() ? -1 : 1;
      col.wrap_normal.vpp_inner.x = sign * col.nx;
      col.wrap_normal.vpp_inner.y = sign * col.ny;
    }

    // The sum of one query over the solver's contacts, the fresh ones only when asked.
    private function summed(query:int, body:Body, freshOnly:Boolean):Vec3 {
      var x:Number = 0;
      var y:Number = 0;
      var z:Number = 0;
      for (var k:int = 0; k < 2; k++) {
        var c:VPP_Contact = k == 0 ? col.oc1 : col.oc2;
        if (k == 1 && !col.hc2) break;
        if (c == null || (freshOnly && !c.fresh)) continue;
        var pub:Contact = c.wrapper();
        var v:Vec3 = query == 0 ? pub.normalImpulse(body) : query == 1 ? pub.tangentImpulse(body) : pub.totalImpulse(body);
        x += v.x;
        y += v.y;
        z += v.z;
        v.dispose();
      }
      return Vec3.get(x, y, z);
    }

    public function normalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return summed(0, body, freshOnly);
    }

    public function tangentImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return summed(1, body, freshOnly);
    }

    override public function totalImpulse(body:Body = null, freshOnly:Boolean = false):Vec3 {
      return summed(2, body, freshOnly);
    }

    // The first solver contact's.
    public function rollingImpulse(body:Body = null, freshOnly:Boolean = false):Number {
      if (col.oc1 == null || (freshOnly && !col.oc1.fresh)) return 0;
      return col.oc1.wrapper().rollingImpulse(body);
    }

    public function get radius():Number {
      return col.radius;
    }

    public function get elasticity():Number {
      col.validateCoefficients();
      return col.restitution;
    }

    public function set elasticity(value:Number):void {
      col.userdef_restitution = true;
      col.restitution = value;
      col.validateCoefficients();
    }

    public function get dynamicFriction():Number {
      col.validateCoefficients();
      return col.dyn_fric;
    }

    public function set dynamicFriction(value:Number):void {
      col.userdef_dyn_fric = true;
      col.dyn_fric = value;
      col.validateCoefficients();
    }

    public function get staticFriction():Number {
      col.validateCoefficients();
      return col.stat_fric;
    }

    public function set staticFriction(value:Number):void {
      col.userdef_stat_fric = true;
      col.stat_fric = value;
      col.validateCoefficients();
    }

    public function get rollingFriction():Number {
      col.validateCoefficients();
      return col.rfric;
    }

    public function set rollingFriction(value:Number):void {
      col.userdef_rfric = true;
      col.rfric = value;
      col.validateCoefficients();
    }
  }
}
