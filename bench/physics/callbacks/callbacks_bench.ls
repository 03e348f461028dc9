// Steps of the physics engine with and without interaction listeners, under gravity 600 px/s² at
// 1/60 s with 10 velocity and 10 position iterations, sleep kept off: a pyramid of 210 boxes of 40 px
// with a base of 20 on a static floor (its rows sunk into one another by the slop, sunkRowY), and a
// rain of 500 circles of radius 6 falling into an open box.
// Each scene is stepped 300 times with nothing listening, then built again and stepped 300 times with
// a BEGIN, an ONGOING and an END listener on every pair of bodies, each handler counting its calls.
// Compiled ahead of time with the physics library at the shipping level. Prints per scene its name,
// the steps a second without and with listeners, and the BEGIN, ONGOING and END counts;
// CallbacksTwin.cpp runs the same scenes in Box2D with a contact listener counting the same events.
import lumio.utils.getTimer;

import vodi.Config;
import vodi.callbacks.CbEvent;
import vodi.callbacks.CbType;
import vodi.callbacks.InteractionCallback;
import vodi.callbacks.InteractionListener;
import vodi.callbacks.InteractionType;
import vodi.geom.Vec2;
import vodi.phys.Body;
import vodi.phys.BodyType;
import vodi.shape.Circle;
import vodi.shape.Polygon;
import vodi.space.Space;

var counts:Array = [0, 0, 0];

function staticBox(s:Space, x:Number, y:Number, w:Number, h:Number):void {
  var b:Body = new Body(BodyType.STATIC, Vec2.weak(x, y));
  b.shapes.add(new Polygon(Polygon.box(w, h)));
  b.space = s;
}

function pyramid(s:Space):void {
  staticBox(s, 0, 400, 2000, 20);
  for (var row:int = 0; row < 20; row++) {
    var count:int = 20 - row;
    for (var k:int = 0; k < count; k++) {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak((k - (count - 1) / 2) * 42, sunkRowY(390, 20, row)));
      b.shapes.add(new Polygon(Polygon.box(40, 40)));
      b.space = s;
    }
  }
}

// 25 columns of 20 circles above a box 400 px wide, a little apart and offset row by row.
function rain(s:Space):void {
  staticBox(s, 0, 400, 420, 20);
  staticBox(s, -210, 200, 20, 420);
  staticBox(s, 210, 200, 20, 420);
  for (var i:int = 0; i < 500; i++) {
    var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(-180 + (i % 25) * 15 + (int(i / 25) % 2) * 5, -400 + int(i / 25) * 15));
    b.shapes.add(new Circle(6));
    b.space = s;
  }
}

function counter(index:int):Function {
  return function(cb:InteractionCallback):void {
    counts[index]++;
  };
}

function timed(build:Function, listening:Boolean):int {
  var s:Space = new Space(Vec2.weak(0, 600));
  build(s);
  if (listening) {
    var events:Array = [CbEvent.BEGIN, CbEvent.ONGOING, CbEvent.END];
    for (var e:int = 0; e < 3; e++) {
      new InteractionListener(events[e], InteractionType.ANY, CbType.ANY_BODY, CbType.ANY_BODY, counter(e)).space = s;
    }
  }
  var start:int = getTimer();
  for (var i:int = 0; i < 300; i++) s.step(1 / 60, 10, 10);
  return Math.round(300 * 1000 / Math.max(getTimer() - start, 1));
}

function run(name:String, build:Function):void {
  var bare:int = timed(build, false);
  counts = [0, 0, 0];
  var heard:int = timed(build, true);
  trace(name, bare, heard, counts[0], counts[1], counts[2]);
}

Config.sleepDelay = 1000000;
run("pyramid20", pyramid);
run("rain500", rain);
