// Prints POSES_PER_KIND seeded poses of each pair kind (two circles, a circle and a polygon, two
// polygons, from SeededShapes; bodies turned at random and placed about as often touching as apart)
// with the contact generation's verdict, normal and deepest separation, and the overlap test's
// verdict, one pair a line, for check_contacts to recompute with Box2D and in closed form.
package {
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.geom.VPP_Collide;

  public class contacts_oracle {
    public function contacts_oracle() {
      var kinds:Array = [[true, true], [true, false], [false, false]];
      for each (var kind:Array in kinds) {
        for (var i:int = 0; i < POSES_PER_KIND; i++) {
          var texts:Array = [];
          var a:Shape = SeededShapes.shape(kind[0], texts);
          var b:Shape = SeededShapes.shape(kind[1], texts);
          var reach:Number = 2.4 * (a.vpp_inner.circle != null ? a.vpp_inner.circle.radius + 0.7 : 2) +
                             (b.vpp_inner.circle != null ? b.vpp_inner.circle.radius + 0.7 : 2);
          var x1:Number = SeededShapes.between(-3, 3);
          var y1:Number = SeededShapes.between(-3, 3);
          var a1:Number = SeededShapes.between(-Math.PI, Math.PI);
          var d:Number = SeededShapes.between(0, 0.5 * reach);
          var t:Number = SeededShapes.between(-Math.PI, Math.PI);
          var x2:Number = x1 + d * Math.cos(t);
          var y2:Number = y1 + d * Math.sin(t);
          var a2:Number = SeededShapes.between(-Math.PI, Math.PI);
          SeededShapes.body(a, x1, y1, a1);
          SeededShapes.body(b, x2, y2, a2);
          var arb:VPP_ColArbiter = new VPP_ColArbiter();
          arb.s1 = a.vpp_inner;
          arb.s2 = b.vpp_inner;
          var touch:Boolean = VPP_Collide.contactCollide(a.vpp_inner, b.vpp_inner, arb, false);
          var deepest:Number = 0;
          if (touch) {
            deepest = 1e100;
            for (var c:VPP_Contact = arb.contacts.next; c != null; c = c.next) if (c.dist < deepest) deepest = c.dist;
          }
          trace(texts[0], "|", texts[1], "|", x1, y1, a1, "|", x2, y2, a2, "|", int(touch), arb.nx, arb.ny, deepest,
                arb.contacts.length, int(VPP_Collide.testCollide(a.vpp_inner, b.vpp_inner)));
        }
      }
    }
  }
}
new contacts_oracle();
