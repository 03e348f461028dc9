// Whole steps of the physics engine on two resting scenes, under gravity 600 px/s² at 1/60 s with 10
// velocity and 10 position iterations, sleep kept off so that every step does all its work: a stack
// of 10 boxes of 40 px on a static floor, and a pyramid of 210 such boxes with a base of 20. Each
// scene is built and stepped 60 times before the clock starts, then 600 steps are timed.
// Compiled ahead of time with the physics library at the shipping level. Prints per scene its name,
// the steps a second and the sum of the boxes' final heights (a checksum of what the steps did);
// StepTwin.cpp runs the same scenes in Box2D.
import lumio.utils.getTimer;

import vodi.Config;
import vodi.geom.Vec2;
import vodi.phys.Body;
import vodi.phys.BodyType;
import vodi.shape.Polygon;
import vodi.space.Space;

function scene(rows:Array):Array {
  var s:Space = new Space(Vec2.weak(0, 600));
  var floor:Body = new Body(BodyType.STATIC, Vec2.weak(0, 400));
  floor.shapes.add(new Polygon(Polygon.box(2000, 20)));
  floor.space = s;
  var boxes:Array = [];
  for (var row:int = 0; row < rows.length; row++) {
    var count:int = rows[row];
    for (var k:int = 0; k < count; k++) {
      var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak((k - (count - 1) / 2) * 42, 370 - 40 * row));
      b.shapes.add(new Polygon(Polygon.box(40, 40)));
      b.space = s;
      boxes.push(b);
    }
  }
  return [s, boxes];
}

function run(name:String, rows:Array):void {
  var built:Array = scene(rows);
  var s:Space = built[0];
  for (var i:int = 0; i < 60; i++) s.step(1 / 60, 10, 10);
  var start:int = getTimer();
  for (i = 0; i < 600; i++) s.step(1 / 60, 10, 10);
  var ms:int = getTimer() - start;
  var sum:Number = 0;
  for each (var b:Body in built[1]) sum += b.position.y;
  trace(name, Math.round(600 * 1000 / Math.max(ms, 1)), sum.toFixed(1));
}

Config.sleepDelay = 1000000;
run("stack10", [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]);
var pyramid:Array = [];
for (var n:int = 20; n > 0; n--) pyramid.push(n);
run("pyramid20", pyramid);
