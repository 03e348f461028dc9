// 10,000 seeded random operations on a tree phase, its invariants walked from scratch after each
// (doubles.PhaseCheck): bodies of each type entering with one or two shapes and leaving, shapes added
// to and removed from bodies in the space, small moves and turns, jumps, moves to NaN and infinite
// coordinates, type changes, sleeping and waking, awake and sleeping pairs made by hand between
// placed leaves (as the pair finder would), synchronisations (some in the continuous stage), the pair
// finder's emptying of the moved leaves, and a clear of the whole phase every 500 operations. Prints
// how often each operation ran and what the phase held, then that every node and pair is back in its
// pool once the last bodies have left.
package {
  import doubles.PhaseCheck;
  import doubles.PhaseSpace;

  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBPair;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.util.VPP_Flags;

  public class tree_walk extends Sprite {
    private var seed:uint = 130;
    private var space:PhaseSpace = new PhaseSpace();
    private var check:PhaseCheck = new PhaseCheck();
    private var counts:Object = {};

    private function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private function below(n:int):int {
      return int(uniform() * n);
    }

    private function shape():Shape {
      var size:Number = 1 + 19 * uniform();
      if (uniform() < 0.5) return new Circle(size, new Vec2(uniform() * 4 - 2, 0));
      return new Polygon(Polygon.box(size, 1 + 19 * uniform()));
    }

    private function type():int {
      var kinds:Array = [VPP_Flags.id_BodyType_DYNAMIC, VPP_Flags.id_BodyType_DYNAMIC, VPP_Flags.id_BodyType_STATIC,
                         VPP_Flags.id_BodyType_KINEMATIC];
      return kinds[below(4)];
    }

    private function anyBody():VPP_Body {
      return space.bodies.length == 0 ? null : space.bodies[below(space.bodies.length)];
    }

    // A pair between two placed leaves of different shapes, awake on the phase's chain or sleeping.
    private function pair():Boolean {
      var placed:Array = [];
      for each (var s:VPP_Shape in space.shapes()) if (!s.node.first_sync) placed.push(s);
      if (placed.length < 2) return false;
      var a:VPP_Shape = placed[below(placed.length)];
      var b:VPP_Shape = placed[below(placed.length)];
      if (a === b) return false;
      var p:VPP_AABBPair = VPP_AABBPair.take();
      p.n1 = a.node;
      p.n2 = b.node;
      p.id = a.id < b.id ? a.id : b.id;
      p.di = a.id < b.id ? b.id : a.id;
      p.sleeping = uniform() < 0.5;
      a.pairs.add(p);
      b.pairs.add(p);
      if (!p.sleeping) {
        p.next = space.phase.pairs;
        space.phase.pairs = p;
      }
      return true;
    }

    // What the pair finder does with the moved leaves once it has searched their pairs.
    private function drainMoves():void {
      var phase:VPP_DynAABBPhase = space.phase;
      while (phase.moves != null) {
        var n:VPP_AABBNode = phase.moves;
        phase.moves = n.mnext;
        n.mnext = null;
        n.moved = false;
      }
    }

    private function operate(step:int):String {
      if (step % 500 == 499) {
        space.clear();
        return "clear";
      }
      var b:VPP_Body = anyBody();
      var r:Number = uniform();
      if (b == null || r < 0.12) {
        var shapes:Array = [shape()];
        if (uniform() < 0.4) shapes.push(shape());
        space.enter(PhaseSpace.body(type(), 1000 * uniform(), 1000 * uniform(), shapes));
        return "enter";
      }
      if (r < 0.20) {
        space.leave(b);
        return "leave";
      }
      if (r < 0.24) {
        b.wrap_shapes.add(shape());
        return "add shape";
      }
      if (r < 0.28) {
        if (b.shapes.length == 0) return "none";
        b.wrap_shapes.remove(b.shapes.at(below(b.shapes.length)).outer);
        return "remove shape";
      }
      if (r < 0.58) {
        space.move(b, b.posx + 8 * uniform() - 4, b.posy + 8 * uniform() - 4, b.rot + uniform() - 0.5);
        return "nudge";
      }
      if (r < 0.63) {
        space.move(b, 1000 * uniform(), 1000 * uniform(), 0);
        return "jump";
      }
      if (r < 0.64) {
        var wild:Array = [NaN, Infinity, -Infinity];
        space.move(b, wild[below(3)], 100, 0);
        return "wild";
      }
      if (r < 0.70) {
        space.retype(b, type());
        return "type";
      }
      if (r < 0.76) {
        space.sleep(b, !b.component.sleeping);
        return "sleep";
      }
      if (r < 0.80) return pair() ? "pair" : "none";
      if (r < 0.90) {
        // The continuous stage comes after the step's validation, which left every box current.
        space.continuous = uniform() < 0.1;
        if (space.continuous) {
          for each (var s:VPP_Shape in space.shapes()) s.aabb_validate();
        }
        space.phase.sync_broadphase();
        space.continuous = false;
        return "synchronise";
      }
      if (r < 0.94) {
        drainMoves();
        return "drain moves";
      }
      space.phase.sync_broadphase();
      drainMoves();
      return "synchronise and drain";
    }

    public function tree_walk() {
      var most:int = 0;
      var tallest:int = 0;
      for (var step:int = 0; step < 10000; step++) {
        var op:String = operate(step);
        counts[op] = (counts[op] == undefined ? 0 : counts[op]) + 1;
        var problem:String = check.problem(space);
        if (problem != null) {
          trace("after operation", step, op + ":", problem);
          return;
        }
        if (check.leaves > most) most = check.leaves;
        if (check.height > tallest) tallest = check.height;
      }
      var names:Array = [];
      for (var name:String in counts) names.push(name);
      names.sort();
      for each (name in names) trace(name, counts[name]);
      trace("invariants held after every operation; most placed leaves", most, "tallest tree", tallest);
      while (space.bodies.length > 0) space.leave(space.bodies[0]);
      var problem2:String = check.problem(space);
      trace("all left:", problem2 == null ? "ok" : problem2, "trees", space.phase.dtree.root, space.phase.stree.root,
            "free nodes", check.freeNodes, "of", check.nodesMade, "pairs in use", check.pairsMade - poolSize());
    }

    private static function poolSize():int {
      var n:int = 0;
      for (var p:VPP_AABBPair = VPP_AABBPair.vpp_pool; p != null; p = p.next) n++;
      return n;
    }
  }
}
