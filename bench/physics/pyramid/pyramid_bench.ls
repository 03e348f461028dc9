// The step's speed on stacked, falling and floating bodies, as PyramidTwin.cpp times Box2D and
// Chipmunk on the same scenes (1 m = 40 px): a stack of 10 boxes, a base-20 pyramid (210 boxes), a
// rain of 1,000 boxes into a walled pit and a base-40 pyramid (820 boxes), each at 1/60 s with 10
// velocity and 10 position iterations; a walled pit where a hero ball runs into 43 blocks at 0.04 s
// with 12/12; 70 balls and boxes drifting without gravity in a walled room at 0.04 s with 2/2.
// Sleeping off (a sleep delay beyond the run), world drags 0, 600 steps each, on the real clock.
// Runs compiled ahead of time with the physics library and on the interpreter; prints
// "library <scene> <steps/s> <checksum>", the checksum being the sum of the dynamic bodies' final x
// and y.
import lumio.utils.getTimer;

import vodi.Config;
import vodi.geom.Vec2;
import vodi.phys.Body;
import vodi.phys.BodyType;
import vodi.phys.Material;
import vodi.shape.Circle;
import vodi.shape.Polygon;
import vodi.space.Space;

const STEPS:int = 600;
const BOX:Number = 10;
const FRICTION:Number = 0.5;
const GRAVITY:Number = 400;

function material(friction:Number, elasticity:Number):Material {
  return new Material(elasticity, friction, friction, 1);
}

// A box of half sizes hw and hh, of friction 0.5 and elasticity 0 unless m is given.
function box(s:Space, dynamic:Boolean, x:Number, y:Number, hw:Number, hh:Number, m:Material = null):Body {
  var b:Body = new Body(dynamic ? BodyType.DYNAMIC : BodyType.STATIC, Vec2.weak(x, y));
  b.shapes.add(new Polygon(Polygon.box(2 * hw, 2 * hh), m ? m : material(FRICTION, 0)));
  b.space = s;
  return b;
}

function ball(s:Space, x:Number, y:Number, r:Number, m:Material):Body {
  var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(x, y));
  b.shapes.add(new Circle(r, null, m));
  b.space = s;
  return b;
}

function ground(s:Space):void {
  box(s, false, 0, 10, 4000, 10);
}

// The height of a pile's row of 20 px boxes: each row sunk into the one below by the slop, the
// library's resting depth, as PyramidTwin.cpp sets the other engines' rows within their skins (faces
// that only meet are no contact yet).
function rowY(row:int):Number {
  return -BOX + Config.collisionSlop - (2 * BOX - Config.collisionSlop) * row;
}

// A column of count boxes of 20 px on the floor.
function stack(s:Space, count:int):Array {
  ground(s);
  var ret:Array = [];
  for (var i:int = 0; i < count; i++) ret.push(box(s, true, 0, rowY(i), BOX, BOX));
  return ret;
}

// Rows of base, base - 1, ... boxes of 20 px, 0.5 px apart sideways, each row centred on the one below.
function pyramid(s:Space, base:int):Array {
  ground(s);
  var ret:Array = [];
  var pitch:Number = 2 * BOX + 0.5;
  for (var row:int = 0; row < base; row++) {
    var n:int = base - row;
    for (var i:int = 0; i < n; i++) ret.push(box(s, true, (i - (n - 1) / 2) * pitch, rowY(row), BOX, BOX));
  }
  return ret;
}

// A pit 800 px wide between walls 1,000 px high; 25 columns of 40 boxes of 10 px a side, 24 px apart,
// each row shifted by 6 px from the one below, dropping from 300 px above the floor.
function rain(s:Space):Array {
  ground(s);
  box(s, false, -410, -500, 10, 500);
  box(s, false, 410, -500, 10, 500);
  var ret:Array = [];
  for (var row:int = 0; row < 40; row++) {
    for (var column:int = 0; column < 25; column++) ret.push(box(s, true, -288 + 24 * column + 6 * (row % 2), -300 - 24 * row, 5, 5));
  }
  return ret;
}

// A pit 420 px wide between walls 300 px high; 43 blocks of 30 x 20 px in rows of 9, 8, ... 3 and a
// last one on top, 2 px apart sideways; a hero ball of radius 12 running in from the left at 300 px/s.
function pit(s:Space):Array {
  ground(s);
  box(s, false, -220, -150, 10, 150);
  box(s, false, 220, -150, 10, 150);
  var ret:Array = [];
  for (var row:int = 0; row < 8; row++) {
    var n:int = row < 7 ? 9 - row : 1;
    for (var i:int = 0; i < n; i++) ret.push(box(s, true, 60 + (i - (n - 1) / 2) * 32, -10 - 20 * row, 15, 10));
  }
  var hero:Body = ball(s, -180, -12, 12, material(FRICTION, 0));
  hero.velocity = Vec2.weak(300, 0);
  ret.push(hero);
  return ret;
}

// A walled room of 600 x 400 px without gravity; 7 rows of 10 bodies 50 px apart, balls of radius 8
// and boxes of 16 px in turn, elasticity 0.5, friction 0.3, each moving at up to 100 px/s along both
// axes by its index.
function drift(s:Space):Array {
  var m:Material = material(0.3, 0.5);
  box(s, false, 0, -210, 310, 10, m);
  box(s, false, 0, 210, 310, 10, m);
  box(s, false, -310, 0, 10, 220, m);
  box(s, false, 310, 0, 10, 220, m);
  var ret:Array = [];
  for (var i:int = 0; i < 70; i++) {
    var x:Number = -225 + 50 * (i % 10);
    var y:Number = -150 + 50 * int(i / 10);
    var b:Body = i % 2 == 0 ? ball(s, x, y, 8, m) : box(s, true, x, y, 8, 8, m);
    b.velocity = Vec2.weak((37 * i) % 201 - 100, (53 * i) % 201 - 100);
    ret.push(b);
  }
  return ret;
}

function time(scene:String, build:Function, gravity:Number, dt:Number, iterations:int):void {
  var s:Space = new Space(Vec2.weak(0, gravity));
  s.worldLinearDrag = 0;
  s.worldAngularDrag = 0;
  var bodies:Array = build(s);
  var start:int = getTimer();
  for (var i:int = 0; i < STEPS; i++) s.step(dt, iterations, iterations);
  var took:Number = Math.max(getTimer() - start, 1) / 1000;
  var checksum:Number = 0;
  for each (var b:Body in bodies) checksum += b.position.x + b.position.y;
  trace("library", scene, (STEPS / took).toFixed(1), checksum.toFixed(6));
}

Config.sleepDelay = int.MAX_VALUE - 1000;
time("stack10", function(s:Space):Array { return stack(s, 10); }, GRAVITY, 1 / 60, 10);
time("pyramid20", function(s:Space):Array { return pyramid(s, 20); }, GRAVITY, 1 / 60, 10);
time("rain", rain, GRAVITY, 1 / 60, 10);
time("pyramid40", function(s:Space):Array { return pyramid(s, 40); }, GRAVITY, 1 / 60, 10);
time("pit", pit, GRAVITY, 0.04, 12);
time("drift", drift, 0, 0.04, 2);
