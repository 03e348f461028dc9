// The hero: a scene-graph sprite around one tree-animation player, with a facing and a scale that
// together set its scale, a command queue of its own verbs that level scripts fill (animations, waits,
// calls, walks, turns), a stepped walk towards a point, and its eyes: a blink every three to four
// seconds and mood eyes in place of the normal ones (PondwickCharacterEyes). A level ticks it once a
// game tick through `tickShortNames` or `tickLongNames`: walk, queue, player, blink, mood, in order.
package pondwick.core {
  import com.glidekit.GlideMax;
  import com.glidekit.easing.Linear;
  import lumio.utils.ByteArray;

  import pondwick.graphics.TreeAnim;
  import skylark.display.Sprite;

  public class PondwickCharacter extends Sprite {
    // Ticks per animation frame of the queue's durations, seconds per frame of its tween walks, and
    // the distance on both axes within which a stepped walk arrives.
    private static const TICKS_PER_FRAME:Number = 2.5;
    private static const SECONDS_PER_FRAME:Number = 0.041666666666666664;
    private static const ARRIVAL_DISTANCE:Number = 10;

    public var pondwick_graphics:TreeAnim;
    public var facing:int = 1;
    public var graphicsScale:Number = 1;
    public var animQueue:Vector.<Array>;
    public var currentItem:Array;
    public var timerQueue:int = -1;
    public var timerGotoQueue:int = 0;
    public var goto2dx:Number = NaN;
    public var goto2dy:Number = NaN;
    public var goto2ex:Number = NaN;
    public var goto2ey:Number = NaN;
    public var isResetQueue:Boolean = false;
    public var eyes:PondwickCharacterEyes;

    public function PondwickCharacter() {
      super();
      pondwick_graphics = new TreeAnim();
      pondwick_graphics.x = 0;
      pondwick_graphics.y = 0;
      addChild(pondwick_graphics);
      name = "HX";
      pondwick_graphics.name = "HX.ta_mc";
      animQueue = new Vector.<Array>();
      eyes = new PondwickCharacterEyes(pondwick_graphics);
    }

    public function remove():void {
      pondwick_graphics.removeFromParent(false);
      pondwick_graphics.removeAndDispose();
      pondwick_graphics = null;
      removeFromParent(false);
      animQueue.length = 0;
    }

    public function setScale(targetScale:Number):void {
      graphicsScale = targetScale;
      scaleX = facing * targetScale;
      scaleY = graphicsScale;
    }

    public function setFacing(targetFacing:int):void {
      if (targetFacing == facing) return;
      facing = targetFacing;
      scaleX = targetFacing * graphicsScale;
    }

    public function setScaleAndFacing(targetScale:Number, targetFacing:int):void {
      facing = targetFacing;
      graphicsScale = targetScale;
      scaleX = targetFacing * targetScale;
      scaleY = graphicsScale;
    }

    public function setPosition(targetX:Number, targetY:Number):void {
      x = targetX;
      y = targetY;
    }

    public function setPlaying(targetPlaying:int = 1, targetLoop:int = 0):void {
      pondwick_graphics.playing = targetPlaying;
      pondwick_graphics.loop = targetLoop;
    }

    public function setPositionAndPlaying(targetX:Number, targetY:Number, targetPlaying:int = 1, targetLoop:int = 0):void {
      x = targetX;
      y = targetY;
      pondwick_graphics.playing = targetPlaying;
      pondwick_graphics.loop = targetLoop;
    }

    public function setTargetAssets(value:Class, cp:Object = null):void { pondwick_graphics.setTargetAssets(value, cp); }

    // Eye following of the cursor is switched off: these keep the levels' calls working.
    public function eyeCursorFollowAllow(value:Boolean):void {}

    public function isEyeCursorFollowAllowed():Boolean { return false; }

    public function tickEyeCursor(shortNames:Boolean = true):void {}

    public function mrkniAllow(value:Boolean):void { eyes.blinkAllowed = value; }

    public function get mrkniCounter():int { return eyes.countdown; }

    public final function mrkni(shortnames:Boolean):void { eyes.close(shortnames); }

    public final function mrkniBack(shortnames:Boolean):void { eyes.reopen(shortnames); }

    public function moodAllow(value:Boolean):void { eyes.moodAllow(value); }

    public function setMood(value:int):void { eyes.setMood(value); }

    public final function changeTimeline(targetName:String, frame:int = 0, forceUpdate:Boolean = false):void {
      pondwick_graphics.changeTimeline(targetName, frame, forceUpdate, true);
    }

    public final function addQueue(queueObject:Array):void { animQueue.push(queueObject); }

    // Puts the record first; records of the verbs that may hold functions go in themselves, others as
    // copies, so the caller may change its array afterwards.
    public final function insQueue(queueObject:Array):void {
      var verb:* = queueObject[0];
      var holdsFunctions:Boolean = verb === "function" || verb === "fupd" || verb === "setAnim" || verb === "setAnimf";
      animQueue.unshift(holdsFunctions ? queueObject : copyData(queueObject) as Array);
    }

    public final function resetQueue():void {
      animQueue.length = 0;
      timerQueue = -1;
      GlideMax.killDelayedCallsTo(runQueue);
      GlideMax.killTweensOf(this, false, null);
      goto2ex = goto2ey = goto2dx = goto2dy = 0;
      isResetQueue = true;
    }

    public final function isPlayingQueue():uint { return animQueue.length; }

    // Starts the next record: each verb goes on at once (the next record starts in this call), after a
    // tick count, or when its tween walk completes. A count below zero goes on at once as well, so a
    // wait to the end of a one-frame animation does not stall the queue.
    public final function runQueue():void {
      isResetQueue = false;
      if (animQueue.length == 0) {
        currentItem = [];
        return;
      }
      currentItem = animQueue.shift();
      var item:Array = currentItem;
      var player:TreeAnim = pondwick_graphics;
      switch (String(item[0])) {
        case "play":
          changeTimeline(String(item[1]), 0, false);
          var duration:Number = Number(item[2]);
          // The placement is the record's own, read before a duration of 0 starts the next record.
          var placement:Object = item[3];
          if (duration == 0) runQueue();
          else if (duration == -1) countTicks(player.rate != 0 ? int((player.totalFrames - 1) * TICKS_PER_FRAME) - 1 : player.totalFrames - 2);
          else countTicks(ticks(item[2]));
          if (placement) {
            x = Number(placement.x);
            y = Number(placement.y);
            scaleX = Number(placement.scaleX);
            scaleY = Number(placement.scaleY);
          }
          return;
        case "wait":
          var waitTicks:int = ticks(item[1]);
          if (waitTicks == 0) runQueue();
          else countTicks(waitTicks);
          return;
        case "function":
          var call:Function = item[1] as Function;
          if (item[3]) call.apply(null, item[3] as Array);
          else call.call(this);
          if (isResetQueue) {
            timerQueue = -1;
          } else if (currentItem[2] == 0) {
            timerQueue = -1;
            runQueue();
          } else {
            countTicks(ticks(currentItem[2]));
          }
          return;
        case "goto2":
          changeTimeline(String(item[1]), 0, false);
          tweenWalk(item[2].x, item[2].y, item[3]);
          return;
        case "goto":
          changeTimeline(String(item[1]), 0, false);
          player.playing = 1;
          player.loop = 1;
          countTicks(steppedWalk(Number(item[2].x), Number(item[2].y), ticks(item[3]), true));
          return;
        case "moveto":
          x = Number(item[1].x);
          y = Number(item[1].y);
          if (item[2] == 0) runQueue();
          else countTicks(ticks(item[2]));
          return;
        case "scale":
          scaleX = Number(item[1]);
          scaleY = Number(item[2]);
          runQueue();
          return;
        case "facing toggle":
          facing = facing == 1 ? -1 : 1;
          scaleX = -scaleX;
          runQueue();
          return;
        case "facing":
          if ((item[1] == "left" && facing == 1) || (item[1] == "right" && facing == -1)) {
            facing = -facing;
            scaleX = -scaleX;
          }
          runQueue();
          return;
        case "setScale":
          setScale(Number(item[1]));
          runQueue();
          return;
        case "setFacing":
          setFacing(int(item[1]));
          runQueue();
          return;
        case "setScaleAndFacing":
          setScaleAndFacing(Number(item[1]), int(item[2]));
          runQueue();
          return;
        case "setPosition":
          setPosition(Number(item[1]), Number(item[2]));
          runQueue();
          return;
        case "setPlaying":
          setPlaying(int(item[1]), int(item[2]));
          runQueue();
          return;
        case "setPositionAndPlaying":
          setPositionAndPlaying(Number(item[1]), Number(item[2]), int(item[3]), int(item[4]));
          runQueue();
          return;
        case "setAnim":
        case "setAnimf":
          var frame:uint = item[2] is Function ? uint(item[2].call(this)) : (item[2] == null ? 0 : uint(item[2]));
          var animation:String = item[1] is Function ? String(item[1].call(this)) : String(item[1]);
          changeTimeline(animation, frame, item[0] == "setAnimf");
          player.playing = item[4] == null ? 1 : 0;
          if (item[3] == null) item[3] = -1;
          if (item[3] == 0) runQueue();
          else if (item[3] == -1) countTicks(player.rate != 0 ? int(player.totalFrames * TICKS_PER_FRAME) : player.totalFrames - 1);
          else countTicks(ticks(item[3]));
          return;
        case "setGoto":
          changeTimeline(String(item[1]), 0, false);
          player.playing = 1;
          tweenWalk(item[2], item[3], item[4]);
          return;
        case "setGoto2":
          if (item[1] != null) changeTimeline(String(item[1]), 0, false);
          player.playing = 1;
          player.loop = 1;
          countTicks(steppedWalk(Number(item[2]), Number(item[3]), ticks(item[4]), false));
          return;
      }
    }

    // A stepped walk, not touching the queue or the animation.
    public function setGoto(targetX:Number, targetY:Number, targetFrames:int):void {
      steppedWalk(targetX, targetY, ticks(targetFrames), false);
    }

    public function tickShortNames():void {
      tickGotoQueue();
      tickQueue();
      pondwick_graphics.tick(true);
      eyes.tick(true);
      eyes.tickMood();
    }

    public function tickLongNames():void {
      tickGotoQueue();
      tickQueue();
      pondwick_graphics.tick(true);
      eyes.tick(false);
    }

    // A deep copy through the object stream: what it carries of the record.
    private function copyData(data:Object):Object {
      var bytes:ByteArray = new ByteArray();
      bytes.writeObject(data);
      bytes.position = 0;
      return bytes.readObject();
    }

    // A duration in animation frames at 24 a second as ticks at 60, truncated; 0 when not a number.
    private static function ticks(value:*):int { return int(Number(value) * TICKS_PER_FRAME); }

    // A tick count after which the next record starts: 0 starts it at the next tick, a count below zero
    // at once.
    private function countTicks(count:int):void {
      if (count < 0) {
        timerQueue = -1;
        runQueue();
      } else {
        timerQueue = count;
      }
    }

    private function tweenWalk(targetX:*, targetY:*, frames:*):void {
      timerQueue = -1;
      GlideMax.to(this, Number(frames) * SECONDS_PER_FRAME, {"ease": Linear.easeNone, "x": targetX, "y": targetY, "onComplete": runQueue});
    }

    // Starts a stepped walk of `count` ticks. A walk of no ticks stands still when `stillWhenNone`, else
    // its unbounded step places the sprite at the target at the next tick.
    private function steppedWalk(targetX:Number, targetY:Number, count:int, stillWhenNone:Boolean):int {
      goto2ex = targetX;
      goto2ey = targetY;
      timerGotoQueue = count;
      if (count != 0 || !stillWhenNone) {
        goto2dx = (targetX - x) / count;
        goto2dy = (targetY - y) / count;
      } else {
        goto2dx = goto2dy = 0;
      }
      return count;
    }

    private function tickQueue():void {
      if (timerQueue > 0) timerQueue -= 1;
      if (timerQueue == 0) {
        timerQueue = -1;
        runQueue();
      }
    }

    private static function isStep(value:Number):Boolean { return value != 0 && value == value; }

    private function tickGotoQueue():void {
      var stepping:Boolean = isStep(goto2dx) || isStep(goto2dy);
      if (stepping) {
        x += goto2dx;
        y += goto2dy;
      }
      if (timerGotoQueue > 0) {
        timerGotoQueue -= 1;
        if (stepping && Math.abs(x - goto2ex) < ARRIVAL_DISTANCE && Math.abs(y - goto2ey) < ARRIVAL_DISTANCE) {
          arrive();
          timerGotoQueue = -1;
        }
      }
      if (timerGotoQueue == 0) {
        if (stepping) arrive();
        timerGotoQueue = -1;
      }
    }

    private function arrive():void {
      x = goto2ex;
      y = goto2ey;
      goto2dx = goto2dy = goto2ex = goto2ey = 0;
    }
  }
}
