// The juggler's per-frame work: 500 sprites moved, scaled and faded by 500 endless yo-yo tweens,
// one advanceTime of 1/60 s a frame; then 500 pooled tweens made through the juggler's property
// objects, each replaced by a new one when it completes (every tween lasts 20 to 59 frames), and
// 500 repeating delayed calls. Each kernel prints its name, its milliseconds over all frames and a
// checksum; the same sources run on Node through bench/ls_to_js.
import lumio.utils.getTimer;

import skylark.animation.DelayedCall;
import skylark.animation.Juggler;
import skylark.animation.Transitions;
import skylark.animation.Tween;
import skylark.display.Sprite;

class JugglerBench {
  public static const OBJECTS:int = 500;
  public static const FRAMES:int = 2000;
  public static const STEP:Number = 1 / 60;

  private var sprites:Vector.<Sprite> = new Vector.<Sprite>();
  private var juggler:Juggler = new Juggler();
  private var completed:int = 0;
  private var calls:int = 0;

  public function JugglerBench() {
    for (var i:int = 0; i < OBJECTS; i++) sprites[i] = new Sprite();
  }

  public function positions():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < OBJECTS; i++) sum += sprites[i].x + sprites[i].y + sprites[i].alpha + sprites[i].scaleX;
    return Math.round(sum * 1000);
  }

  public function yoyo():Number {
    for (var i:int = 0; i < OBJECTS; i++) {
      var tween:Tween = new Tween(sprites[i], 0.5 + (i % 7) * 0.25, Transitions.EASE_IN_OUT);
      tween.moveTo(1920 - i, 1080 - i);
      tween.scaleTo(2);
      tween.fadeTo(0.25);
      tween.repeatCount = 0;
      tween.reverse = true;
      juggler.add(tween);
    }
    for (var frame:int = 0; frame < FRAMES; frame++) juggler.advanceTime(STEP);
    juggler.purge();
    return positions();
  }

  private function startTween(index:int):void {
    var sprite:Sprite = sprites[index];
    juggler.tween(sprite, (20 + (index * 13 + completed) % 40) * STEP, {
      x: (index * 37 + completed) % 1920, y: (index * 53 + completed) % 1080,
      transition: Transitions.EASE_OUT, onComplete: onTweenComplete, onCompleteArgs: [index]
    });
  }

  private function onTweenComplete(index:int):void {
    completed++;
    startTween(index);
  }

  public function pooled():Number {
    for (var i:int = 0; i < OBJECTS; i++) startTween(i);
    for (var frame:int = 0; frame < FRAMES; frame++) juggler.advanceTime(STEP);
    juggler.purge();
    return positions() + completed;
  }

  private function onCall(index:int):void {
    calls += index;
  }

  public function delayedCalls():Number {
    for (var i:int = 0; i < OBJECTS; i++) juggler.repeatCall(onCall, (1 + i % 30) * STEP, 0, i);
    for (var frame:int = 0; frame < FRAMES; frame++) juggler.advanceTime(STEP);
    juggler.purge();
    return calls;
  }

  public function run():void {
    var start:int = getTimer();
    var yoyoSum:Number = yoyo();
    var mid:int = getTimer();
    var pooledSum:Number = pooled();
    var late:int = getTimer();
    var callSum:Number = delayedCalls();
    var end:int = getTimer();
    trace("tweens", mid - start, yoyoSum);
    trace("pooled", late - mid, pooledSum);
    trace("calls", end - late, callSum);
  }
}

new JugglerBench().run();
