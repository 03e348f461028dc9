// The space's queries and its two broad phases: 5,000 static shapes (circles of radius 2 to 12 and
// upright boxes of 4 to 24 px a side, one per body) scattered over 2,000 px square in a space on the
// tree phase and in one on the sweep-and-prune phase; per phase, 3 frames of 10,000 box queries
// (40 px square, every shape whose box meets it) and 3 frames of 10,000 ray casts (200 px long, the
// nearest hit); then a rain of 1,000 boxes onto a floor stepped 60 times at 1/60 s on each phase.
// Compiled ahead of time with the physics library. Prints, per kernel, "NAME MS COUNT": the
// milliseconds of all its frames and what they found (box queries: shapes, rays: hits, rain: the
// bodies asleep at the end); QueriesTwin.cpp does the same with Box2D's dynamic tree and world.
import lumio.utils.getTimer;

import vodi.geom.AABB;
import vodi.geom.Ray;
import vodi.geom.Vec2;
import vodi.phys.Body;
import vodi.phys.BodyType;
import vodi.shape.Circle;
import vodi.shape.Polygon;
import vodi.shape.Shape;
import vodi.shape.ShapeList;
import vodi.space.Broadphase;
import vodi.space.Space;

class Bench {
  private static const FRAMES:int = 3;
  private static const QUERIES:int = 10000;
  private var seed:uint = 2026;

  // A linear congruential generator, as the twin's.
  private function uniform():Number {
    seed = uint(seed * 1664525 + 1013904223);
    return seed / 4294967296;
  }

  private function scatter(phase:Broadphase):Space {
    seed = 2026;
    var space:Space = new Space(null, phase);
    for (var i:int = 0; i < 5000; i++) {
      var x:Number = 2000 * uniform();
      var y:Number = 2000 * uniform();
      var shape:Shape;
      if (uniform() < 0.5) {
        shape = new Circle(2 + 10 * uniform());
      } else {
        var w:Number = 4 + 20 * uniform();
        shape = new Polygon(Polygon.box(w, 4 + 20 * uniform()));
      }
      var b:Body = new Body(BodyType.STATIC, Vec2.weak(x, y));
      b.shapes.add(shape);
      b.space = space;
    }
    return space;
  }

  private function boxes(name:String, space:Space):void {
    seed = 7;
    var found:int = 0;
    var output:ShapeList = new ShapeList();
    var box:AABB = new AABB(0, 0, 40, 40);
    space.shapesInAABB(box, false, false, null, output);
    output.clear();
    var start:int = getTimer();
    for (var f:int = 0; f < FRAMES; f++) {
      for (var q:int = 0; q < QUERIES; q++) {
        box.x = 1960 * uniform();
        box.y = 1960 * uniform();
        space.shapesInAABB(box, false, false, null, output);
        found += output.length;
        output.clear();
      }
    }
    trace(name, getTimer() - start, found);
  }

  private function rays(name:String, space:Space):void {
    seed = 11;
    var hits:int = 0;
    var ray:Ray = new Ray(Vec2.weak(0, 0), Vec2.weak(1, 0));
    ray.maxDistance = 200;
    var start:int = getTimer();
    for (var f:int = 0; f < FRAMES; f++) {
      for (var q:int = 0; q < QUERIES; q++) {
        ray.origin.setxy(2000 * uniform(), 2000 * uniform());
        var a:Number = 2 * Math.PI * uniform();
        ray.direction.setxy(Math.cos(a), Math.sin(a));
        var hit:* = space.rayCast(ray);
        if (hit != null) {
          hits++;
          hit.dispose();
        }
      }
    }
    trace(name, getTimer() - start, hits);
  }

  // A 100 x 10 grid of 6 x 6 boxes falling onto a floor 100 px below; the bodies asleep at the end.
  private function rain(name:String, phase:Broadphase):void {
    var space:Space = new Space(Vec2.weak(0, 600), phase);
    var floor:Body = new Body(BodyType.STATIC);
    floor.shapes.add(new Polygon(Polygon.rect(-50, 400, 1100, 20)));
    floor.space = space;
    for (var i:int = 0; i < 1000; i++) {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(5 + (i % 100) * 10 + (int(i / 100) % 2) * 3, 290 + int(i / 100) * 10));
      b.shapes.add(new Polygon(Polygon.box(6, 6)));
      b.space = space;
    }
    var start:int = getTimer();
    for (var s:int = 0; s < 60; s++) space.step(1 / 60);
    var asleep:int = 0;
    space.visitBodies(function (body:Body):void { if (body.isSleeping) asleep++; });
    trace(name, getTimer() - start, asleep);
  }

  public function Bench() {
    for each (var phase:Broadphase in [Broadphase.DYNAMIC_AABB_TREE, Broadphase.SWEEP_AND_PRUNE]) {
      var label:String = phase == Broadphase.DYNAMIC_AABB_TREE ? "tree" : "sweep";
      var space:Space = scatter(phase);
      boxes(label + "_boxes", space);
      rays(label + "_rays", space);
    }
    rain("tree_rain", Broadphase.DYNAMIC_AABB_TREE);
    rain("sweep_rain", Broadphase.SWEEP_AND_PRUNE);
  }
}

new Bench();
