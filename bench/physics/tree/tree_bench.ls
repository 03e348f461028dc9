// The tree broad phase keeping up with moving shapes: 5,000 shapes (circles of radius 2 to 12 and
// upright boxes of 4 to 24 px a side, one per dynamic body) scattered over 2,000 px square and filed
// in a tree phase before the clock starts; then 200 frames, in each of which the next 1,000 shapes in
// turn have their boxes moved by up to 2 px each way (as a step's validation leaves them) and are
// synchronised, the phase re-places every leaf whose shape left its box, and the moved leaves are
// handed over as the pair finder takes them. The phase alone is timed, as its twin times Box2D's
// tree given the same boxes.
// Compiled ahead of time with the physics library. Prints "tree", the frames' milliseconds and the
// number of leaves re-placed; TreeTwin.cpp gives Box2D's dynamic tree the same boxes and moves.
import lumio.system.System;
import lumio.utils.getTimer;

import vodi.geom.Vec2;
import vodi.shape.Circle;
import vodi.shape.Polygon;
import vodi.shape.Shape;

import vpp_vodi.dynamics.VPP_Arbiter;
import vpp_vodi.geom.VPP_AABB;
import vpp_vodi.phys.VPP_Body;
import vpp_vodi.shape.VPP_Shape;
import vpp_vodi.space.VPP_AABBNode;
import vpp_vodi.space.VPP_BroadphaseSpace;
import vpp_vodi.space.VPP_DynAABBPhase;
import vpp_vodi.util.VPP_Flags;

// The least a space does for its phase here: nothing to validate, never in the continuous stage, no
// pair ever handed over (the benchmark runs no pair walk).
class BenchSpace implements VPP_BroadphaseSpace {
  public function BenchSpace() {}
  public function validation():void {}
  public function continuousStage():Boolean { return false; }
  public function narrowPhase(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter, continuous:Boolean):VPP_Arbiter {
    return null;
  }
  public function continuousEvent(s1:VPP_Shape, s2:VPP_Shape, stat:Boolean, in_arb:VPP_Arbiter, continuous:Boolean):VPP_Arbiter {
    return null;
  }
}

class Scene {
  public var shapes:Vector.<VPP_Shape> = new Vector.<VPP_Shape>();
  public var phase:VPP_DynAABBPhase = new VPP_DynAABBPhase(new BenchSpace());
  private var seed:uint = 2026;

  // A linear congruential generator, as the twin's.
  private function uniform():Number {
    seed = uint(seed * 1664525 + 1013904223);
    return seed / 4294967296;
  }

  public function Scene(count:int) {
    for (var i:int = 0; i < count; i++) {
      var x:Number = 2000 * uniform();
      var y:Number = 2000 * uniform();
      var shape:Shape;
      if (uniform() < 0.5) {
        shape = new Circle(2 + 10 * uniform());
      } else {
        var w:Number = 4 + 20 * uniform();
        shape = new Polygon(Polygon.box(w, 4 + 20 * uniform()));
      }
      var b:VPP_Body = new VPP_Body();
      b.type = VPP_Flags.id_BodyType_DYNAMIC;
      b.posx = x;
      b.posy = y;
      b.wrap_shapes.add(shape);
      b.addedToSpace();
      shapes.push(shape.vpp_inner);
      phase.insert(shape.vpp_inner);
    }
    phase.sync_broadphase();
    handOver();
  }

  private function handOver():void {
    while (phase.moves != null) {
      var n:VPP_AABBNode = phase.moves;
      phase.moves = n.mnext;
      n.mnext = null;
      n.moved = false;
    }
  }

  // The frames; answers how many leaves were re-placed.
  public function run(frames:int, moved:int):int {
    var replaced:int = 0;
    var next:int = 0;
    var count:int = shapes.length;
    for (var f:int = 0; f < frames; f++) {
      for (var k:int = 0; k < moved; k++) {
        var s:VPP_Shape = shapes[next];
        var dx:Number = 4 * uniform() - 2;
        var dy:Number = 4 * uniform() - 2;
        var box:VPP_AABB = s.aabb;
        box.minx += dx;
        box.maxx += dx;
        box.miny += dy;
        box.maxy += dy;
        phase.sync(s);
        if (s.node.synced) replaced++;
        next++;
        if (next == count) next = 0;
      }
      phase.sync_broadphase();
      handOver();
    }
    return replaced;
  }
}

var scene:Scene = new Scene(5000);
// The collection that filing 5,000 shapes leaves under way is finished before the clock starts, as
// the twin's set-up leaves nothing pending: the frames make no object, so nothing in them would drive
// its marking to an end, and every link they store would pay the marking barrier all along.
System.pauseForGCIfCollectionImminent(0.25);
var start:int = getTimer();
var replaced:int = scene.run(200, 1000);
trace("tree", getTimer() - start, replaced);
