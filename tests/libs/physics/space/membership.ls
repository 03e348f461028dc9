// Bodies, shapes and compounds in and out of a space as script code moves them: the lists each body
// type lands in, moves between spaces, type changes inside and outside a space, shapes added to and
// taken from a member body (its leaf in the tree phase, the tree each leaf's body state selects),
// equal callback-type lists sharing one set with its use count, nested compounds entering and leaving
// whole, refused cycles of compounds, `breakApart`, sleeping after the rest delay and waking, the
// read-only live list refusing `filter` and `clear`, and a body at NaN coordinates beside others.
package {
  import lumio.display.Sprite;

  import testsupport.attempt;
  import testsupport.errorText;

  import vodi.Config;
  import vodi.callbacks.CbType;
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;
  import vodi.phys.Compound;
  import vodi.shape.Circle;
  import vodi.shape.Polygon;
  import vodi.shape.Shape;
  import vodi.space.Space;

  import vpp_vodi.phys.VPP_Body;
  import vpp_vodi.space.VPP_AABBNode;
  import vpp_vodi.space.VPP_DynAABBPhase;
  import vpp_vodi.space.VPP_Space;
  import vpp_vodi.util.VNPList_VPP_Body;

  public class membership extends Sprite {
    private static function ids(list:VNPList_VPP_Body):String {
      var shown:Array = [];
      for (var n:* = list.head; n != null; n = n.next) shown.push(n.elt.outer.toString());
      return "[" + shown.join(",") + "]";
    }

    // Where the space keeps a body: which of its lists name it.
    private static function where(s:Space, b:Body):String {
      var inner:VPP_Space = s.vpp_inner;
      var r:VPP_Body = b.vpp_inner;
      return "live " + int(inner.live.has(r)) + " kinematics " + int(inner.kinematics.has(r)) + " staticsleep " +
             int(inner.staticsleep.has(r)) + " sleeping " + int(r.component.sleeping);
    }

    // The leaves of a tree, each as its body's text and whether its box holds the shape's.
    private static function leaves(n:VPP_AABBNode, out:Array):Array {
      if (n == null) return out;
      if (n.height == -1) {
        var b:* = n.shape.aabb;
        var holds:Boolean = n.minx <= b.minx && n.miny <= b.miny && n.maxx >= b.maxx && n.maxy >= b.maxy;
        out.push((n.shape.body as VPP_Body).outer + (holds ? "" : "!"));
        return out;
      }
      leaves(n.child1, out);
      return leaves(n.child2, out);
    }

    private static function trees(s:Space):String {
      var phase:VPP_DynAABBPhase = s.vpp_inner.bphase as VPP_DynAABBPhase;
      phase.sync_broadphase();
      return "dynamic " + leaves(phase.dtree.root, []).sort().join(",") + " static " +
             leaves(phase.stree.root, []).sort().join(",");
    }

    private static function ball(type:BodyType, x:Number = 0):Body {
      var b:Body = new Body(type, Vec2.weak(x, 0));
      b.shapes.add(new Circle(1));
      return b;
    }

    public function membership() {
      var s:Space = new Space();
      var d:Body = ball(BodyType.DYNAMIC, 0);
      var st:Body = ball(BodyType.STATIC, 10);
      var k:Body = ball(BodyType.KINEMATIC, 20);
      for each (var b:Body in [d, st, k]) {
        trace(b.type, "added", s.bodies.add(b), "again", s.bodies.add(b), where(s, b), "waket",
              b.vpp_inner.component.waket, "kinematic delay", b.vpp_inner.kinematicDelaySleep, "space", b.space === s);
      }
      trace("lists: bodies", s.bodies.length, "live", ids(s.vpp_inner.live) == "[" + d + "]", "the static body validated once:",
            "box", st.vpp_inner.zip_aabb, st.vpp_inner.aabb.minx, "mass", st.vpp_inner.zip_mass, "sweeps frozen",
            st.vpp_inner.sweepFrozen, "the others not", d.vpp_inner.sweepFrozen, k.vpp_inner.sweepFrozen);

      // A step: the static body falls asleep at once, the kinematic one a step later.
      s.step(1 / 60);
      trace("step 1:", "static", where(s, st), "; kinematic", where(s, k), "; trees", trees(s) ==
            "dynamic " + [d, k].sort().join(",") + " static " + st);
      s.step(1 / 60);
      trace("step 2: kinematic", where(s, k));

      // Type changes in the space, and outside one.
      d.velocity = Vec2.weak(3, 4);
      d.type = BodyType.STATIC;
      trace("dynamic to static:", where(s, d), "velocity", d.velocity.x, d.velocity.y);
      d.type = BodyType.KINEMATIC;
      trace("static to kinematic:", where(s, d), "first of kinematics", s.vpp_inner.kinematics.head.elt === d.vpp_inner);
      d.type = BodyType.DYNAMIC;
      trace("kinematic to dynamic:", where(s, d), "live", s.liveBodies.length);
      var free:Body = new Body();
      free.velocity = Vec2.weak(1, 2);
      free.type = BodyType.STATIC;
      trace("out of a space: static keeps velocity", free.velocity.x, free.velocity.y, "type null gives",
            (free.type = null, free.type));

      // A move to another space goes through the first space's list.
      var other:Space = new Space();
      d.space = other;
      trace("moved: first space has", s.bodies.length, "other has", other.bodies.length, "other's live",
            other.liveBodies.length, "first's live", s.liveBodies.length);
      d.space = s;

      // Shapes added to and taken from a member body.
      var box:Polygon = new Polygon(Polygon.box(2, 2));
      d.shapes.add(box);
      trace("shape added in a space: leaf", box.vpp_inner.node != null, "trees (the kinematic body asleep)", trees(s),
            "bodies", d, k, st);
      d.shapes.remove(box);
      trace("shape taken out: leaf", box.vpp_inner.node, "its cbSet", box.vpp_inner.cbSet);

      // Equal callback-type lists share one set, counted by its users.
      var sensor:CbType = new CbType();
      var heavy:CbType = new CbType();
      var p:Body = ball(BodyType.DYNAMIC, 40);
      var q:Body = ball(BodyType.DYNAMIC, 50);
      p.space = s;
      q.space = s;
      trace("bodies share ANY_BODY's set:", p.vpp_inner.cbSet === d.vpp_inner.cbSet, "count", p.vpp_inner.cbSet.count,
            "shapes share another", p.shapes.at(0).vpp_inner.cbSet === q.shapes.at(0).vpp_inner.cbSet,
            p.shapes.at(0).vpp_inner.cbSet !== p.vpp_inner.cbSet, "count", p.shapes.at(0).vpp_inner.cbSet.count);
      p.cbTypes.add(heavy);
      p.cbTypes.add(sensor);
      q.cbTypes.add(sensor);
      q.cbTypes.add(heavy);
      trace("added in either order: shared", p.vpp_inner.cbSet === q.vpp_inner.cbSet, "count", q.vpp_inner.cbSet.count,
            "types", p.cbTypes, "ANY_BODY's set now", d.vpp_inner.cbSet.count);
      q.cbTypes.remove(heavy);
      trace("one type taken: apart", p.vpp_inner.cbSet !== q.vpp_inner.cbSet, "counts", p.vpp_inner.cbSet.count,
            q.vpp_inner.cbSet.count, "registered sets", s.vpp_inner.cbsets.cbsets.size());
      p.space = null;
      trace("left the space: no set", p.vpp_inner.cbSet, "registered sets", s.vpp_inner.cbsets.cbsets.size(),
            "listed by its type", sensor.vpp_inner.interactors.length);

      // Nested compounds enter and leave whole.
      var outerC:Compound = new Compound();
      var innerC:Compound = new Compound();
      var deep:Compound = new Compound();
      var ob:Body = ball(BodyType.DYNAMIC, 60);
      var ib:Body = ball(BodyType.KINEMATIC, 70);
      var db:Body = ball(BodyType.STATIC, 80);
      ob.compound = outerC;
      ib.compound = innerC;
      db.compound = deep;
      innerC.compound = outerC;
      deep.compound = innerC;
      trace("depths", outerC.vpp_inner.depth, innerC.vpp_inner.depth, deep.vpp_inner.depth);
      var before:int = s.liveBodies.length;
      outerC.space = s;
      var visited:Array = [];
      s.visitBodies(function(x:Body):void { visited.push(x === ob ? "ob" : x === ib ? "ib" : x === db ? "db" : "top"); });
      var compounds:Array = [];
      s.visitCompounds(function(x:Compound):void { compounds.push(x === outerC ? "outer" : x === innerC ? "inner" : "deep"); });
      trace("compound in: spaces", ob.space === s, ib.space === s, db.space === s, deep.space === s, "live grew by",
            s.liveBodies.length - before, "visits", visited.join(" "), compounds.join(" "), "top-level bodies",
            s.bodies.length);
      attempt("a compound into itself", function():* { return outerC.compounds.add(outerC); });
      attempt("into its own member", function():* { deep.compounds.add(outerC); return outerC.compound; });
      trace("after the refusals: outer's parent", outerC.compound, "deep's members", deep.compounds.length,
            "outer still in the space", outerC.space === s);
      trace("a compound's body added to its own space's list:", s.bodies.add(ib), "compound kept",
            ib.compound === innerC, "inner's bodies", innerC.bodies.length, "top-level bodies", s.bodies.length);
      ib.compound = deep;
      innerC.breakApart();
      trace("inner broken apart: deep's parent", deep.compound === outerC, "deep's depth kept", deep.vpp_inner.depth,
            "inner empty", innerC.compounds.length, innerC.space, innerC.compound, "bodies in the space",
            db.space === s, ib.space === s);
      outerC.space = null;
      trace("compound out: spaces", ob.space, db.space, ib.space, "live", s.liveBodies.length, "its members kept",
            outerC.bodies.length, outerC.compounds.length, deep.bodies.length);
      var elsewhere:Space = new Space();
      outerC.space = s;
      elsewhere.bodies.add(ob);
      trace("a compound's body added to another space: leaves its compound", ob.compound, outerC.bodies.length,
            "in the other space", ob.space === elsewhere, elsewhere.bodies.length, "the first space's live",
            s.liveBodies.length);
      elsewhere.compounds.add(deep);
      trace("a sub-compound too:", deep.compound, outerC.compounds.length, deep.space === elsewhere, db.space === elsewhere);
      outerC.space = null;

      // Rest and waking: after the rest delay the body sleeps, a new velocity wakes it.
      var rest:Space = new Space();
      var still:Body = ball(BodyType.DYNAMIC);
      still.space = rest;
      var steps:int = 0;
      while (!still.isSleeping && steps < 100) {
        rest.step(1 / 60);
        steps++;
      }
      trace("fell asleep after", steps, "steps (delay", Config.sleepDelay + ")", "live", rest.liveBodies.length,
            "island", still.vpp_inner.component.island != null, "trees", trees(rest) == "dynamic  static " + still);
      still.velocity = Vec2.weak(0, 1);
      trace("woken:", still.isSleeping, "live", rest.liveBodies.length, "waket", still.vpp_inner.component.waket,
            "stamp", rest.timeStamp, "trees", trees(rest) == "dynamic " + still + " static ");

      // The live list is a read-only view: filter and clear go past each refusal and raise it once.
      var calls:int = 0;
      attempt("live filter", function():* { return rest.liveBodies.filter(function(x:Body):Boolean { calls++; return false; }); });
      attempt("live clear", function():* { rest.liveBodies.clear(); return rest.liveBodies.length; });
      trace("filter asked", calls, "times; live", rest.liveBodies.length, "bodies", rest.bodies.length);

      // A body at NaN coordinates among others: its leaf holds nothing, no NaN reaches the others.
      var wild:Space = new Space();
      var nan:Body = ball(BodyType.DYNAMIC);
      nan.position = Vec2.weak(NaN, 0);
      var left:Body = ball(BodyType.DYNAMIC, -5);
      var right:Body = ball(BodyType.STATIC, 5);
      for each (var w:Body in [nan, left, right]) w.space = wild;
      for (var i:int = 0; i < 3; i++) wild.step(1 / 60);
      var phase:VPP_DynAABBPhase = wild.vpp_inner.bphase as VPP_DynAABBPhase;
      trace("NaN body:", trees(wild) == "dynamic " + [left, nan + "!"].sort().join(",") + " static " + right,
            "its leaf empty", VPP_DynAABBPhase.isEmpty(nan.shapes.at(0).vpp_inner.node), "others",
            left.position.x, left.position.y, right.position.x, "pairs", phase.pairs);
    }
  }
}
