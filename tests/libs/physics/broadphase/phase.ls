// The tree phase's membership and synchronisation through a stand-in space: a leaf's box is its
// shape's box widened by 3; a shape added and removed before any synchronisation never reaches a
// tree; the first synchronisation files each body type and sleep state in its tree, and a woken body
// moves over at the next; `sync` queues a leaf once, only when its shape's box leaves the leaf's
// (boundaries count as inside) or its body's state changes; `sync_broadphase` runs the validation
// first and also places what it queues, orders `moves`, and keeps a leaf there once; the continuous
// stage uses stale boxes as they stand; removing a shape releases its awake and sleeping pairs;
// clearing tells every shape once that it left, releases the sleeping pairs too (which kept naming
// released leaves before), and returns every node and pair to its pool.
package {
  import doubles.PhaseCheck;
  import doubles.PhaseSpace;

  import lumio.display.Sprite;

  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;

  import vpp_vodi.dynamics.VPP_Arbiter;
  import vpp_vodi.dynamics.VPP_SensorArbiter;
  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_AABBPair;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.util.VPP_Flags;

  public class phase extends Sprite {
    private static function box(b:VPP_AABBNode):String {
      return "(" + b.minx + ", " + b.miny + ")-(" + b.maxx + ", " + b.maxy + ")";
    }

    // A chain as the names of its leaves' shapes: sN for the Nth of `named`.
    private static function chain(first:VPP_AABBNode, moves:Boolean, named:Array):String {
      var names:Array = [];
      for (var n:VPP_AABBNode = first; n != null; n = moves ? n.mnext : n.snext) names.push("s" + named.indexOf(n.shape));
      return "[" + names.join(" ") + "]";
    }

    private static function tree(space:PhaseSpace, s:VPP_Shape):String {
      var n:VPP_AABBNode = s.node;
      if (n.first_sync) return "none";
      for (var top:VPP_AABBNode = n; top.parent != null; top = top.parent) {}
      if (top === space.phase.dtree.root) return "dtree";
      return top === space.phase.stree.root ? "stree" : "lost";
    }

    private static function inner(s:Shape):VPP_Shape {
      return s.vpp_inner;
    }

    private static function pair(space:PhaseSpace, a:VPP_Shape, b:VPP_Shape, sleeping:Boolean, arbiter:VPP_Arbiter):VPP_AABBPair {
      var p:VPP_AABBPair = VPP_AABBPair.take();
      p.n1 = a.node;
      p.n2 = b.node;
      p.sleeping = sleeping;
      p.arb = arbiter;
      arbiter.pair = p;
      a.pairs.add(p);
      b.pairs.add(p);
      if (!sleeping) {
        p.next = space.phase.pairs;
        space.phase.pairs = p;
      }
      return p;
    }

    public function phase() {
      var space:PhaseSpace = new PhaseSpace();
      var check:PhaseCheck = new PhaseCheck();
      var rect:Shape = new Polygon(Polygon.rect(0, 0, 10, 5));
      var still:VPP_Body = space.enter(PhaseSpace.body(VPP_Flags.id_BodyType_DYNAMIC, 0, 0, [rect]));
      trace("before the first synchronisation: in", tree(space, inner(rect)), "waiting", inner(rect).node.synced);
      space.phase.sync_broadphase();
      trace("leaf of the box (0, 0)-(10, 5):", box(inner(rect).node), "in", tree(space, inner(rect)),
            "validations", space.validations);

      var passing:VPP_Body = space.enter(PhaseSpace.body(VPP_Flags.id_BodyType_DYNAMIC, 50, 0, [new Circle(1)]));
      var pooled:VPP_AABBNode = VPP_AABBNode.vpp_pool;
      space.leave(passing);
      trace("added and removed before a synchronisation: trees touched", space.phase.dtree.root !== inner(rect).node,
            "its leaf back in the pool", VPP_AABBNode.vpp_pool !== pooled && VPP_AABBNode.vpp_pool.shape == null,
            "syncs", space.phase.syncs);

      // One body per type and state, each with a unit circle.
      var kinds:Array = [["dynamic", VPP_Flags.id_BodyType_DYNAMIC, false], ["kinematic", VPP_Flags.id_BodyType_KINEMATIC, false],
                         ["static", VPP_Flags.id_BodyType_STATIC, false], ["sleeping", VPP_Flags.id_BodyType_DYNAMIC, true]];
      var bodies:Array = [];
      for each (var kind:Array in kinds) {
        var b:VPP_Body = space.enter(PhaseSpace.body(kind[1], 100 * bodies.length, 100, [new Circle(1)]));
        b.component.sleeping = kind[2];
        bodies.push(b);
      }
      space.phase.sync_broadphase();
      for (var i:int = 0; i < kinds.length; i++) trace(kinds[i][0], "body first placed in", tree(space, bodies[i].shapes.at(0)));
      var sleeper:VPP_Body = bodies[3];
      space.sleep(sleeper, false);
      trace("woken: queued", sleeper.shapes.at(0).node.synced, "still in", tree(space, sleeper.shapes.at(0)));
      space.phase.sync_broadphase();
      trace("woken, after synchronising: in", tree(space, sleeper.shapes.at(0)));
      trace("invariants:", check.problem(space));
      space.phase.moves = null;
      for each (var n:VPP_Shape in space.shapes()) n.node.moved = false;

      // Moves of the 10 by 5 box, whose leaf is (-3, -3)-(13, 8).
      var r:VPP_Shape = inner(rect);
      var moves:Array = [["by 3 right, onto the leaf's edge", 3, 0], ["back and 3 down", 0, 3], ["3 left and 3 up", -3, -3],
                         ["past the edge by 1e-9", 3.000000001, 0]];
      for each (var m:Array in moves) {
        space.move(still, m[1], m[2], 0);
        trace(m[0] + ": queued", r.node.synced, "syncs", chain(space.phase.syncs, false, [r]));
      }
      space.move(still, 20, 0, 0);
      space.retype(still, VPP_Flags.id_BodyType_STATIC);
      trace("moved on and made static while queued: syncs", chain(space.phase.syncs, false, [r]));
      space.phase.sync_broadphase();
      trace("synchronised: leaf", box(r.node), "in", tree(space, r));
      space.sleep(bodies[0], true);
      trace("a body falling asleep queues its leaf:", bodies[0].shapes.at(0).node.synced);
      space.phase.sync_broadphase();
      trace("asleep: in", tree(space, bodies[0].shapes.at(0)));

      // The validation runs even with nothing waiting, and what it queues is placed in the same call.
      space.phase.moves = null;
      for each (n in space.shapes()) n.node.moved = false;
      var before:int = space.validations;
      space.phase.sync_broadphase();
      trace("nothing waiting: validations", space.validations - before);
      var c0:VPP_Shape = bodies[1].shapes.at(0);
      bodies[1].posx += 50;
      bodies[1].invalidate_pos();
      space.syncAtValidation(c0);
      space.phase.sync_broadphase();
      trace("queued by the validation: placed at", box(c0.node), "waiting", c0.node.synced, "moved", c0.node.moved);

      // The order of `moves`: with it empty, the former syncs in their order; otherwise new leaves at
      // its head in the reverse order of processing, and a leaf already there stays once.
      var d:Array = [bodies[1].shapes.at(0), bodies[2].shapes.at(0), r];
      space.phase.moves = null;
      for each (n in space.shapes()) n.node.moved = false;
      for (i = 0; i < 3; i++) {
        var db:VPP_Body = d[i].body as VPP_Body;
        space.move(db, db.posx + 100, db.posy, 0);
      }
      var waiting:String = chain(space.phase.syncs, false, d);
      space.phase.sync_broadphase();
      trace("syncs", waiting, "became moves", chain(space.phase.moves, true, d));
      var e:VPP_Shape = bodies[3].shapes.at(0);
      for each (var moving:VPP_Shape in [d[0], e]) {
        var mb:VPP_Body = moving.body as VPP_Body;
        space.move(mb, mb.posx + 100, mb.posy, 0);
      }
      space.phase.sync_broadphase();
      d.push(e);
      trace("then s0 again and s3: moves", chain(space.phase.moves, true, d));
      trace("invariants:", check.problem(space));

      // The continuous stage: `sync` computes no box and the leaf is built from the stale one.
      var stale:VPP_Shape = bodies[0].shapes.at(0);
      space.sleep(bodies[0], false);
      space.phase.sync_broadphase();
      space.continuous = true;
      bodies[0].posx += 100;
      bodies[0].invalidate_pos();
      space.phase.sync(stale);
      trace("continuous stage: box stale", stale.zip_aabb, "queued", stale.node.synced);
      space.move(bodies[0], bodies[0].posx, bodies[0].posy + 100, 0);
      space.retype(bodies[0], VPP_Flags.id_BodyType_STATIC);
      space.phase.sync_broadphase();
      trace("queued by a type change, placed in the stage: leaf", box(stale.node), "box still stale", stale.zip_aabb,
            "in", tree(space, stale));
      space.continuous = false;
      // The next step's validation brings the box up to date and re-places the leaf.
      space.syncShapes(bodies[0]);
      space.phase.sync_broadphase();
      trace("after the stage: leaf", box(stale.node));

      // Removing a shape with an awake and a sleeping pair.
      var x:VPP_Shape = c0;
      var y:VPP_Shape = d[1];
      var z:VPP_Shape = e;
      var arbiters:Array = [new VPP_SensorArbiter(), new VPP_SensorArbiter(), new VPP_SensorArbiter()];
      var pxy:VPP_AABBPair = pair(space, x, y, false, arbiters[0]);
      var pxz:VPP_AABBPair = pair(space, x, z, true, arbiters[1]);
      var pyz:VPP_AABBPair = pair(space, y, z, false, arbiters[2]);
      (x.body as VPP_Body).wrap_shapes.remove(x.outer);
      trace("shape with an awake and a sleeping pair removed: its pairs released", pxy.n1 == null && pxz.n1 == null,
            "arbiters unlinked", arbiters[0].pair, arbiters[1].pair, "partners keep", y.pairs.length, z.pairs.length,
            "awake chain is the other pair", space.phase.pairs === pyz && pyz.next == null);
      trace("invariants:", check.problem(space));

      // Clearing with a waiting new shape, an awake and a sleeping pair.
      var fresh:Shape = new Circle(2);
      (y.body as VPP_Body).wrap_shapes.add(fresh);
      var sleepingPair:VPP_AABBPair = pair(space, y, r, true, new VPP_SensorArbiter());
      var all:Array = space.shapes();
      space.clear();
      var told:int = 0;
      for each (n in all) if (!n.material.shapes.has(n) && n.node == null) told++;
      trace("cleared:", told, "of", all.length, "shapes told they left, trees", space.phase.dtree.root, space.phase.stree.root,
            "chains", space.phase.syncs, space.phase.moves, space.phase.pairs);
      trace("pairs released, the sleeping one too:", pyz.n1 == null, sleepingPair.n1 == null && sleepingPair.n2 == null,
            "pair lists", y.pairs.length, z.pairs.length, r.pairs.length);
      trace("invariants:", check.problem(space), "free nodes", check.freeNodes, "of", check.nodesMade);
      // The shapes come back into a space with no pair of the old one.
      var again:VPP_Body = PhaseSpace.body(VPP_Flags.id_BodyType_DYNAMIC, 0, 0, [y.outer, r.outer]);
      space.enter(again);
      space.phase.sync_broadphase();
      trace("back in a space: pairs", y.pairs.length, r.pairs.length, "invariants:", check.problem(space));
    }
  }
}
