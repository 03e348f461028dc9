// One contact point of a collision arbiter: where it is (`position`), how deep, its friction, whether this step
// made it, and the impulses the solver applied through it. An impulse is (x, y) linear in world space
// and z angular; asked for the arbiter's first internal body it is the impulse on that body, for any
// other body the impulse on the second, and for no body the second's linear impulse alone.
package vodi.dynamics {
  import vodi.geom.Vec2;
  import vodi.geom.Vec3;
  import vodi.phys.Body;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.dynamics.VPP_IContact;

  public final class Contact {
    public var vpp_inner:VPP_Contact = null;

    public function Contact() {
      vpp_inner = null;
    }

    public function get arbiter():CollisionArbiter {
      var arb:VPP_ColArbiter = vpp_inner.arbiter;
      return arb == null ? null : arb.wrapper() as CollisionArbiter;
    }

    public function get fresh():Boolean {
      return vpp_inner.fresh;
    }

    public function get friction():Number {
      return vpp_inner.inner.friction;
    }

    // The world point, a read-only view made once and brought up to date on every read.
    public function get position():Vec2 {
      if (vpp_inner.wrap_position == null) {
        var view:Vec2 = Vec2.get(0, 0);
        view.vpp_inner._inuse = true;
        view.vpp_inner._immutable = true;
        view.vpp_inner._validate = position_validate;
        vpp_inner.wrap_position = view;
      }
      return vpp_inner.wrap_position;
    }

    private function position_validate():void {
      vpp_inner.wrap_position.vpp_inner.x = vpp_inner.px;
      vpp_inner.wrap_position.vpp_inner.y = vpp_inner.py;
    }

    public function get penetration():Number {
      return -vpp_inner.dist;
    }

    // Which form of an impulse `body` asks for: 0 none, 1 the first internal body, 2 any other.
    private function side(body:Body):int {
      if (body == null) return 0;
      return body === vpp_inner.arbiter.b1.outer ? 1 : 2;
    }

    public function normalImpulse(body:Body = null):Vec3 {
      var arb:VPP_ColArbiter = vpp_inner.arbiter;
      var c:VPP_IContact = vpp_inner.inner;
      var j:Number = c.jnAcc;
      var s:int = side(body);
      if (s == 0) return Vec3.get(j * arb.nx, j * arb.ny, 0);
      if (s == 1) return Vec3.get(-j * arb.nx, -j * arb.ny, -(j * (arb.ny * c.r1x - arb.nx * c.r1y)));
      return Vec3.get(j * arb.nx, j * arb.ny, j * (arb.ny * c.r2x - arb.nx * c.r2y));
    }

    public function tangentImpulse(body:Body = null):Vec3 {
      var arb:VPP_ColArbiter = vpp_inner.arbiter;
      var c:VPP_IContact = vpp_inner.inner;
      var t:Number = c.jtAcc;
      var s:int = side(body);
      if (s == 0) return Vec3.get(-(t * arb.ny), t * arb.nx, 0);
      if (s == 1) return Vec3.get(t * arb.ny, -(t * arb.nx), -(t * (arb.nx * c.r1x + arb.ny * c.r1y)));
      return Vec3.get(-(t * arb.ny), t * arb.nx, t * (arb.nx * c.r2x + arb.ny * c.r2y));
    }

    public function rollingImpulse(body:Body = null):Number {
      var jr:Number = vpp_inner.arbiter.jrAcc;
      return side(body) == 1 ? -jr : jr;
    }

    public function totalImpulse(body:Body = null):Vec3 {
      var arb:VPP_ColArbiter = vpp_inner.arbiter;
      var c:VPP_IContact = vpp_inner.inner;
      var j:Number = c.jnAcc;
      var t:Number = c.jtAcc;
      var jr:Number = arb.jrAcc;
      var jx:Number = j * arb.nx - t * arb.ny;
      var jy:Number = t * arb.nx + j * arb.ny;
      var s:int = side(body);
      if (s == 0) return Vec3.get(jx, jy, jr);
      if (s == 1) return Vec3.get(-jx, -jy, -(jy * c.r1x - jx * c.r1y) - jr);
      return Vec3.get(jx, jy, jr + (jy * c.r2x - jx * c.r2y));
    }

    public function toString():String {
      var arb:VPP_ColArbiter = vpp_inner.arbiter;
      return arb == null || arb.cleared ? "{object-pooled}" : "{Contact}";
    }
  }
}
