// The public 2D vector: the numeric results of its operations, hooks counted by a test owner (read
// hooks per coordinate read, write hooks only on a change), weak arguments disposed after use, the
// pool order of get after dispose, and the null-object error of a second dispose, pools unchanged.
package {
  import lumio.display.Sprite;
  import lumio.geom.Point;

  import testsupport.attempt;
  import testsupport.show;

  import vodi.geom.Vec2;
  import vpp_vodi.geom.VPP_Vec2;
  import vpp_vodi.util.VPP_PubPool;

  public class vec2 extends Sprite {
    private static var reads:int = 0;
    private static var writes:int = 0;

    private static function xy(v:Vec2):String {
      return "(" + show(v.vpp_inner.x) + ", " + show(v.vpp_inner.y) + ")";
    }

    // A vector whose owner counts the hook calls.
    private static function owned(x:Number, y:Number):Vec2 {
      var v:Vec2 = Vec2.get(x, y);
      v.vpp_inner._validate = function():void { reads++; };
      v.vpp_inner._invalidate = function(r:VPP_Vec2):void { writes++; };
      reads = 0;
      writes = 0;
      return v;
    }

    private static function hooks():String {
      return "reads " + reads + " writes " + writes;
    }

    public function vec2() {
      var results:Array = [
        ["(3, 4).unit()", new Vec2(3, 4).unit()], ["(3, 4).normalise()", new Vec2(3, 4).normalise()],
        ["(0, 0).unit()", new Vec2(0, 0).unit()], ["(0, 0).normalise()", new Vec2(0, 0).normalise()],
        ["(1, 0).rotate(pi)", new Vec2(1, 0).rotate(Math.PI)], ["(1, 0) reflect (1, 1)", new Vec2(1, 0).reflect(new Vec2(1, 1))],
        ["(1, 2).perp()", new Vec2(1, 2).perp()], ["(1, 2).add((3, 5))", new Vec2(1, 2).add(new Vec2(3, 5))],
        ["(1, 2).sub((3, 5))", new Vec2(1, 2).sub(new Vec2(3, 5))], ["(1, 2).addMul((3, 5), 2)", new Vec2(1, 2).addMul(new Vec2(3, 5), 2)],
        ["(1, 2).mul(-3)", new Vec2(1, 2).mul(-3)], ["fromPolar(2, pi / 2)", Vec2.fromPolar(2, Math.PI / 2)],
        ["fromPoint((7, 8))", Vec2.fromPoint(new Point(7, 8))], ["(3, 4) length = 10", setLength(new Vec2(3, 4), 10)],
        ["(3, 4) angle = pi", setAngle(new Vec2(3, 4), Math.PI)], ["(0, 0) angle = 1", setAngle(new Vec2(0, 0), 1)]];
      for each (var row:Array in results) trace(row[0], xy(row[1]));
      trace("(3, 4).unit().length", new Vec2(3, 4).unit().length);
      trace("angles: (0, 0)", new Vec2(0, 0).angle, "(-0, -0)", new Vec2(-0, -0).angle, "(1, 1)", new Vec2(1, 1).angle);
      trace("(1, 2) dot (3, 5)", new Vec2(1, 2).dot(new Vec2(3, 5)), "cross", new Vec2(1, 2).cross(new Vec2(3, 5)),
            "lsq", new Vec2(1, 2).lsq(), "dsq", Vec2.dsq(new Vec2(1, 2), new Vec2(4, 6)),
            "distance", Vec2.distance(new Vec2(1, 2), new Vec2(4, 6)));
      trace("text", new Vec2(1, 2.5), new Vec2(NaN, -0.5), "point", new Vec2(1, 2).toPoint());

      // Hook calls of one owned vector per operation.
      var cases:Array = [
        ["x", function(v:Vec2):* { return v.x; }], ["x = 1 (same)", function(v:Vec2):* { return v.x = 1; }],
        ["x = 5", function(v:Vec2):* { return v.x = 5; }], ["setxy(1, 2) (same)", function(v:Vec2):* { return v.setxy(1, 2); }],
        ["setxy(1, 3)", function(v:Vec2):* { return v.setxy(1, 3); }], ["lsq", function(v:Vec2):* { return v.lsq(); }],
        ["rotate(0)", function(v:Vec2):* { return v.rotate(0); }], ["rotate(2 pi)", function(v:Vec2):* { return v.rotate(Math.PI + Math.PI); }],
        ["rotate(pi)", function(v:Vec2):* { return v.rotate(Math.PI); }], ["normalise", function(v:Vec2):* { return v.normalise(); }],
        ["toString", function(v:Vec2):* { return v.toString(); }], ["add weak", function(v:Vec2):* { return v.add(Vec2.weak(1, 1)); }]];
      for each (var c:Array in cases) {
        var v:Vec2 = owned(1, 2);
        c[1](v);
        trace("hooks of", c[0] + ":", hooks(), xy(v));
      }
      var nan:Vec2 = owned(NaN, 0);
      nan.setxy(NaN, 0);
      trace("hooks of setxy(NaN, 0) on (NaN, 0):", hooks());

      // Weak arguments are disposed after use; a weak receiver stays live.
      var b:Vec2 = Vec2.weak(3, 4);
      var a:Vec2 = Vec2.weak(1, 1);
      var sum:Vec2 = a.add(b);
      trace("a.add(weak b)", xy(sum), "b disposed", b.vpp_inner == null, "b pooled", VPP_PubPool.poolVec2 === b,
            "weak a live", a.vpp_inner != null);
      var d1:Vec2 = Vec2.weak(0, 0);
      var d2:Vec2 = Vec2.weak(3, 4);
      trace("distance of weak a and b", Vec2.distance(d1, d2), "b on top", VPP_PubPool.poolVec2 === d2,
            "then a", d2.vpp_pool === d1);
      var wv:Vec2 = Vec2.weak(1, 1);
      trace("(1, 0) reflect weak (1, 1)", xy(new Vec2(1, 0).reflect(wv)), "argument disposed", wv.vpp_inner == null);

      // Get after dispose hands out the last disposed object with its new values and weak flag.
      var first:Vec2 = Vec2.get(1, 2);
      var second:Vec2 = Vec2.get(3, 4);
      var record:VPP_Vec2 = second.vpp_inner;
      first.dispose();
      second.dispose();
      var again:Vec2 = Vec2.get(5, 6, true);
      var then:Vec2 = Vec2.get(7, 8);
      trace("get after dispose: second first", again === second, "then first", then === first,
            "record of the last disposed", again.vpp_inner === record, xy(again), "weak", again.vpp_inner.weak,
            then.vpp_inner.weak, "outer", again.vpp_inner.outer === again, "new when empty", Vec2.get() !== first);
      var twice:Vec2 = Vec2.get(1, 1);
      twice.dispose();
      var top:Vec2 = VPP_PubPool.poolVec2;
      var recordTop:VPP_Vec2 = VPP_Vec2.vpp_pool;
      attempt("second dispose", function():* { twice.dispose(); });
      trace("pools unchanged", VPP_PubPool.poolVec2 === top, VPP_Vec2.vpp_pool === recordTop, "released record hooks",
            recordTop._validate, recordTop._invalidate, recordTop.outer);
    }

    private static function setLength(v:Vec2, l:Number):Vec2 {
      v.length = l;
      return v;
    }

    private static function setAngle(v:Vec2, a:Number):Vec2 {
      v.angle = a;
      return v;
    }
  }
}
