// Contact generation for the three pair kinds, on shapes posed on bodies: circles apart, touching
// exactly, overlapping and concentric; a circle on a polygon's face and on its vertex; polygons
// sharing an edge, resting face to face (the reference face on the first of equal axes, the incident
// edge clipped to it) and with one clipped point still outside; the arbiter's shapes swapped; the
// contacts kept, impulses and all, when the same features meet again; and a contact record that
// expired and went on to another arbiter left to it when its first arbiter's shapes meet again.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.Config;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.shape.VPP_Shape;

  public class contacts extends Sprite {
    // A shape on its own body at (x, y), its world data current.
    private static function posed(shape:Shape, x:Number, y:Number, angle:Number = 0):VPP_Shape {
      new TestBody(x, y, angle).attach(shape);
      VPP_Geom.validateShape(shape.vpp_inner);
      return shape.vpp_inner;
    }

    private static function collide(label:String, s1:VPP_Shape, s2:VPP_Shape, rev:Boolean = false,
                                    arb:VPP_ColArbiter = null):VPP_ColArbiter {
      if (arb == null) arb = new VPP_ColArbiter();
      arb.stamp++;
      var touch:Boolean = VPP_Collide.contactCollide(s1, s2, arb, rev);
      var text:String = label + ": " + touch;
      if (touch) {
        text += " normal (" + arb.nx + ", " + arb.ny + ") ptype " + arb.ptype + " rev " + arb.rev + " radius " +
                arb.radius + " vertex " + arb.__ref_vertex;
        for (var c:VPP_Contact = arb.contacts.next; c != null; c = c.next) {
          text += "\n  hash " + c.hash + " at (" + c.px + ", " + c.py + ") dist " + c.dist + " posOnly " + c.posOnly +
                  " fresh " + c.fresh + " local (" + c.inner.lr1x + ", " + c.inner.lr1y + ") (" + c.inner.lr2x + ", " +
                  c.inner.lr2y + ")";
        }
      }
      trace(text);
      return arb;
    }

    public function contacts() {
      var o:VPP_Shape = posed(new Circle(1), 0, 0);
      collide("circles 1.5 apart", o, posed(new Circle(1), 1.5, 0));
      collide("circles touching", o, posed(new Circle(1), 2, 0));
      collide("circles just apart", o, posed(new Circle(1), 2.000001, 0));
      var same:VPP_Shape = posed(new Circle(2), 0, 0);
      collide("concentric", o, same);
      collide("concentric, swapped", o, same, true);
      var right:VPP_Shape = posed(new Circle(1, new Vec2(0.5, 0)), 1, 0);
      collide("swapped, centres offset", o, right, true);

      var square:VPP_Shape = posed(new Polygon(Polygon.box(1, 1)), 0.5, 0.5);
      collide("circle on the top face", posed(new Circle(0.5), 0.5, 1.25), square);
      collide("circle on a vertex", posed(new Circle(0.5), 1, 1), square);
      collide("circle near the vertex", posed(new Circle(0.5), 1.3, 1.3), square);
      collide("circle off the vertex", posed(new Circle(0.5), 1.4, 1.4), square);

      var a:VPP_Shape = posed(new Polygon(Polygon.box(1, 1)), 0.5, 0.5);
      var b:VPP_Shape = posed(new Polygon(Polygon.box(1, 1)), 1, -0.25);
      var arb:VPP_ColArbiter = collide("squares overlapping by a quarter", a, b);
      trace("  edges of", arb.__ref_edge1.polygon === a.polygon, arb.__ref_edge2.polygon === b.polygon, "normals (" +
            arb.__ref_edge1.gnormx + ", " + arb.__ref_edge1.gnormy + ") (" + arb.__ref_edge2.gnormx + ", " +
            arb.__ref_edge2.gnormy + ")");
      arb.contacts.next.inner.jnAcc = 3;
      arb.contacts.next.inner.jtAcc = -1;
      var kept:VPP_Contact = arb.contacts.next;
      collide("again", a, b, false, arb);
      trace("  same objects", arb.contacts.next === kept, "impulses", kept.inner.jnAcc, kept.inner.jtAcc, "count",
            arb.contacts.length, arb.innards.length);
      collide("sharing an edge", a, posed(new Polygon(Polygon.box(1, 1)), 0.5, -0.5));
      collide("tilted, one corner in", a, posed(new Polygon(Polygon.box(1, 1)), 0.5, -0.45, 0.2));
      collide("squares swapped", a, b, true);

      var first:VPP_ColArbiter = collide("circles meeting", o, posed(new Circle(1), 1.5, 0));
      var record:VPP_Contact = first.contacts.next;
      record.inner.jnAcc = 3;
      first.stamp += Config.arbiterExpirationDelay + 1;
      first.refreshContacts();
      var second:VPP_ColArbiter = collide("another pair", o, posed(new Circle(1), 0, 1.5));
      record.inner.jnAcc = 5;
      collide("the first pair again", o, posed(new Circle(1), 1.5, 0), false, first);
      trace("  record handed on", second.contacts.next === record, "kept by the other", record.arbiter === second,
            first.contacts.next !== record, "impulses", first.contacts.next.inner.jnAcc, record.inner.jnAcc, "counts",
            first.contacts.length, second.contacts.length);
    }
  }
}
