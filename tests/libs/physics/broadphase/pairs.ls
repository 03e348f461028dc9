// The tree phase's pair finding against a brute-force search over every two shapes. 300 seeded shapes
// (circles and boxes, on bodies of each type, some with two shapes, some asleep) enter a phase and one
// pair walk runs: a pair exists exactly for two shapes of different bodies, not both static nor both
// asleep, whose widened boxes (3 px on every side) overlap or touch, and exactly those of them whose
// own boxes overlap or touch reach the narrow phase, marked static unless both bodies are dynamic.
// Then a third of the bodies jump and two of the awake ones fall asleep, and two walks run (pairs made
// in a walk are spared until the next): after them every awake pair's widened boxes still overlap, no
// awake pair joins two resting bodies, every sleeping one does, and every pair is listed by both its
// shapes (doubles.PhaseCheck).
package {
  import doubles.PhaseCheck;
  import doubles.PhaseSpace;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.geom.VPP_AABB;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBPair;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.util.VPP_Flags;

  public class pairs extends Sprite {
    private var seed:uint = 104;

    private function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function key(a:VPP_Shape, b:VPP_Shape):String {
      return a.id < b.id ? a.id + ":" + b.id : b.id + ":" + a.id;
    }

    private static function widened(a:VPP_AABB, b:VPP_AABB):Boolean {
      return a.miny - 3 <= b.maxy + 3 && b.miny - 3 <= a.maxy + 3 && a.minx - 3 <= b.maxx + 3 && b.minx - 3 <= a.maxx + 3;
    }

    private static function resting(b:VPP_Body):Boolean {
      return b.type == VPP_Flags.id_BodyType_STATIC || b.component.sleeping;
    }

    public function pairs() {
      touching();
      seeded();
    }

    // Boxes that only touch count as overlapping: 10 px boxes whose widened boxes touch (6 px apart)
    // pair without a narrow phase, boxes that touch themselves reach it; two shapes of one body and two
    // static bodies never pair.
    private function touching():void {
      var space:PhaseSpace = new PhaseSpace();
      var d:int = VPP_Flags.id_BodyType_DYNAMIC;
      var a:VPP_Body = space.enter(PhaseSpace.body(d, 0, 0, [new Polygon(Polygon.box(10, 10))]));
      space.enter(PhaseSpace.body(d, 16, 0, [new Polygon(Polygon.box(10, 10))]));
      space.enter(PhaseSpace.body(d, 0, 10, [new Polygon(Polygon.box(10, 10))]));
      space.enter(PhaseSpace.body(d, 100, 0, [new Polygon(Polygon.box(10, 10)), new Polygon(Polygon.box(10, 10))]));
      var st:int = VPP_Flags.id_BodyType_STATIC;
      space.enter(PhaseSpace.body(st, 200, 0, [new Polygon(Polygon.box(10, 10))]));
      space.enter(PhaseSpace.body(st, 205, 0, [new Polygon(Polygon.box(10, 10))]));
      space.validation();
      space.phase.broadphase(space, true);
      var count:int = 0;
      for (var p:VPP_AABBPair = space.phase.pairs; p != null; p = p.next) count++;
      var first:VPP_Shape = a.shapes.at(0);
      trace("touching: pairs", count, "of the first box", first.pairs.length, "narrowed", space.narrowed.length,
            "invariants:", new PhaseCheck().problem(space));
    }

    private function seeded():void {
      var space:PhaseSpace = new PhaseSpace();
      var types:Array = [VPP_Flags.id_BodyType_STATIC, VPP_Flags.id_BodyType_DYNAMIC, VPP_Flags.id_BodyType_KINEMATIC];
      var bodies:Array = [];
      var count:int = 0;
      while (count < 300) {
        var made:Array = [];
        var parts:int = uniform() < 0.2 ? 2 : 1;
        for (var p:int = 0; p < parts; p++) {
          var dx:Number = p * 12;
          made.push(uniform() < 0.5 ? new Circle(3 + 9 * uniform(), Vec2.weak(dx, 0)) :
                    new Polygon(Polygon.rect(dx, 0, 4 + 16 * uniform(), 4 + 16 * uniform())));
        }
        var b:VPP_Body = PhaseSpace.body(types[int(uniform() * 3)], 600 * uniform(), 600 * uniform(), made);
        space.enter(b);
        if (b.type != VPP_Flags.id_BodyType_STATIC && uniform() < 0.15) space.sleep(b, true);
        bodies.push(b);
        count += parts;
      }
      space.validation();
      space.phase.broadphase(space, true);

      var expected:Object = {};
      var expectedNarrow:Array = [];
      var all:Array = space.shapes();
      for (var i:int = 0; i < all.length; i++) {
        for (var j:int = i + 1; j < all.length; j++) {
          var s1:VPP_Shape = all[i];
          var s2:VPP_Shape = all[j];
          var b1:VPP_Body = s1.body as VPP_Body;
          var b2:VPP_Body = s2.body as VPP_Body;
          if (b1 === b2) continue;
          if (b1.type == VPP_Flags.id_BodyType_STATIC && b2.type == VPP_Flags.id_BodyType_STATIC) continue;
          if (b1.component.sleeping && b2.component.sleeping) continue;
          if (!widened(s1.aabb, s2.aabb)) continue;
          expected[key(s1, s2)] = true;
          if (VPP_DynAABBPhase.overlaps(s1.aabb, s2.aabb)) {
            var stat:Boolean = b1.type != VPP_Flags.id_BodyType_DYNAMIC || b2.type != VPP_Flags.id_BodyType_DYNAMIC;
            expectedNarrow.push(key(s1, s2) + (stat ? " stat" : ""));
          }
        }
      }
      var found:Object = {};
      var foundCount:int = 0;
      var twice:int = 0;
      var missing:int = 0;
      var extra:int = 0;
      for (var pair:VPP_AABBPair = space.phase.pairs; pair != null; pair = pair.next) {
        var k:String = key(pair.n1.shape, pair.n2.shape);
        if (found[k]) twice++;
        found[k] = true;
        foundCount++;
        if (!expected[k]) extra++;
      }
      for (k in expected) {
        if (!found[k]) missing++;
      }
      expectedNarrow.sort();
      space.narrowed.sort();
      trace("first walk: pairs", foundCount, "missing", missing, "extra", extra, "twice", twice,
            "narrow phase as expected", space.narrowed.join(",") == expectedNarrow.join(","), space.narrowed.length,
            "invariants:", new PhaseCheck().problem(space));

      // A third of the bodies jump, two awake ones fall asleep.
      var asleep:int = 0;
      for (i = 0; i < bodies.length; i++) {
        b = bodies[i];
        if (i % 3 == 0) space.move(b, 600 * uniform(), 600 * uniform(), 0);
        else if (asleep < 2 && !resting(b)) {
          space.sleep(b, true);
          asleep++;
        }
      }
      space.narrowed = [];
      space.validation();
      space.phase.broadphase(space, true);
      var narrowedAfterJump:int = space.narrowed.length;
      space.validation();
      space.phase.broadphase(space, true);
      var parted:int = 0;
      var restingAwake:int = 0;
      var awake:int = 0;
      for (pair = space.phase.pairs; pair != null; pair = pair.next) {
        awake++;
        if (!VPP_DynAABBPhase.nodesOverlap(pair.n1, pair.n2)) parted++;
        if (resting(pair.n1.shape.body as VPP_Body) && resting(pair.n2.shape.body as VPP_Body)) restingAwake++;
      }
      var sleeping:int = 0;
      var badSleep:int = 0;
      for each (var s:VPP_Shape in space.shapes()) {
        for (var n:* = s.pairs.head; n != null; n = n.next) {
          var q:VPP_AABBPair = n.elt;
          if (!q.sleeping || q.n1.shape !== s) continue;
          sleeping++;
          if (!resting(q.n1.shape.body as VPP_Body) || !resting(q.n2.shape.body as VPP_Body)) badSleep++;
        }
      }
      trace("after the jumps and a quiet walk: awake pairs", awake, "apart", parted, "between resting bodies", restingAwake,
            "sleeping pairs", sleeping, "not resting", badSleep, "narrowed", narrowedAfterJump, "invariants:",
            new PhaseCheck().problem(space));
    }
  }
}
