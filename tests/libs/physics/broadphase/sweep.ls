// The sweep-and-prune phase of a space, its pair sweep called by hand with a recorder
// (doubles.PairRecorder): pairs of boxes that overlap or only touch (in x or in y) reach the narrow
// phase, marked static unless both bodies are dynamic; two shapes of one body, two static bodies and
// two sleeping bodies never do, a sleeping and an awake one do; outside the discrete step the pairs
// go to the continuous stage. The list: a shape added stands at the head until the next sort; the
// sort orders by left edge and keeps records of equal left edge in their order; removing the head
// leaves its successor at the head; clearing tells every shape once that it left the space.
package {
  import doubles.PairRecorder;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_SweepData;
  import vpp_vodi.space.VPP_SweepPhase;

  public class sweep extends Sprite {
    private var names:Object = {};

    // A body of the type with one rectangle per entry of `rects` ((x, y, width, height) in the
    // world), named `name` (and `name`2 for a second shape), in the space.
    private function body(space:Space, name:String, type:BodyType, rects:Array):Body {
      var b:Body = new Body(type);
      for (var i:int = 0; i < rects.length; i++) {
        var r:Array = rects[i];
        var s:Shape = new Polygon(Polygon.rect(r[0], r[1], r[2], r[3]));
        names[s.id] = name + (i > 0 ? String(i + 1) : "");
        b.shapes.add(s);
      }
      b.space = space;
      return b;
    }

    // The recorded keys with names for ids, sorted.
    private function named(keys:Array):String {
      var out:Array = [];
      for each (var k:String in keys) {
        var parts:Array = k.split(" ");
        var ids:Array = parts[0].split(":");
        var pair:Array = [names[ids[0]], names[ids[1]]].sort();
        out.push(pair.join("-") + (parts.length > 1 ? " stat" : ""));
      }
      return out.sort().join(", ");
    }

    private function order(phase:VPP_SweepPhase):String {
      var out:Array = [];
      for (var d:VPP_SweepData = phase.list; d != null; d = d.next) out.push(names[d.shape.id]);
      return out.join(" ");
    }

    public function sweep() {
      var space:Space = new Space(null, Broadphase.SWEEP_AND_PRUNE);
      var phase:VPP_SweepPhase = space.vpp_inner.bphase as VPP_SweepPhase;
      var recorder:PairRecorder = new PairRecorder();
      phase.broadphase(recorder, true);
      body(space, "a", BodyType.DYNAMIC, [[0, 0, 10, 10]]);
      phase.broadphase(recorder, true);
      trace("no shape, one shape:", recorder.discrete.length);

      body(space, "b", BodyType.DYNAMIC, [[10, 0, 10, 10]]);
      body(space, "c", BodyType.KINEMATIC, [[0, 10, 10, 10]]);
      body(space, "d", BodyType.DYNAMIC, [[30, 0, 10, 10], [35, 0, 10, 10]]);
      body(space, "e", BodyType.STATIC, [[50, 0, 10, 10]]);
      body(space, "f", BodyType.STATIC, [[55, 0, 10, 10]]);
      body(space, "g", BodyType.DYNAMIC, [[58, 5, 4, 10]]);
      var h:Body = body(space, "h", BodyType.DYNAMIC, [[80, 0, 10, 10]]);
      var i:Body = body(space, "i", BodyType.DYNAMIC, [[85, 0, 10, 10]]);
      var j:Body = body(space, "j", BodyType.DYNAMIC, [[92, 5, 10, 10]]);
      body(space, "k", BodyType.DYNAMIC, [[200, 0, 1, 1]]);
      trace("before a sort, the newest at the head:", order(phase));
      space.vpp_inner.validation();
      h.vpp_inner.component.sleeping = true;
      i.vpp_inner.component.sleeping = true;
      phase.broadphase(recorder, true);
      trace("after the sort:", order(phase));
      trace("discrete:", named(recorder.discrete), "continuous", recorder.continuous.length);
      recorder.discrete = [];
      phase.broadphase(recorder, false);
      trace("continuous:", named(recorder.continuous), "discrete", recorder.discrete.length);
      j.vpp_inner.component.sleeping = true;
      recorder.discrete = [];
      phase.broadphase(recorder, true);
      trace("j asleep too:", named(recorder.discrete));
      h.vpp_inner.component.sleeping = i.vpp_inner.component.sleeping = j.vpp_inner.component.sleeping = false;

      // Three shapes with the same left edge keep their order through sorts and queries.
      var space2:Space = new Space(null, Broadphase.SWEEP_AND_PRUNE);
      var phase2:VPP_SweepPhase = space2.vpp_inner.bphase as VPP_SweepPhase;
      body(space2, "x", BodyType.DYNAMIC, [[0, 0, 5, 5]]);
      body(space2, "y", BodyType.DYNAMIC, [[0, 10, 5, 5]]);
      body(space2, "z", BodyType.DYNAMIC, [[0, 20, 5, 5]]);
      body(space2, "w", BodyType.DYNAMIC, [[-5, 30, 5, 5]]);
      var orders:Array = [order(phase2)];
      for (var n:int = 0; n < 3; n++) {
        phase2.broadphase(recorder, true);
        orders.push(order(phase2));
      }
      space2.shapesUnderPoint(Vec2.weak(1, 1));
      orders.push(order(phase2));
      trace("equal left edges:", orders.join(" | "));

      // Removing the head, then every shape by clearing.
      var head:VPP_Shape = phase2.list.shape;
      head.outer.body.space = null;
      trace("head removed:", names[head.id], "new head", names[phase2.list.shape.id], "its prev", phase2.list.prev,
            "removed record", head.sweep);
      var shapes:Array = [];
      for (var d:VPP_SweepData = phase.list; d != null; d = d.next) shapes.push(d.shape);
      space.clear();
      var left:int = 0;
      for each (var inner:VPP_Shape in shapes) {
        if (inner.sweep == null) left++;
      }
      trace("cleared: list", phase.list, "shapes out of the phase", left, "of", shapes.length, "pool has records",
            VPP_SweepData.vpp_pool != null);
    }
  }
}
