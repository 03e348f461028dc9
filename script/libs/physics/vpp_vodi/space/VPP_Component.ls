// A sleeping member's node in its space: the sleep state and wake time of a body or a constraint,
// and its place in the disjoint-set forest from which the space builds islands (a root is its own
// parent; `island` is set on the members of a built island). Released components wait in a free list
// chained through `next`.
package vpp_vodi.space {
  import vpp_vodi.constraint.VPP_Constraint;
  import vpp_vodi.phys.VPP_Body;

  public final class VPP_Component {
    public static var vpp_pool:VPP_Component = null;

    // Woken outside a step: the next step raises the pending wake callbacks.
    public var woken:Boolean = false;
    // The space stamp from which the sleep delay counts.
    public var waket:int = 0;
    public var sleeping:Boolean = false;
    public var rank:int = 0;
    public var isBody:Boolean = false;
    public var parent:VPP_Component = null;
    public var next:VPP_Component = null;
    public var island:VPP_Island = null;
    public var constraint:VPP_Constraint = null;
    public var body:VPP_Body = null;

    public function VPP_Component() {
      parent = this;
    }

    // The head of the free list, unlinked, or a new component when the list is empty.
    public static function take():VPP_Component {
      var ret:VPP_Component = vpp_pool;
      if (ret == null) return new VPP_Component();
      vpp_pool = ret.next;
      ret.next = null;
      return ret;
    }

    // Back on the free list without its owner; the other fields are set by whoever takes it next.
    public function release():void {
      body = null;
      constraint = null;
      next = vpp_pool;
      vpp_pool = this;
    }

    // Awake and alone again: its own root, in no island.
    public function reset():void {
      sleeping = false;
      island = null;
      parent = this;
      rank = 0;
    }

    // The root of the component's tree, every component on the way up pointed at it. The walk to the
    // root only reads; the walk after it sets the links that do not point at the root already, each
    // to the root, so that no link is cut on the way (a cut link would move the collector's counts of
    // the components in between twice) and no stack is needed.
    public function find():VPP_Component {
      if (parent === this) return this;
      var root:VPP_Component = parent;
      if (root.parent === root) return root;
      do root = root.parent; while (root.parent !== root);
      var at:VPP_Component = this;
      while (at.parent !== root) {
        var up:VPP_Component = at.parent;
        at.parent = root;
        at = up;
      }
      return root;
    }

    // Joins the trees of `a` and `b` by rank; on equal ranks the root of `a` stays root.
    public static function union(a:VPP_Component, b:VPP_Component):void {
      var ra:VPP_Component = a.find();
      var rb:VPP_Component = b.find();
      if (ra === rb) return;
      if (ra.rank < rb.rank) {
        ra.parent = rb;
      } else {
        rb.parent = ra;
        if (ra.rank == rb.rank) ra.rank++;
      }
    }
  }
}
