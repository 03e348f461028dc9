// Interaction filters' edge cases and interaction groups: the nearest group of a shape through its
// body and the body's container, the first common group deciding, members listed only in a space,
// nesting waking the members' bodies, and nesting into itself refused.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import testsupport.attempt;

  import vodi.dynamics.InteractionFilter;
  import vodi.dynamics.InteractionGroup;
  import vodi.shape.Circle;
  import vpp_vodi.dynamics.VPP_InteractionGroup;
  import vpp_vodi.phys.VPP_Interactor;

  public class groups extends Sprite {
    private static function decide(a:InteractionFilter, b:InteractionFilter):String {
      return [a.shouldCollide(b), b.shouldCollide(a), a.shouldSense(b), a.shouldFlow(b)].join(" ");
    }

    private static function ignored(a:Circle, b:Circle):Boolean {
      return VPP_InteractionGroup.pair_ignored(a.vpp_inner, b.vpp_inner);
    }

    public function groups() {
      trace("(1, 2) (2, 1):", decide(new InteractionFilter(1, 2), new InteractionFilter(2, 1)));
      trace("(1, 1) (2, 2):", decide(new InteractionFilter(1, 1), new InteractionFilter(2, 2)));
      trace("(1, 2) (2, 2):", decide(new InteractionFilter(1, 2), new InteractionFilter(2, 2)));
      trace("group 0 against the default:", decide(new InteractionFilter(0), new InteractionFilter()));
      trace("sensor and fluid words apart:", decide(new InteractionFilter(1, -1, 4, 4, 8, 0), new InteractionFilter(1, -1, 4, 4, 8, 8)));

      // A filter change tells the shapes in a space that use it.
      var filter:InteractionFilter = new InteractionFilter();
      var user:Circle = new Circle(1, null, null, filter);
      var userBody:TestBody = new TestBody();
      userBody.add(user.vpp_inner);
      userBody.enterSpace();
      userBody.told();
      filter.collisionMask = 6;
      filter.collisionMask = 6;
      var copied:InteractionFilter = filter.copy();
      trace("mask changed twice: told", userBody.told(), "copy", copied.collisionGroup, copied.collisionMask,
            copied.sensorMask, "its shapes", copied.shapes.length, "the filter's shapes", filter.shapes.length);

      // Nearest groups: a shape's own, else its body's, else the body's container's.
      var top:InteractionGroup = new InteractionGroup(true);
      var g1:InteractionGroup = new InteractionGroup();
      var g2:InteractionGroup = new InteractionGroup();
      var s1:Circle = new Circle(1);
      var s2:Circle = new Circle(1);
      var b1:TestBody = new TestBody();
      var b2:TestBody = new TestBody();
      b1.add(s1.vpp_inner);
      b2.add(s2.vpp_inner);
      trace("no groups ignored", ignored(s1, s2));
      b1.setGroup(top.vpp_inner);
      b2.setGroup(top.vpp_inner);
      trace("both bodies in an ignoring group", ignored(s1, s2), ignored(s2, s1));
      top.ignore = false;
      trace("the group not ignoring", ignored(s1, s2));
      top.ignore = true;
      s1.group = g1;
      trace("shape 1 in its own group G1 outside the top", ignored(s1, s2), "G1's depth", g1.vpp_inner.depth);
      g1.group = top;
      trace("G1 nested in the top", ignored(s1, s2), "depth", g1.vpp_inner.depth);
      s2.group = g2;
      g2.group = g1;
      trace("G2 nested in G1 (not ignoring): first common group G1", ignored(s1, s2));
      g1.ignore = true;
      trace("G1 ignoring", ignored(s1, s2));
      g1.ignore = false;
      g2.group = top;
      trace("G1 and G2 side by side in the ignoring top", ignored(s1, s2));
      var compound:VPP_Interactor = new VPP_Interactor();
      var s3:Circle = new Circle(1);
      var b3:TestBody = new TestBody();
      b3.add(s3.vpp_inner);
      b3.container_i = compound;
      trace("through a container without group", ignored(s1, s3));
      compound.setGroup(top.vpp_inner);
      trace("the container in the top", ignored(s1, s3), ignored(s3, s3));

      // Members are listed while in a space; nesting and ignoring wake the members' bodies.
      b1.enterSpace();
      b2.enterSpace();
      b1.told();
      b2.told();
      trace("top's members", top.interactors.length, "G1's", g1.interactors.length, "nested groups", top.groups.length);
      g2.group = g1;
      trace("G2 moved into G1: told", b1.told(), "|", b2.told());
      g1.vpp_inner.invalidate(false);
      trace("invalidate(false) of a group not ignoring: told", b1.told(), "|", b2.told());
      top.ignore = false;
      trace("top stops ignoring: told", b1.told(), "|", b2.told());
      s1.group = null;
      trace("shape 1 leaves G1: told", b1.told(), "G1's members", g1.interactors.length);
      b2.leaveSpace();
      trace("body 2 left the space: top's members", top.interactors.length, "G2's", g2.interactors.length);

      // Nesting a group in itself or below itself is refused and changes nothing.
      attempt("top into itself:", function():* { top.group = top; return top.group; });
      attempt("top into G2, nested in it:", function():* { top.group = g2; return top.group; });
      trace("G2 still in", g2.group == g1, "top still free", top.group);
    }
  }
}
