// The step's speed on stacked and falling boxes, as PyramidTwin.cpp times Box2D and Chipmunk on the
// same scenes: a stack of 10 boxes, a base-20 pyramid (210 boxes), a rain of 1,000 boxes into a
// walled pit, a base-40 pyramid (820 boxes); sleeping off (a sleep delay beyond the run), world drags 0, 1/60 s with 10
// velocity and 10 position iterations, 600 steps each, on the real clock. Compiled ahead of time with
// the physics library; prints "library <scene> <steps/s> <checksum>", the checksum being the sum of
// the dynamic bodies' final x and y.
import lumio.utils.getTimer;

import vodi.Config;
import vodi.geom.Vec2;
import vodi.phys.Body;
import vodi.phys.BodyType;
import vodi.phys.Material;
import vodi.shape.Polygon;
import vodi.space.Space;

const STEPS:int = 600;
const BOX:Number = 10;
const FRICTION:Number = 0.5;

function box(s:Space, dynamic:Boolean, x:Number, y:Number, hw:Number, hh:Number):Body {
  var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
  b.shapes.add(new Polygon(Polygon.box(2 * hw, 2 * hh), new Material(0, FRICTION, FRICTION, 1)));
  b.space = s;
  return b;
}

function space():Space {
  var s:Space = new Space(Vec2.weak(0, 400));
  s.worldLinearDrag = 0;
  s.worldAngularDrag = 0;
  box(s, false, 0, 10, 4000, 10);
  return s;
}

// A column of count boxes of 20 px on the floor.
function stack(s:Space, count:int):Array {
  var ret:Array = [];
  for (var i:int = 0; i < count; i++) ret.push(box(s, true, 0, -BOX - 2 * BOX * i, BOX, BOX));
  return ret;
}

// Rows of base, base - 1, ... boxes of 20 px, 0.5 px apart sideways, each row centred on the one below.
function pyramid(s:Space, base:int):Array {
  var ret:Array = [];
  var pitch:Number = 2 * BOX + 0.5;
  for (var row:int = 0; row < base; row++) {
    var n:int = base - row;
    for (var i:int = 0; i < n; i++) ret.push(box(s, true, (i - (n - 1) / 2) * pitch, -BOX - 2 * BOX * row, BOX, BOX));
  }
  return ret;
}

// A pit 800 px wide between walls 1,000 px high; 25 columns of 40 boxes of 10 px a side, 24 px apart,
// each row shifted by 6 px from the one below, dropping from 300 px above the floor.
function rain(s:Space):Array {
  box(s, false, -410, -500, 10, 500);
  box(s, false, 410, -500, 10, 500);
  var ret:Array = [];
  for (var row:int = 0; row < 40; row++) {
    for (var column:int = 0; column < 25; column++) ret.push(box(s, true, -288 + 24 * column + 6 * (row % 2), -300 - 24 * row, 5, 5));
  }
  return ret;
}

function time(scene:String, build:Function):void {
  var s:Space = space();
  var bodies:Array = build(s);
  var start:int = getTimer();
  for (var i:int = 0; i < STEPS; i++) s.step(1 / 60, 10, 10);
  var took:Number = Math.max(getTimer() - start, 1) / 1000;
  var checksum:Number = 0;
  for each (var b:Body in bodies) checksum += b.position.x + b.position.y;
  trace("library", scene, (STEPS / took).toFixed(1), checksum.toFixed(6));
}

Config.sleepDelay = int.MAX_VALUE - 1000;
time("stack10", function(s:Space):Array { return stack(s, 10); });
time("pyramid20", function(s:Space):Array { return pyramid(s, 20); });
time("rain", rain);
time("pyramid40", function(s:Space):Array { return pyramid(s, 40); });
