// The display node that plays the game's packed part animations. One player shows one named
// animation at a time, decoding each frame on demand straight from the loaded collection in fast
// memory: a key frame rebuilds the part tree (shared images, or any quad, looked up by name, container
// sprites from the player's pool), an update frame changes only the matrix values and alphas it carries. Frames
// advance on the game's tick at the animation's rate (every tick at rate 0, else on phases 0 and 3 of
// the shell's five-tick cycle), and a command queue chains animations, waits, calls and movements.
//
// Record layout, as the file store indexes it: the rate byte at `pAssetIndexDict[name]`, the uint16
// length of the frame table after it, then one int32 per frame (the frame's offset from
// `pAnimbaHeads[name]`, where the frame data begins). A frame is its kind byte (0 key, 1 update) and
// its entries: in a key frame 1 image (name, a b c d x y, optional 10 and alpha), 2 group (the same
// without a name), 99 group end, 98 frame end; in an update frame one change list per part (codes 10
// alpha, 11-14 a-d, 15 x, 16 y, each with a float, in that order) closed by 9. Every read is checked
// against the installed block, so damaged records end their frame with a console line.
package pondwick.graphics {
  import com.glidekit.GlideMax;
  import com.glidekit.easing.Ease;
  import com.glidekit.easing.Linear;
  import com.glidekit.easing.Power1;
  import lumio.geom.Matrix;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import vex2.intrinsics.memory.*;

  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;
  import skylark.display.Quad;
  import skylark.display.Sprite;

  public class TreeAnim extends Sprite {
    // Ticks per animation frame of the queue's timers, and seconds per frame of its tweens.
    private static const TICKS_PER_FRAME:Number = 2.5;
    private static const SECONDS_PER_FRAME:Number = 1 / 24;

    // The bytes of the record format.
    private static const KEY_FRAME:int = 0;
    private static const IMAGE_PART:int = 1;
    private static const GROUP_PART:int = 2;
    private static const END_OF_CHANGES:int = 9;
    private static const ALPHA:int = 10;
    private static const CHANGE_A:int = 11;
    private static const CHANGE_Y:int = 16;
    private static const END_OF_KEY_FRAME:int = 98;
    private static const END_OF_GROUP:int = 99;

    // The names of a collection's image parts by the position of their length byte, and the names of
    // container sprites by number: read or made once, so that warm frames make no strings.
    private static var _namedBlock:ByteArray;
    private static var _namedLength:uint = 0;
    private static var _namesAt:Dictionary;
    private static var _containerNames:Vector.<String> = new Vector.<String>();

    public var facing:int = 1;
    public var graphicsScale:Number = 1;
    public var writeDebug:Boolean = false;
    public var writeQueue:Boolean = false;
    public var lastFrame:int = 0;
    public var currentFrame:int = 0;
    public var masterFrame:int = 0;
    public var totalFrames:int = 0;
    public var isKF:Boolean = false;
    public var playing:int = 1;
    public var loop:int = 1;
    public var ticktock:int = 0;
    public var rate:int = 1;
    public var timerQueue:int = 0;

    private var _total:int = 0;
    private var _parentPointer:DisplayObjectContainer;
    private var _parts:Vector.<DisplayObject>;
    private var _lastPartX:Vector.<Number>;
    private var _lastPartY:Vector.<Number>;
    private var _tempMatrix:Matrix;
    private var _spritePool:Vector.<Sprite>;
    private var _spriteTotal:int = 0;
    private var _op:int = 0;
    private var _opmain:int = 0;
    private var _asname:String = "";
    private var _hp:uint = 0;
    // The end of the installed block (the store's `memoryba`, which the collection reader installs as
    // fast memory), taken when a frame is decoded: no read goes past it.
    private var _memoryEnd:uint = 0;

    public var targetAssets:Class;
    public var childrenDict:Object;
    public var currentTimeLine:String = "";
    public var fEnd:Function;
    public var fUpd:Function;
    public var fIgn:Function;
    public var fSgn:Function;

    public var animQueue:Vector.<Array>;
    public var currentItem:Array;
    public var fn:Function;
    public var goto2dx:Number = NaN;
    public var goto2dy:Number = NaN;
    public var goto2ex:Number = NaN;
    public var goto2ey:Number = NaN;

    public function TreeAnim() {
      super();
      resetVars(false);
    }

    public function setTargetAssets(value:Class, cp:Object = null):void {
      targetAssets = value;
      childrenDict = cp != null ? cp : Object(value).instance.childrenDict;
    }

    // Switches to another animation at `frame`. A name the collection lacks leaves an empty timeline:
    // its frame count is 0, so it never advances and nothing is read for it.
    public function changeTimeline(targetName:String, frame:int = 0, forceRedraw:Boolean = false, doUpdate:Boolean = true):void {
      if (!forceRedraw && targetName == currentTimeLine) return;
      currentFrame = -1;
      if (currentTimeLine != "") removeTree();
      var last:String = currentTimeLine;
      var store:DataSaverBin = DataSaverBin.instance;
      currentTimeLine = targetName;
      totalFrames = int(store.pAnimbaTF[targetName]);
      rate = int(store.pAnimbaRates[targetName]);
      playing = 1;
      if (store.pAnimbaHeads[targetName]) {
        if (doUpdate) gotoAndStop(frame, true);
      } else {
        Console.instance.write("ERROR - NO ANIMATION WITH NAME:" + targetName + " last:" + last);
      }
    }

    public function gotoAndStop(frameNumber:int, doUpdate:Boolean = true):void {
      lastFrame = currentFrame;
      if (totalFrames <= 0) return;
      if (frameNumber >= totalFrames) {
        if (loop == 1) {
          frameNumber = 0;
        } else {
          frameNumber = totalFrames - 1;
          if (playing != 0) playing = 0;
          if (fEnd != null) {
            fEnd();
            return;
          }
        }
      }
      currentFrame = frameNumber;
      if (doUpdate) {
        var store:DataSaverBin = DataSaverBin.instance;
        _memoryEnd = store.memoryba.length;
        _hp = uint(store.pAssetIndexDict[currentTimeLine]) + 3 + 4 * currentFrame;
        if (!readable(4)) return;
        _hp = uint(store.pAnimbaHeads[currentTimeLine] + li32(_hp));
        update();
      }
    }

    public function nextFrame():void { gotoAndStop(currentFrame + 1, true); }

    public function tick(doNextFrame:Boolean = true):void {
      ticktock = AppBase.instance.sRoot.ticktock;
      tickQueue();
      if (rate == 0 || ticktock == 0 || ticktock == 3) {
        masterFrame = 1;
        if (playing != 0 && doNextFrame) nextFrame();
      } else {
        masterFrame = 0;
      }
    }

    public function getCurrentFrame():uint { return uint(currentFrame); }

    public function remove(doTweens:Boolean = true):void {
      if (doTweens) {
        GlideMax.killTweensOf(this);
        resetQueue();
      }
      playing = 0;
      currentFrame = 0;
      totalFrames = 0;
      currentTimeLine = "";
      removeTree();
    }

    public function removeAndDispose():void {
      remove(true);
      resetVars(true);
    }

    public function setScale(targetScale:Number):void {
      graphicsScale = targetScale;
      scaleX = facing * targetScale;
      scaleY = targetScale;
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
      scaleY = targetScale;
    }

    public function setPosition(targetX:Number, targetY:Number):void {
      x = targetX;
      y = targetY;
    }

    public function setPlaying(targetPlaying:int = 1, targetLoop:int = 0):void {
      playing = targetPlaying;
      loop = targetLoop;
    }

    public function setPositionAndPlaying(targetX:Number, targetY:Number, targetPlaying:int = 1, targetLoop:int = 0):void {
      x = targetX;
      y = targetY;
      loop = targetLoop;
      playing = targetPlaying;
    }

    // The parts of the tree, in the order the last key frame made them (for tools and tests).
    public function get partCount():int { return _total; }

    public function partAt(index:int):DisplayObject { return _parts[index]; }

    // --- the command queue -------------------------------------------------------------------------

    public function addQueue(queueObject:Array):void { animQueue.push(queueObject); }

    // Empties the queue and stops its movement; the running timer is cleared too, so a wait of the
    // old queue cannot start a command of the next one.
    public function resetQueue():void {
      animQueue.length = 0;
      GlideMax.killDelayedCallsTo(runQueue);
      GlideMax.killTweensOf(this);
      goto2dx = goto2dy = goto2ex = goto2ey = 0;
      timerQueue = -1;
    }

    public function isPlayingQueue():uint { return animQueue.length; }

    // Starts the next command. Each verb completes at once (the next command starts in this call),
    // after a timer in ticks, or when its movement tween ends; a wait of no ticks goes on at once.
    public function runQueue():void {
      if (writeQueue) Console.instance.write("TA " + name + " runQueue animQueue.length:" + animQueue.length);
      if (animQueue.length == 0) return;
      currentItem = animQueue.shift();
      var item:Array = currentItem;
      switch (String(item[0])) {
        case "play":
        case "playf":
          if (item[2] == undefined) item[2] = -1;
          changeTimeline(String(item[1]), 0, item[0] == "playf", true);
          playing = 1;
          waitFrames(Number(item[2]), -1);
          return;
        case "fupd":
          fUpd = item[1] as Function;
          runQueue();
          return;
        case "gotoframe":
          gotoAndStop(int(item[1]), true);
          runQueue();
          return;
        case "isplaying":
          playing = item[1] == 0 ? 0 : 1;
          runQueue();
          return;
        case "isloop":
          loop = item[1] == 0 ? 0 : 1;
          runQueue();
          return;
        case "wait":
          waitTicks(int(Number(item[1]) * TICKS_PER_FRAME));
          return;
        case "function":
          fn = item[1] as Function;
          fn.apply(item[5] ? item[5] : null, item[3] is Array ? item[3] : []);
          waitCall();
          return;
        case "functionS":
          this[String(item[1])]();
          waitCall();
          return;
        case "moveto":
          x = Number(item[1].x);
          y = Number(item[1].y);
          waitTicks(int(item[2]));
          return;
        case "goto2":
          changeTimeline(String(item[1]), 0, false, true);
          playing = 1;
          loop = item[5] == 0 ? 0 : 1;
          tweenTo(item[2].x, item[2].y, Number(item[3]), Linear.easeNone);
          return;
        case "goto":
          changeTimeline(String(item[1]), 0, false, true);
          playing = 1;
          loop = item[5] == 0 ? 0 : 1;
          moveInLine(Number(item[2].x), Number(item[2].y), int(Number(item[3]) * TICKS_PER_FRAME));
          return;
        case "facing toggle":
          if (writeQueue) Console.instance.write("facing toggle from scaleX:" + scaleX);
          scaleX = scaleX == 1 ? -1 : 1;
          runQueue();
          return;
        case "facing":
          if (item[1] == "left" && scaleX == 1) scaleX = -1;
          else if (item[1] == "right" && scaleX == -1) scaleX = 1;
          runQueue();
          return;
        case "remove":
          remove(true);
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
          GlideMax.killTweensOf(this);
          setPosition(Number(item[1]), Number(item[2]));
          runQueue();
          return;
        case "setPlaying":
          setPlaying(int(item[1]), int(item[2]));
          runQueue();
          return;
        case "setPositionAndPlaying":
          GlideMax.killTweensOf(this);
          setPositionAndPlaying(Number(item[1]), Number(item[2]), int(item[3]), int(item[4]));
          runQueue();
          return;
        case "setAnim":
        case "setAnimf":
          var start:uint = 0;
          if (item[2] is Function) {
            fn = item[2] as Function;
            start = uint(fn());
          } else if (item[2] != undefined) {
            start = uint(item[2]);
          }
          if (item[3] == undefined) item[3] = -1;
          changeTimeline(String(item[1]), start, item[0] == "setAnimf", true);
          playing = item[4] == undefined ? 1 : 0;
          waitFrames(Number(item[3]), 0);
          return;
        case "setGoto2":
          changeTimeline(String(item[1]), 0, false, true);
          playing = 1;
          if (item[6]) loop = item[6] == 0 ? 0 : 1;
          var ease:Ease = easeOf(item[5]);
          if (ease != null) tweenTo(item[2], item[3], Number(item[4]), ease);
          return;
        case "setGoto":
          changeTimeline(String(item[1]), 0, false, true);
          playing = 1;
          loop = 1;
          moveInLine(Number(item[2]), Number(item[3]), int(Number(item[4]) * TICKS_PER_FRAME));
          return;
      }
    }

    // The wait of "play" (endBias -1: to the end is the last frame's start) and "setAnim" (endBias 0:
    // the end of the last frame): 0 goes on at once, -1 to the end, n frames otherwise ("play" counts
    // ticks at rate 0).
    private function waitFrames(frames:Number, endBias:int):void {
      if (frames == 0) {
        runQueue();
      } else if (frames == -1) {
        waitTicks(rate == 0 ? totalFrames - 1 : int((totalFrames + endBias) * TICKS_PER_FRAME));
      } else {
        waitTicks(rate == 0 && endBias == -1 ? int(frames) : int(frames * TICKS_PER_FRAME));
      }
    }

    // The wait after "function" and "functionS", read from the current command after the call: the
    // called function may have started the queue anew.
    private function waitCall():void {
      var wait:* = currentItem[2];
      if (wait == 0) runQueue();
      else waitTicks(int(Number(wait) * TICKS_PER_FRAME));
    }

    private function waitTicks(ticks:int):void {
      if (ticks <= 0) {
        runQueue();
      } else {
        timerQueue = ticks;
      }
    }

    private static function easeOf(code:*):Ease {
      if (code == undefined || code == 0) return Linear.easeNone;
      if (code == 1) return Power1.easeIn;
      if (code == 2) return Power1.easeOut;
      if (code == 3) return Power1.easeInOut;
      return null;
    }

    private function tweenTo(targetX:*, targetY:*, frames:Number, ease:Ease):void {
      GlideMax.to(this, frames * SECONDS_PER_FRAME, {"ease": ease, "x": targetX, "y": targetY, "onComplete": runQueue});
    }

    // A straight-line movement of `ticks` equal steps, ending exactly on the end point; no steps and
    // the next command at once when there are no ticks.
    private function moveInLine(endX:Number, endY:Number, ticks:int):void {
      goto2ex = endX;
      goto2ey = endY;
      if (ticks > 0) {
        goto2dx = (endX - x) / ticks;
        goto2dy = (endY - y) / ticks;
      } else {
        goto2dx = goto2dy = 0;
      }
      waitTicks(ticks);
    }

    private static function isStep(value:Number):Boolean { return value != 0 && value == value; }

    private function tickQueue():void {
      var moving:Boolean = isStep(goto2dx) || isStep(goto2dy);
      if (moving) {
        x += goto2dx;
        y += goto2dy;
      }
      timerQueue -= 1;
      if (timerQueue != 0) return;
      if (moving) {
        x = goto2ex;
        y = goto2ey;
        goto2dx = goto2dy = goto2ex = goto2ey = 0;
      }
      timerQueue = -1;
      runQueue();
    }

    // --- the tree and its pool ---------------------------------------------------------------------

    private function fromPool():Sprite {
      return _spritePool.length > 0 ? _spritePool.pop() : new Sprite();
    }

    private function toPool(sprite:Sprite):void { _spritePool.push(sprite); }

    private function resetPool():void {
      if (_spritePool != null) {
        for (var i:int = 0; i < _spritePool.length; ++i) _spritePool[i].dispose();
      }
      _spritePool = null;
    }

    private function resetVars(deleteSpritePool:Boolean = false):void {
      name = "ta_mc";
      childrenDict = {};
      _tempMatrix = new Matrix();
      _parts = new Vector.<DisplayObject>();
      _lastPartX = new Vector.<Number>();
      _lastPartY = new Vector.<Number>();
      animQueue = new Vector.<Array>();
      _spriteTotal = 0;
      if (deleteSpritePool) resetPool();
      else if (_spritePool == null) _spritePool = new Vector.<Sprite>();
      facing = 1;
      graphicsScale = 1.0;
      currentTimeLine = "";
      rate = 1;
      playing = 1;
      loop = 1;
      ticktock = 0;
    }

    private function update():void {
      if (currentTimeLine == "" || !readable(1)) return;
      _op = li8(_hp);
      _hp += 1;
      if (_op == KEY_FRAME) {
        keyFrameUpdate();
        isKF = true;
      } else {
        updateFrameUpdate();
        isKF = false;
      }
      if (fUpd != null) fUpd();
    }

    private function removeTree():void {
      for (var i:int = 0; i < _total; ++i) {
        var part:DisplayObject = _parts[i];
        if (part == null) continue;
        part.removeFromParent(false);
        var container:Sprite = part as Sprite;
        if (container != null) {
          container.name = "";
          toPool(container);
          _parts[i] = null;
        }
      }
      _total = 0;
      _spriteTotal = 0;
      _parts.length = 0;
      _lastPartX.length = 0;
      _lastPartY.length = 0;
    }

    // --- the frame decoder -------------------------------------------------------------------------

    // Whether `count` bytes lie at `_hp` inside the installed block; a frame that would read past it
    // ends with one console line.
    private function readable(count:uint):Boolean {
      if (_hp + count <= _memoryEnd) return true;
      Console.instance.write("ERROR TA frame " + currentFrame + " of " + currentTimeLine + " reads past the collection at " + _hp);
      return false;
    }

    private function keyFrameUpdate():void {
      removeTree();
      _parentPointer = this;
      keyFrameUpdateParts();
    }

    private function keyFrameUpdateParts():void {
      while (readable(1)) {
        _op = li8(_hp);
        _opmain = _op;
        _hp += 1;
        if (_opmain == IMAGE_PART) {
          if (!readable(1)) return;
          _asname = read8bitTextDomain();
          var image:Quad = childrenDict[_asname] as Quad;
          if (image == null) {
            Console.instance.write("ERROR KUP:" + currentFrame + " name:" + _asname + " MCNAME:" + name);
            return;
          }
          if (!readable(24)) return;
          _parts[_total] = image;
          _tempMatrix = image.transformationMatrix;
          if (writeDebug) Console.instance.write("Ok KUP:" + currentFrame + " name:" + _asname);
          var px:Number = image.pivotX;
          var py:Number = image.pivotY;
          readMatrix(_tempMatrix);
          _tempMatrix.tx = _lastPartX[_total] - (_tempMatrix.a * px + _tempMatrix.c * py);
          _tempMatrix.ty = _lastPartY[_total] - (_tempMatrix.b * px + _tempMatrix.d * py);
          image.transformationMatrix = _tempMatrix;
          if (!readAlpha(image)) return;
          _parentPointer.addChild(image);
          if (fIgn != null) fIgn(_asname, _tempMatrix);
          _total += 1;
        } else if (_opmain == GROUP_PART) {
          if (!readable(24)) return;
          var sprite:Sprite = fromPool();
          _parts[_total] = sprite;
          while (_containerNames.length <= _spriteTotal) _containerNames.push("S" + _containerNames.length);
          sprite.name = _containerNames[_spriteTotal];
          _spriteTotal += 1;
          if (writeDebug) Console.instance.write("kf HOLD name:" + sprite.name + " / " + _total);
          _tempMatrix = sprite.transformationMatrix;
          readMatrix(_tempMatrix);
          _tempMatrix.tx = _lastPartX[_total];
          _tempMatrix.ty = _lastPartY[_total];
          sprite.transformationMatrix = _tempMatrix;
          if (!readAlpha(sprite)) return;
          _parentPointer.addChild(sprite);
          _parentPointer = sprite;
          if (fSgn != null) fSgn(sprite, _tempMatrix, _total);
          _total += 1;
        } else if (_opmain == END_OF_GROUP) {
          // A group end with no open group is ignored: the tree's root has no parent to return to.
          if (_parentPointer != this) _parentPointer = _parentPointer.parent;
        } else if (_opmain == END_OF_KEY_FRAME) {
          _asname = "";
          return;
        } else {
          Console.instance.write("kf FAKIN ERROR");
          return;
        }
      }
    }

    // a, b, c, d into the matrix and the registration point into the part's key-frame place.
    private function readMatrix(matrix:Matrix):void {
      matrix.a = lf32(_hp);
      matrix.b = lf32(_hp + 4);
      matrix.c = lf32(_hp + 8);
      matrix.d = lf32(_hp + 12);
      _lastPartX[_total] = lf32(_hp + 16);
      _lastPartY[_total] = lf32(_hp + 20);
      _hp += 24;
    }

    // The optional alpha pair after a key-frame entry's matrix; without it the part is opaque.
    private function readAlpha(part:DisplayObject):Boolean {
      if (!readable(1)) return false;
      _op = li8(_hp);
      if (_op != ALPHA) {
        part.alpha = 1;
        return true;
      }
      _hp += 1;
      if (!readable(4)) return false;
      part.alpha = lf32(_hp);
      _hp += 4;
      return true;
    }

    // One change list per part of the last key frame's tree: values in code order, closed by 9; the
    // first code out of order ends the part's list.
    private function updateFrameUpdate():void {
      for (var i:int = 0; i < _total; ++i) {
        var p:Number = NaN, a:Number = NaN, b:Number = NaN, c:Number = NaN, d:Number = NaN;
        var px:Number = NaN, py:Number = NaN;
        if (!readable(1)) return;
        var op:int = li8(_hp);
        _hp += 1;
        if (op == END_OF_CHANGES) continue;
        for (var code:int = ALPHA; code <= CHANGE_Y; ++code) {
          if (op != code) continue;
          if (!readable(5)) return;
          var value:Number = lf32(_hp);
          op = li8(_hp + 4);
          _hp += 5;
          if (code == ALPHA) p = value;
          else if (code == CHANGE_A) a = value;
          else if (code == CHANGE_A + 1) b = value;
          else if (code == CHANGE_A + 2) c = value;
          else if (code == CHANGE_A + 3) d = value;
          else if (code == CHANGE_A + 4) px = value;
          else py = value;
        }
        try {
          applyChanges(i, p, a, b, c, d, px, py);
        } catch (error:Error) {
          Console.instance.write("+-+-+ updateFrameUpdate error name:" + _parts[i].name);
        }
      }
    }

    private function applyChanges(i:int, p:Number, a:Number, b:Number, c:Number, d:Number, px:Number, py:Number):void {
      var part:DisplayObject = _parts[i];
      _tempMatrix = part.transformationMatrix;
      if (a == a) _tempMatrix.a = a;
      if (b == b) _tempMatrix.b = b;
      if (c == c) _tempMatrix.c = c;
      if (d == d) _tempMatrix.d = d;
      var container:Sprite = part as Sprite;
      if (container == null) {
        var pivotX:Number = part.pivotX;
        var pivotY:Number = part.pivotY;
        _tempMatrix.tx = (px == px ? px : _lastPartX[i]) - _tempMatrix.a * pivotX - _tempMatrix.c * pivotY;
        _tempMatrix.ty = (py == py ? py : _lastPartY[i]) - _tempMatrix.b * pivotX - _tempMatrix.d * pivotY;
        if (p == p) part.alpha = p;
        if (fIgn != null) fIgn(part.name, _tempMatrix);
      } else {
        if (px == px) _tempMatrix.tx = px;
        if (py == py) _tempMatrix.ty = py;
        if (p == p) part.alpha = p;
        if (fSgn != null) fSgn(container, _tempMatrix, i);
      }
      part.transformationMatrix = _tempMatrix;
    }

    private function read8bitTextDomain():String {
      var block:ByteArray = DataSaverBin.instance.memoryba;
      if (block != _namedBlock || block.length != _namedLength) {
        _namedBlock = block;
        _namedLength = block.length;
        _namesAt = new Dictionary();
      }
      var known:* = _namesAt[_hp];
      if (known !== undefined) {
        _hp += 1 + String(known).length;
        return known;
      }
      var at:uint = _hp;
      var length:int = li8(_hp);
      _hp += 1;
      if (!readable(length)) return "";
      var text:String = "";
      for (var i:int = 0; i < length; ++i) text += String.fromCharCode(li8(_hp + i));
      _hp += length;
      _namesAt[at] = text;
      return text;
    }
  }
}
