// The scene graph's per-frame work on a tree of 10,000 nodes (a stage, 10 layers of 9 groups of 110
// boxes): each frame moves the layers and groups, unites every box's bounds on the stage, hit-tests
// 1,000 points from the stage down and dispatches 1,000 bubbling events from boxes to the stage.
// Each kernel prints its name, its milliseconds over all frames and a checksum; the same sources run
// on Node through bench/ls_to_js.
import lumio.geom.Matrix;
import lumio.geom.Point;
import lumio.geom.Rectangle;
import lumio.utils.getTimer;

import skylark.display.DisplayObject;
import skylark.display.Sprite;
import skylark.display.Stage;
import skylark.events.Event;
import skylark.utils.RectangleUtil;

// A leaf of fixed size: its bounds are its rectangle's corners carried into the target space.
class Box extends DisplayObject {
  private static var sMatrix:Matrix = new Matrix();
  private static var sLocal:Rectangle = new Rectangle();

  private var _boxWidth:Number;
  private var _boxHeight:Number;

  public function Box(width:Number, height:Number) {
    super();
    _boxWidth = width;
    _boxHeight = height;
  }

  override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
    if (out == null) out = new Rectangle();
    getTransformationMatrix(targetSpace, sMatrix);
    sLocal.setTo(0, 0, _boxWidth, _boxHeight);
    return RectangleUtil.getBounds(sLocal, sMatrix, out);
  }
}

class TreeBench {
  public static const LAYERS:int = 10;
  public static const GROUPS:int = 9;
  public static const BOXES:int = 110;
  public static const FRAMES:int = 5;
  public static const PROBES:int = 1000;

  // The minimal standard generator: its products stay exact in a double.
  private var seed:Number = 1;
  private var stage:Stage = new Stage(1024, 768);
  private var layers:Vector.<Sprite> = new Vector.<Sprite>();
  private var groups:Vector.<Sprite> = new Vector.<Sprite>();
  private var boxes:Vector.<Box> = new Vector.<Box>();
  private var heard:int = 0;

  public function random(bound:int):int {
    seed = (seed * 16807) % 2147483647;
    return int(seed % bound);
  }

  public function build():void {
    for (var l:int = 0; l < LAYERS; l++) {
      var layer:Sprite = new Sprite();
      layer.x = random(100);
      layer.y = random(100);
      stage.addChild(layer);
      layers.push(layer);
      layer.addEventListener("poke", onPoke);
      for (var g:int = 0; g < GROUPS; g++) {
        var group:Sprite = new Sprite();
        group.x = random(900);
        group.y = random(600);
        group.scale = 0.5 + random(100) / 100;
        layer.addChild(group);
        groups.push(group);
        group.addEventListener("poke", onPoke);
        for (var b:int = 0; b < BOXES; b++) {
          var box:Box = new Box(4 + random(40), 4 + random(40));
          box.x = random(200) - 100;
          box.y = random(200) - 100;
          box.rotation = random(628) / 100;
          group.addChild(box);
          boxes.push(box);
        }
      }
    }
    stage.addEventListener("poke", onPoke);
  }

  private function onPoke(event:Event):void {
    heard++;
  }

  // Layers turn and groups drift a little every frame, so every transformation is stale.
  public function move(frame:int):void {
    for (var l:int = 0; l < layers.length; l++) layers[l].rotation = (frame + l) * 0.01;
    for (var g:int = 0; g < groups.length; g++) groups[g].x += (g % 3) - 1;
  }

  public function bounds(out:Rectangle):Number {
    stage.getBounds(stage, out);
    return out.x + out.y + out.width + out.height;
  }

  public function hits():Number {
    var point:Point = new Point();
    var found:Number = 0;
    for (var i:int = 0; i < PROBES; i++) {
      point.setTo(random(1024), random(768));
      var target:DisplayObject = stage.hitTest(point);
      if (target is Box) found += boxes.indexOf(target as Box);
      else if (target == stage) found += 0.5;
    }
    return found;
  }

  public function bubbles():int {
    heard = 0;
    for (var i:int = 0; i < PROBES; i++) boxes[random(boxes.length)].dispatchEventWith("poke", true, i);
    return heard;
  }

  public function run():void {
    build();
    var rect:Rectangle = new Rectangle();
    var boundsTime:int = 0, hitTime:int = 0, bubbleTime:int = 0;
    var boundsSum:Number = 0, hitSum:Number = 0, bubbleSum:Number = 0;
    for (var frame:int = 0; frame < FRAMES; frame++) {
      move(frame);
      var start:int = getTimer();
      boundsSum += bounds(rect);
      var mid:int = getTimer();
      hitSum += hits();
      var late:int = getTimer();
      bubbleSum += bubbles();
      var end:int = getTimer();
      boundsTime += mid - start;
      hitTime += late - mid;
      bubbleTime += end - late;
    }
    trace("bounds", boundsTime, Math.round(boundsSum * 1000));
    trace("hittest", hitTime, Math.round(hitSum));
    trace("bubble", bubbleTime, bubbleSum);
  }
}

new TreeBench().run();
