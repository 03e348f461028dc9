// A polygon's edge records keep copies of their world ends' coordinates for the collision code, and
// the polygon a flat copy of its world vertices and edge data with its edge records by position.
// After each change that moves its world data (its body placed and turned, a vertex pushed and one
// removed through the public list, vertices given clockwise and stored reversed, the shape turned
// and moved within its body, a sweep placing its body part way through the step) every edge's copies
// equal its world vertices, and the flat copy, unless marked stale, equals the edges' world data;
// after each validation a ray cast, a contact with a circle and the distance to it equal those of a
// polygon made afresh from the same local vertices at the same place, to the last bit.
package {
  import doubles.TestBody;

  import lumio.display.Sprite;

  import vodi.geom.Ray;
  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;

  import vpp_vodi.dynamics.VPP_ColArbiter;
  import vpp_vodi.dynamics.VPP_Contact;
  import vpp_vodi.geom.VPP_Collide;
  import vpp_vodi.geom.VPP_Geom;
  import vpp_vodi.geom.VPP_Ray;
  import vpp_vodi.geom.VPP_SweepDistance;
  import vpp_vodi.geom.VPP_SweepMotion;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Edge;
  import vpp_vodi.shape.VPP_Polygon;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.util.VNPNode_VPP_Edge;

  public class edge_ends extends Sprite {
    // Whether every edge's copies are its world vertices' coordinates, and the flat copy (when not
    // marked stale) the edges' ends, normals and projections, with each edge's record at its position.
    private static function endsAgree(p:VPP_Polygon):Boolean {
      var flat:Vector.<Number> = p.gflat;
      var current:Boolean = !p.zip_flat;
      if (current && (flat.length != p.edgeCnt * 5 + 2 || p.gedges.length != p.edgeCnt)) return false;
      var at:int = 0;
      for (var node:VNPNode_VPP_Edge = p.edges.head; node != null; node = node.next) {
        var e:VPP_Edge = node.elt;
        if (e.gx0 != e.gp0.x || e.gy0 != e.gp0.y || e.gx1 != e.gp1.x || e.gy1 != e.gp1.y) return false;
        if (current && (flat[at] != e.gx0 || flat[at + 1] != e.gy0 || flat[at + 2] != e.gnormx || flat[at + 3] != e.gnormy ||
                        flat[at + 4] != e.gprojection || flat[at + 5] != e.gx1 || flat[at + 6] != e.gy1 ||
                        p.gedges[int(at / 5)] != e)) {
          return false;
        }
        at += 5;
      }
      return true;
    }

    // What the collision code finds against the shape: rays from four sides aimed near its body's
    // position, and circles about it on four sides, their contacts and distances.
    private static function probes(s:VPP_Shape):String {
      var at:VPP_Body = s.body as VPP_Body;
      var text:String = "";
      var sides:Array = [[-1, 0.05], [0.04, -1], [1, -0.03], [-0.06, 1]];
      for each (var side:Array in sides) {
        var ray:Ray = new Ray(Vec2.get(at.posx - 6 * side[0], at.posy - 6 * side[1]), Vec2.get(side[0], side[1]));
        ray.vpp_inner.validate_dir();
        var r:VPP_Ray = ray.vpp_inner;
        var t:Number = r.polyCast(s.polygon, false, 1.79e308);
        text += " ray " + t + " (" + r.hitnx + ", " + r.hitny + ")";
        var ball:Circle = new Circle(0.8);
        new TestBody(at.posx - 1.6 * side[0] + 0.3 * side[1], at.posy - 1.6 * side[1] - 0.3 * side[0], 0).attach(ball);
        VPP_Geom.validateShape(ball.vpp_inner);
        var arb:VPP_ColArbiter = new VPP_ColArbiter();
        if (VPP_Collide.contactCollide(ball.vpp_inner, s, arb, false)) {
          var c:VPP_Contact = arb.knownContact(0);
          text += " contact (" + c.px + ", " + c.py + ") " + c.dist + " normal (" + arb.nx + ", " + arb.ny + ")";
        } else {
          text += " no contact";
        }
        var w1:VPP_Vec2 = new VPP_Vec2();
        var w2:VPP_Vec2 = new VPP_Vec2();
        var axis:VPP_Vec2 = new VPP_Vec2();
        text += " distance " + VPP_SweepDistance.distance(ball.vpp_inner, s, w1, w2, axis) + ";";
      }
      return text;
    }

    // A polygon of the same local vertices on a body at the same place and angle.
    private static function afresh(p:Polygon):VPP_Shape {
      var copy:Polygon = new Polygon(p.localVerts);
      var at:TestBody = p.vpp_inner.body as TestBody;
      new TestBody(at.posx, at.posy, at.rot).attach(copy);
      VPP_Geom.validateShape(copy.vpp_inner);
      return copy.vpp_inner;
    }

    private static function check(what:String, p:Polygon):void {
      VPP_Geom.validateShape(p.vpp_inner);
      var own:String = probes(p.vpp_inner);
      trace(what + ": ends agree", endsAgree(p.vpp_inner.polygon), "same as afresh", own == probes(afresh(p)), "|", own);
    }

    public function edge_ends() {
      var body:TestBody = new TestBody(0, 0, 0);
      var p:Polygon = new Polygon([new Vec2(-1, -1), new Vec2(1, -1), new Vec2(1.5, 0.5), new Vec2(-1, 1)]);
      body.attach(p);
      check("placed", p);
      body.place(0.4, -0.2, 0.3);
      check("moved and turned", p);
      p.localVerts.push(new Vec2(-1.5, 0));
      check("a vertex pushed", p);
      p.localVerts.remove(p.localVerts.at(1));
      check("a vertex removed", p);
      var clockwise:Polygon = new Polygon([new Vec2(-1, 1), new Vec2(1, 1), new Vec2(1, -1), new Vec2(-1, -1)]);
      new TestBody(0.2, 0.1, -0.4).attach(clockwise);
      check("given clockwise", clockwise);
      p.rotate(0.5);
      p.translate(new Vec2(0.3, 0.2));
      check("turned and moved in its body", p);
      // A sweep writes the world data past the stale flags, from the placement's sine and cosine in
      // its own order of operations (so not to the bit of a validation): the ends only.
      body.velx = 2;
      body.angvel = 1;
      body.sweep_angvel = 1;
      VPP_SweepMotion.advanceToSweepTime(body, body.sweepTime + 0.25);
      VPP_SweepMotion.refreshSweptGeometry(p.vpp_inner);
      var swept:String = probes(p.vpp_inner);
      trace("swept: ends agree", endsAgree(p.vpp_inner.polygon), "|", swept);
    }
  }
}
