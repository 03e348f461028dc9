// The two broad phases on one world: 1,000 boxes (a 100 x 10 grid of 6 x 6 boxes, every tenth one a
// circle) rain onto a static floor in a space stepped on the tree phase, which records the pairs
// its step hands to the narrow phase (doubles.PairLog). Before every step a sweep-and-prune phase
// holding the same shapes finds its pairs on the same boxes (doubles.PairRecorder): the two sets,
// with their static marks, must be equal at every step, and so must the answers of box, circle,
// point and ray queries asked of both every 15 steps. The steps are spread over frames, a few a frame,
// so that no frame's script comes near the player's time limit on a slow machine.
package {
  import doubles.PairLog;
  import doubles.PairRecorder;

  import lumio.display.Sprite;
  import lumio.events.Event;

  import vodi.geom.AABB;
  import vodi.geom.Ray;
  import vodi.geom.RayResult;
  import vodi.geom.RayResultList;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.shape.ShapeList;
  import vodi.space.Broadphase;
  import vodi.space.Space;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.space.VPP_SweepPhase;

  public class rain extends Sprite {
    private static const STEPS:int = 32;
    private static const STEPS_A_FRAME:int = 4;

    private var space:Space;
    private var log:PairLog;
    private var recorder:PairRecorder;
    private var sweep:VPP_SweepPhase;
    private var step:int = 0;
    private var unequal:Array = [];
    private var most:int = 0;
    private var queryDiffer:int = 0;

    private static function ids(list:ShapeList):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(list.at(i).id);
      all.sort(Array.NUMERIC);
      return all.join(",");
    }

    private static function rayIds(list:RayResultList):String {
      var all:Array = [];
      for (var i:int = 0; i < list.length; i++) all.push(Shape(list.at(i).shape).id + "@" + list.at(i).distance);
      all.sort();
      return all.join(",");
    }

    private static function first(r:RayResult):String {
      return r == null ? "-" : Shape(r.shape).id + "@" + r.distance;
    }

    // The queries on the space's tree phase and on the sweep phase; the cases that differ.
    private static function compare(space:Space, sweep:VPP_SweepPhase):int {
      var differ:int = 0;
      var boxes:Array = [[100, 300, 200, 60, false, true], [0, 380, 1000, 40, true, true], [480, 350, 40, 40, false, false],
                         [250, 330, 100, 80, true, false]];
      for each (var b:Array in boxes) {
        var box:AABB = new AABB(b[0], b[1], b[2], b[3]);
        var tree:String = ids(space.shapesInAABB(box, b[4], b[5]));
        var swept:String = ids(sweep.shapesInAABB(VPP_AABB.get(b[0], b[1], b[0] + b[2], b[1] + b[3]), b[5], b[4], null, null));
        if (tree != swept) differ++;
      }
      for each (var c:Array in [[500, 390, 30], [120, 360, 12.5]]) {
        if (ids(space.shapesInCircle(Vec2.weak(c[0], c[1]), c[2])) != ids(sweep.shapesInCircle(c[0], c[1], c[2], false, null, null))) {
          differ++;
        }
      }
      if (ids(space.shapesUnderPoint(Vec2.weak(301, 385))) != ids(sweep.shapesUnderPoint(301, 385, null, null))) differ++;
      for each (var r:Array in [[-10, 385, 1, 0], [1010, 370, -1, 0.05], [333, 0, 0, 1], [0, 250, 1, 0.3]]) {
        var ray:Ray = new Ray(Vec2.weak(r[0], r[1]), Vec2.weak(r[2], r[3]));
        if (first(space.rayCast(ray)) != first(sweep.rayCast(ray.vpp_inner, false, null))) differ++;
        if (rayIds(space.rayMultiCast(ray, true)) != rayIds(sweep.rayMultiCast(ray.vpp_inner, true, null, null))) differ++;
      }
      return differ;
    }

    public function rain() {
      space = PairLog.space(Broadphase.DYNAMIC_AABB_TREE);
      space.gravity = Vec2.weak(0, 600);
      log = space.vpp_inner as PairLog;
      var floor:Body = new Body(BodyType.STATIC);
      floor.shapes.add(new Polygon(Polygon.rect(-50, 400, 1100, 20)));
      floor.space = space;
      for (var i:int = 0; i < 1000; i++) {
        var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(5 + (i % 100) * 10 + (i / 100 % 2) * 3, 290 + int(i / 100) * 10));
        b.shapes.add(i % 10 == 9 ? new Circle(3) : new Polygon(Polygon.box(6, 6)));
        b.rotation = i * 0.37;
        b.space = space;
      }
      recorder = new PairRecorder();
      sweep = new VPP_SweepPhase(recorder);
      space.visitBodies(function (body:Body):void {
        for (var k:int = 0; k < body.shapes.length; k++) sweep.insert(body.shapes.at(k).vpp_inner);
      });
      addEventListener(Event.ENTER_FRAME, stepSome);
    }

    private function stepSome(event:Event):void {
      for (var n:int = 0; n < STEPS_A_FRAME && step < STEPS; n++, step++) {
        space.vpp_inner.validation();
        recorder.discrete = [];
        sweep.broadphase(recorder, true);
        log.pairs = [];
        if (step % 15 == 0) queryDiffer += compare(space, sweep);
        space.step(1 / 60);
        var tree:Array = log.pairs.sort();
        var swept:Array = recorder.discrete.sort();
        if (tree.join(" ") != swept.join(" ")) unequal.push(step + " (" + tree.length + " against " + swept.length + ")");
        if (tree.length > most) most = tree.length;
      }
      if (step < STEPS) return;
      removeEventListener(Event.ENTER_FRAME, stepSome);
      trace("steps", STEPS, "with unequal pair sets:", unequal.length == 0 ? "none" : unequal.join(" "));
      trace("most pairs in a step over 900:", most > 900, "query answers that differ:", queryDiffer);
    }
  }
}
