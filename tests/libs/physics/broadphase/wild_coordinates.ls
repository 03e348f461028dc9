// Bodies placed at NaN and infinite coordinates (the engine stores them) stay in their trees without
// harm: their leaves get the empty box, which widens no parent and overlaps no leaf, so no NaN or
// infinity reaches the boxes the other shapes are found by; `sync` does not queue them again while
// they stay out there, and back at finite coordinates they get their widened box again. The tree's
// invariants are walked after each change.
package {
  import doubles.PhaseCheck;
  import doubles.PhaseSpace;

  import lumio.display.Sprite;

  import vodi.shape.Circle;
  import vodi.shape.Polygon;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.shape.VPP_Shape;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.util.VPP_Flags;

  public class wild_coordinates extends Sprite {
    private static function box(b:VPP_AABBNode):String {
      return "(" + b.minx + ", " + b.miny + ")-(" + b.maxx + ", " + b.maxy + ")";
    }

    private static function overlaps(a:VPP_AABBNode, b:VPP_AABBNode):Boolean {
      return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
    }

    // Whether every internal node's box is finite, and how many leaves the leaf's box overlaps.
    private static function finiteInside(n:VPP_AABBNode):Boolean {
      if (n == null || n.child1 == null) return true;
      return isFinite(n.minx) && isFinite(n.miny) && isFinite(n.maxx) && isFinite(n.maxy) && finiteInside(n.child1) &&
             finiteInside(n.child2);
    }

    public function wild_coordinates() {
      var space:PhaseSpace = new PhaseSpace();
      var check:PhaseCheck = new PhaseCheck();
      var others:Array = [];
      for (var i:int = 0; i < 12; i++) {
        var type:int = i % 3 == 0 ? VPP_Flags.id_BodyType_STATIC : VPP_Flags.id_BodyType_DYNAMIC;
        others.push(space.enter(PhaseSpace.body(type, 30 * i, 10 * (i % 4), [i % 2 == 0 ? new Circle(5) : new Polygon(Polygon.box(8, 6))])));
      }
      var wild:VPP_Body = space.enter(PhaseSpace.body(VPP_Flags.id_BodyType_DYNAMIC, 40, 10, [new Circle(3), new Polygon(Polygon.box(4, 4))]));
      space.phase.sync_broadphase();
      trace("before:", check.problem(space));
      var places:Array = [["NaN, 0", NaN, 0], ["0, NaN", 0, NaN], ["Infinity, 0", Infinity, 0], ["0, -Infinity", 0, -Infinity],
                          ["-Infinity, Infinity", -Infinity, Infinity], ["1e308, 0", 1e308, 0]];
      for each (var p:Array in places) {
        space.move(wild, p[1], p[2], 0);
        space.phase.sync_broadphase();
        var leaves:Array = [];
        var touched:int = 0;
        for (i = 0; i < wild.shapes.length; i++) {
          var s:VPP_Shape = wild.shapes.at(i);
          leaves.push(box(s.node));
          for each (var o:VPP_Body in others) if (overlaps(s.node, o.shapes.at(0).node)) touched++;
        }
        space.syncShapes(wild);
        trace("at", p[0] + ": leaves", leaves.join(" "), "overlapping leaves", touched, "inner boxes finite",
              finiteInside(space.phase.dtree.root) && finiteInside(space.phase.stree.root), "queued again",
              wild.shapes.at(0).node.synced, "invariants:", check.problem(space));
      }
      space.move(wild, 40, 10, 0);
      space.phase.sync_broadphase();
      trace("back at 40, 10: leaves", box(wild.shapes.at(0).node), box(wild.shapes.at(1).node), "invariants:",
            check.problem(space));
      for each (o in others) {
        space.move(o, NaN, NaN, NaN);
        space.phase.sync_broadphase();
      }
      trace("every other body at NaN: roots", box(space.phase.dtree.root), box(space.phase.stree.root),
            "invariants:", check.problem(space));
      while (space.bodies.length > 0) space.leave(space.bodies[0]);
      trace("all left:", check.problem(space), "free nodes", check.freeNodes, "of", check.nodesMade);
    }
  }
}
