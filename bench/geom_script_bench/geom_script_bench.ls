// The per-frame geometry work of a 2D GPU framework on the lumio.geom classes, compiled ahead of
// time: a tree of sprites whose world matrices are concatenated down the tree (Matrix.concat), whose
// corners are transformed to the stage (Matrix.transformPointToOutput) and whose stage bounds are
// merged (Rectangle.unionToOutput), and one Matrix3D product per draw batch (Matrix3D.append).
// Each kernel prints its name, milliseconds and a checksum; geom_script_bench.js is its Node.js twin.
import lumio.geom.Matrix;
import lumio.geom.Matrix3D;
import lumio.geom.Point;
import lumio.geom.Rectangle;

// A deterministic scene: sprite i hangs under sprite i / 4, with its own local matrix. The scene
// keeps its objects in fields, as a framework's display objects do.
class Scene {
  public static const SPRITES:int = 2000;
  public static const BATCH:int = 16;

  private var locals:Vector.<Matrix> = new Vector.<Matrix>();
  private var worlds:Vector.<Matrix> = new Vector.<Matrix>();
  private var parents:Vector.<int> = new Vector.<int>();
  private var corner:Point = new Point();
  private var stage:Point = new Point();
  private var bounds:Rectangle = new Rectangle();
  private var spriteBounds:Rectangle = new Rectangle();
  private var projection:Matrix3D =
      new Matrix3D(new <Number>[2 / 1920, 0, 0, 0, 0, -2 / 1080, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1]);
  private var modelView:Matrix3D = new Matrix3D();
  private var batchMatrix:Matrix3D = new Matrix3D();
  private var raw:Vector.<Number> = new Vector.<Number>(16);

  public function Scene() {
    for (var i:int = 0; i < SPRITES; i++) {
      var m:Matrix = new Matrix();
      m.createBox(1 + (i % 7) * 0.01, 1 - (i % 5) * 0.01, i * 0.01, (i % 40) * 3.5, (i % 30) * 2.25);
      locals.push(m);
      worlds.push(new Matrix());
      parents.push(i == 0 ? -1 : i >> 2);
    }
  }

  // World matrices: each sprite's local matrix followed by its parent's world matrix.
  public function concatPass(frame:int):Number {
    var sum:Number = 0;
    for (var i:int = 0; i < SPRITES; i++) {
      var world:Matrix = worlds[i];
      world.copyFrom(locals[i]);
      world.tx += frame * 0.5;
      var parent:int = parents[i];
      if (parent >= 0) world.concat(worlds[parent]);
      sum += world.tx;
    }
    return sum;
  }

  // The four corners of each sprite's 64 x 32 quad on the stage.
  public function pointPass():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < SPRITES; i++) {
      var world:Matrix = worlds[i];
      for (var k:int = 0; k < 4; k++) {
        corner.setTo((k & 1) * 64, (k >> 1) * 32);
        world.transformPointToOutput(corner, stage);
        sum += stage.x + stage.y;
      }
    }
    return sum;
  }

  // The stage bounds of the scene: each sprite's translated quad merged in.
  public function unionPass():Number {
    bounds.setEmpty();
    for (var i:int = 0; i < SPRITES; i++) {
      var world:Matrix = worlds[i];
      spriteBounds.setTo(world.tx, world.ty, 64, 32);
      bounds.unionToOutput(spriteBounds, bounds);
    }
    return bounds.width + bounds.height;
  }

  // One model-view-projection product per batch of sprites.
  public function matrix3DPass():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < SPRITES; i += BATCH) {
      var world:Matrix = worlds[i];
      raw[0] = world.a; raw[1] = world.b; raw[4] = world.c; raw[5] = world.d;
      raw[10] = 1; raw[12] = world.tx; raw[13] = world.ty; raw[15] = 1;
      modelView.copyRawDataFrom(raw);
      batchMatrix.copyFrom(modelView);
      batchMatrix.append(projection);
      batchMatrix.copyRawDataTo(raw);
      sum += raw[12] + raw[13];
    }
    return sum;
  }
}

function now():Number { return new Date().time; }
function report(name:String, ms:Number, sum:Number):void { trace(name, ms, sum); }

const FRAMES:int = 1000;
var scene:Scene = new Scene();
var totals:Array = [0, 0, 0, 0];
var times:Array = [0, 0, 0, 0];
// Each kernel is timed over all its frames at once: one frame's pass takes well under the clock's
// millisecond, so timing passes one by one would add up rounding. The world matrices the other
// passes read are the last frame's.
var t0:Number = now();
for (var frame:int = 0; frame < FRAMES; frame++) totals[0] += scene.concatPass(frame);
var t1:Number = now();
for (frame = 0; frame < FRAMES; frame++) totals[1] += scene.pointPass();
var t2:Number = now();
for (frame = 0; frame < FRAMES; frame++) totals[2] += scene.unionPass();
var t3:Number = now();
for (frame = 0; frame < FRAMES; frame++) totals[3] += scene.matrix3DPass();
var t4:Number = now();
times[0] = t1 - t0;
times[1] = t2 - t1;
times[2] = t3 - t2;
times[3] = t4 - t3;
report("concat", times[0], totals[0]);
report("points", times[1], totals[1]);
report("union", times[2], totals[2]);
report("matrix3d", times[3], totals[3]);
report("frame", times[0] + times[1] + times[2] + times[3], totals[0] + totals[1] + totals[2] + totals[3]);
