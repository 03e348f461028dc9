// The base of every level scene. It owns the scene's two layers (the level's picture, which the quake
// scales about the centre of the design screen, and the context buttons above it), connects the scene
// to pointer input, tests the pointer against the level's named hitboxes, chooses the cursor, shows
// the context buttons a level asks for, fills the hero's queue with idle animations, shakes the
// picture and sends haptic pulses. The root begins the scene, ticks it while it is set up and ends it.
package pondwick.core {
  import com.glidekit.GlideMax;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;

  public class LevelScene extends Sprite {
    private static const BUTTON_NAMES:Array = ["buttonA", "buttonB", "buttonC", "buttonD"];
    // The largest whole-pixel distance from a button's centre at which the pointer is over it.
    private static const BUTTON_RADIUS:int = 99;

    public var targetAssets:Class;
    public var isInit:Boolean = false;
    public var isInteraction:Boolean = false;
    public var sceneLayer:Sprite;
    public var pondwick_character:PondwickCharacter;
    protected var cdButtons:Object;
    public var hitboxes:Object;
    protected var hitnames:Vector.<String>;
    protected var clickTarget:String;
    protected var previousClickTarget:String;
    protected var isIn:String;
    protected var isInDown:String;
    protected var isInClick:String;
    public var buttonLayer:Sprite;
    protected var buttons:Array;
    protected var buttonsVisible:int = 0;
    protected var buttonFunctions:Vector.<Function>;
    protected var buttonOvers:Vector.<Boolean>;
    protected var autoHideButtonsTween:GlideMax;
    protected var quakeCounter:int = 0;
    protected var quakeDuration:int = 0;
    protected var quakeMag:Number = NaN;
    protected var quakeMagStart:Number = NaN;
    protected var quakeType:int = 0;
    public var sipkaSound:String = "00sipka";
    public var buttonSound:String = "00bublina_klik";
    // From `quake` to its end step, which leaves the picture at scale 1.
    private var isQuaking:Boolean = false;

    public function LevelScene() {
      super();
      sceneLayer = new Sprite();
      buttonLayer = new Sprite();
      sceneLayer.pivotX = 960;
      sceneLayer.pivotY = 540;
      sceneLayer.x = 960;
      sceneLayer.y = 540;
      addChild(sceneLayer);
      addChild(buttonLayer);
    }

    private static function get app():AppBase { return AppBase.instance; }
    private static function get sRoot():SRoot { return AppBase.instance.sRoot; }

    // Tears the scene down: the keyboard overlay, the hitbox tables, the pointer handlers (as the
    // level overrides them), the buttons at once, both layers; the layers' children stay the level's.
    public function end():void {
      Console.instance.write("LevelScene end start");
      sRoot.removeKlavesnice();
      if (hitnames != null) {
        Hitboxes.clear(hitboxes, hitnames);
        hitnames = null;
        hitboxes = null;
      }
      removeInteraction(true);
      if (buttons != null) {
        forEachButton(function(button:DisplayObject, i:int):void {
          buttonLayer.removeChild(button);
          GlideMax.killTweensOf(button);
        });
        buttons = [];
      }
      removeChild(sceneLayer);
      removeChild(buttonLayer);
      isInit = false;
      Console.instance.write("LevelScene end finish");
    }

    protected function removeTreeAnim(target:TreeAnim):void {
      if (target == null) return;
      target.removeFromParent(false);
      target.removeAndDispose();
    }

    protected function removePondwickCharacter(target:PondwickCharacter):void {
      if (target != null) target.remove();
    }

    public function removeAllFromSceneLayer(doDispose:Boolean = true):void {
      while (sceneLayer.numChildren > 0) sceneLayer.removeChildAt(0, doDispose);
      sceneLayer.scaleY = 1;
      sceneLayer.scaleX = 1;
    }

    // Makes the scene live: the normal cursor, no quake, the game ticking, the dimmer fading out and
    // no backlog of ticks for the time spent before.
    public function begin():void {
      setNormalCursor();
      isInit = true;
      quakeCounter = 0;
      quakeDuration = 0;
      quakeMag = 0;
      isQuaking = false;
      app.isTick = true;
      sRoot.fadeOutStmivacka(0.2, 0.1, true);
      app.resetTickDuration();
    }

    // Rebuilds the level from the save model's state; each level's own begin calls it.
    protected function loadToState():void {}

    public function setButtonCd(value:Object):void { cdButtons = value; }

    // The base's share of a game tick: one step of a running quake.
    public function tick():void {
      if (isQuaking) quakeStep();
    }

    // Pulses the picture on every second tick, the amplitude falling linearly; the end step leaves it
    // at scale 1. Type 0 scales both axes, 1 only across, 2 only down, any other neither.
    private function quakeStep():void {
      if (quakeCounter < quakeDuration) {
        if (quakeCounter % 2 == 1) {
          sceneLayer.scaleX = 1;
          sceneLayer.scaleY = 1;
        } else {
          var s:Number = quakeMag * 0.005 + 1;
          if (quakeType == 0) {
            sceneLayer.scaleY = s;
            sceneLayer.scaleX = s;
          } else if (quakeType == 1) {
            sceneLayer.scaleX = s;
          } else if (quakeType == 2) {
            sceneLayer.scaleY = s;
          }
        }
        quakeCounter += 1;
        quakeMag -= quakeMagStart / quakeDuration;
      } else {
        sceneLayer.scaleX = 1;
        sceneLayer.scaleY = 1;
        quakeMag = 0;
        isQuaking = false;
      }
    }

    // Starts a quake of `duration` ticks (-1: `mag` ticks); a new one replaces a running one. An
    // `isHaptic` of -1 keeps the strong pulse back.
    public function quake(mag:int, duration:int = -1, type:int = 0, isHaptic:int = 0):void {
      quakeMag = quakeMagStart = mag;
      quakeType = type;
      quakeDuration = duration == -1 ? mag : duration;
      quakeCounter = 0;
      isQuaking = true;
      if (app.IS_IOS_HAPTIC != 0 && isHaptic != -1) hapticBridge.triggerHaptic(3);
    }

    private static function get hapticBridge():Object { return Object(AppBase.instance.globalRoot); }

    public function triggerHaptic(strength:int):void {
      if (app.IS_IOS_HAPTIC != 0) hapticBridge.triggerHaptic(strength);
    }

    // Always readies the strong pulse, the one a quake sends, whatever strength a level names.
    public function prepareHaptic(strength:int):void {
      if (app.IS_IOS_HAPTIC != 0) hapticBridge.prepareHaptic(3);
    }

    // New empty tables; a level adds its hitboxes after calling this. A shown button set goes at once,
    // since the new button table would no longer hold it.
    protected function addHitboxes():void { newTables(); }

    protected function clearHitboxes():void { newTables(); }

    private function newTables():void {
      hideButtons(true);
      hitboxes = {};
      hitnames = new Vector.<String>();
      buttons = [];
    }

    // The level's click dispatcher, called after every processed release.
    protected function processHitboxClick():void {}

    protected final function autoHideButtons():void { hideButtons(false); }

    // Hides the shown set: at once, or shrinking unless it is still growing.
    protected function hideButtons(atOnce:Boolean = false):void {
      if (buttonsVisible != 1) return;
      if (atOnce) {
        GlideMax.killDelayedCallsTo(visibleButton);
        forEachButton(function(button:DisplayObject, i:int):void { button.visible = false; });
        if (autoHideButtonsTween != null) autoHideButtonsTween.kill();
        autoHideButtonsTween = null;
      } else {
        if (buttonsAnimating()) return;
        shrinkButtons();
      }
      buttonsVisible = 0;
      MouseManager.instance.rBegin(buttonClickHandler);
    }

    // Calls `action` with each button of the set and its index, up to the first index without one.
    private function forEachButton(action:Function):void {
      for (var i:int = 0; i < 4 && buttons[i] != null; ++i) action(buttons[i], i);
    }

    private function buttonsAnimating():Boolean {
      for (var i:int = 3; i >= 0; --i) {
        if (buttons[i] != null && buttons[i].scaleX < 1) return true;
      }
      return false;
    }

    // Each button shrinks a little after the one before and vanishes.
    private function shrinkButtons():void {
      forEachButton(function(button:DisplayObject, i:int):void {
        GlideMax.to(button, 0.05, {scaleX: 0.2, scaleY: 0.2, delay: 0.04 * i, onComplete: invisibleButton, onCompleteParams: [i]});
      });
    }

    // Shows the set `buttonData` names (key, function, key, function...: one to four buttons) in an
    // arc above the pointer. A shown set shrinks first and the new one follows 0.1 s later, where the
    // pointer is then; a call while a set still grows is ignored. `position` does not change the
    // layout.
    protected function displayButtons(buttonData:Array, position:String = "auto"):void {
      if (buttonsVisible == 1) {
        if (buttonsAnimating()) return;
        shrinkButtons();
        buttonsVisible = 0;
        MouseManager.instance.rBegin(buttonClickHandler);
        GlideMax.delayedCall(0.1, displayButtons, [buttonData, position]);
        return;
      }
      // The earlier set's pending steps would otherwise reach the new set's buttons.
      GlideMax.killDelayedCallsTo(visibleButton);
      if (buttons != null) {
        forEachButton(function(button:DisplayObject, i:int):void {
          buttonLayer.removeChild(button);
          GlideMax.killTweensOf(button);
        });
      }
      buttons = [];
      buttonFunctions = new Vector.<Function>();
      buttonOvers = new Vector.<Boolean>();
      for (var i:int = 0; i < 4 && (i < 2 || buttonData[2 * i] != null); ++i) {
        var image:Object = buttonData[2 * i] == null || cdButtons == null ? null : cdButtons[buttonData[2 * i]];
        if (image == null && i == 0) throw new ArgumentError("displayButtons: no button image under the key " + buttonData[0]);
        buttons[i] = image;
      }
      var count:int = 0;
      forEachButton(function(button:DisplayObject, i:int):void {
        button.visible = i == 0;
        buttonOvers[i] = false;
        count = i + 1;
      });
      ContextButtonLayout.place(buttons, count, MouseManager.mMouseX, MouseManager.mMouseY);
      forEachButton(function(button:DisplayObject, i:int):void {
        button.scaleY = 0.5;
        button.scaleX = 0.5;
        GlideMax.to(button, 0.15, i == 0 ? {scaleX: 1, scaleY: 1} : {scaleX: 1, scaleY: 1, delay: 0.05 * i});
        if (i > 0) GlideMax.delayedCall(0.05 * i, visibleButton, [i]);
      });
      forEachButton(function(button:DisplayObject, i:int):void {
        buttonLayer.addChild(button);
        buttonFunctions[i] = buttonData[2 * i + 1];
      });
      buttonsVisible = 1;
      MouseManager.instance.aBegin(buttonClickHandler);
      if (autoHideButtonsTween != null) autoHideButtonsTween.kill();
      autoHideButtonsTween = GlideMax.delayedCall(3, autoHideButtons);
      SoundManager.instance.playSoundOnce(sipkaSound, 15, 0, 0, 1, 0, 0, false);
    }

    // A press while a set is shown: the click sound, and a button within reach pops, the others
    // shrink, the set closes and the button's function runs.
    protected function buttonClickHandler():void {
      if (!app.isTick) return;
      Console.instance.write("buttonClickHandler");
      SoundManager.instance.playSoundOnce(buttonSound, 15, 0, 0, 1, 0, 0, false);
      for (var i:int = 0; i < 4 && buttons[i] != null; ++i) {
        var pressed:DisplayObject = buttons[i];
        if (Hitboxes.pointerDistance(pressed.x, pressed.y) > BUTTON_RADIUS) continue;
        if (!GlideMax.isTweening(pressed) && pressed.scaleX < 1) {
          forEachButton(function(button:DisplayObject, j:int):void { button.scaleY = button.scaleX = 1; });
        }
        GlideMax.to(pressed, 0.1, {scaleX: 1.2, scaleY: 1.2});
        GlideMax.to(pressed, 0.2, {scaleX: 0.2, scaleY: 0.2, delay: 0.1, onComplete: invisibleButton, onCompleteParams: [i]});
        forEachButton(function(button:DisplayObject, j:int):void {
          if (j != i) GlideMax.to(button, 0.1, {scaleX: 0.2, scaleY: 0.2, onComplete: invisibleButton, onCompleteParams: [j]});
        });
        MouseManager.instance.rBegin(buttonClickHandler);
        buttonsVisible = 0;
        setNormalCursor();
        buttonFunctions[i].call(this);
      }
    }

    // Hover: a button under the pointer grows to 1.1 and names itself in `isIn`, one left shrinks
    // back; the set hides itself 3 s after the pointer was last over it.
    protected function buttonMoveHandler():void {
      if (!app.isTick) return;
      forEachButton(function(button:DisplayObject, i:int):void {
        if (Hitboxes.pointerDistance(button.x, button.y) > BUTTON_RADIUS) {
          if (button.scaleX > 1 && buttonOvers[i]) GlideMax.to(button, 0.2, {scaleX: 1, scaleY: 1});
          buttonOvers[i] = false;
        } else {
          if (!GlideMax.isTweening(button) && button.scaleX < 1) button.scaleY = button.scaleX = 1;
          if (!buttonOvers[i]) GlideMax.to(button, 0.2, {scaleX: 1.1, scaleY: 1.1});
          buttonOvers[i] = true;
          isIn = BUTTON_NAMES[i];
        }
      });
      if (isIn.substr(0, 6) == "button") {
        if (autoHideButtonsTween != null) autoHideButtonsTween.kill();
        autoHideButtonsTween = null;
      } else if (autoHideButtonsTween == null) {
        autoHideButtonsTween = GlideMax.delayedCall(3, hideButtons);
      }
    }

    // A late step of a set that is gone finds no button at its index and does nothing.
    protected final function visibleButton(i:int):void {
      if (buttons[i] != null) buttons[i].visible = true;
    }

    protected final function invisibleButton(i:int):void {
      if (buttons[i] != null) buttons[i].visible = false;
    }

    // Connects the scene's own handlers (a level's overrides run) and matches the cursor to what lies
    // under the pointer.
    protected function addInteraction():void {
      isInteraction = true;
      var input:MouseManager = MouseManager.instance;
      input.aBegin(hitboxDownHandler);
      input.aEnd(hitboxClickHandler);
      input.aMove(hitboxMoveHandler);
      setNormalCursor();
      hitboxMoveHandler();
    }

    // Disconnects them and shows the forbidden cursor; the buttons hide, at once when the level ends.
    protected function removeInteraction(endLevel:Boolean = false):void {
      isInteraction = false;
      var input:MouseManager = MouseManager.instance;
      input.rBegin(hitboxDownHandler);
      input.rEnd(hitboxClickHandler);
      input.rMove(hitboxMoveHandler);
      setZakazCursor();
      hideButtons(endLevel);
    }

    // A press on a hitbox names it in `isIn` and `isInDown` and records where the gesture began.
    protected function hitboxDownHandler():void {
      if (!app.isTick) return;
      isIn = Hitboxes.find(hitboxes, hitnames) || "";
      if (isIn == "") return;
      isInDown = isIn;
      MouseManager.mDownMouseX = MouseManager.mMouseX;
      MouseManager.mDownMouseY = MouseManager.mMouseY;
    }

    // A release names the hitbox under it (or nothing) as the click target, keeps the one before, and
    // calls the level's dispatcher; a release the menu took changes nothing.
    protected function hitboxClickHandler():void {
      if (!app.isTick || app.isMenuClick) return;
      isIn = isInDown = isInClick = "";
      previousClickTarget = clickTarget;
      clickTarget = "";
      var hit:String = Hitboxes.find(hitboxes, hitnames);
      if (hit != null) clickTarget = isInClick = isIn = hit;
      processHitboxClick();
    }

    // A move names the hitbox or button under the pointer and shows its cursor; off everything the
    // cursor turns normal unless the pointer is pressed.
    protected function hitboxMoveHandler():void {
      if (!app.isTick) return;
      isIn = Hitboxes.find(hitboxes, hitnames) || "";
      if (buttonsVisible != 0) buttonMoveHandler();
      if (isIn == "") {
        if (!MouseManager.mDown) setNormalCursor();
        return;
      }
      var box:Object = hitboxes == null ? null : hitboxes[isIn];
      var cursor:String = box == null ? "kr" : box.cursor;
      if (cursor == "kr") setButtonCursor();
      else if (cursor == "kn") setMoveCursor();
      else setNormalCursor();
    }

    protected final function updateMoveCursor():void { sRoot.updateMoveCursor(); }

    public final function setMoveCursor():void {
      sRoot.removeNesahat();
      sRoot.setMoveCursor();
    }

    protected final function resetMoveCursor():void { sRoot.resetMoveCursor(); }

    public final function setButtonCursor():void {
      sRoot.removeNesahat();
      sRoot.setButtonCursor(true, true);
    }

    public final function setButtonCursor2():void { sRoot.setButtonCursor2(true, true); }

    public final function setNormalCursor():void {
      sRoot.removeNesahat();
      sRoot.setNormalCursor(true);
    }

    public final function setZakazCursor():void { sRoot.setZakazCursor(); }

    protected final function addHitbox(name:String, x:int, y:int, w:int = 100, h:int = 100, type:String = "circle",
                                       active:Boolean = true, cursor:String = "kr"):void {
      hitboxes[name] = Hitboxes.record(x, y, w, h, type, active, cursor);
      hitnames.push(name);
    }

    // Draws the hitboxes on the application's debug sprite: active ones light blue, inactive ones as
    // empty red outlines of no alpha.
    public function drawDebugHitboxes(targetHitboxes:Object = null, targetHitnames:Vector.<String> = null,
                                      targetScale:Number = 1):void {
      var boxes:Object = targetHitboxes || hitboxes;
      var names:Vector.<String> = targetHitnames || hitnames;
      clearDebugHitboxes();
      app.scaleHitboxDebugSprite();
      for each (var name:String in names) {
        var box:Object = boxes[name];
        var color:uint = box.active ? 0x0000FF : 0xFF0000;
        var alpha:Number = box.active ? 0.11 : 0;
        if (box.type == "circle") {
          app.drawHitboxDebugCircle(color, alpha, int(box.x), int(box.y), int(box.w * targetScale));
        } else if (box.type == "square") {
          app.drawHitboxDebugSquare(color, alpha, int(box.x), int(box.y), int(box.w * targetScale), int(box.h * targetScale));
        }
      }
    }

    public function clearDebugHitboxes():void { app.clearHitboxDebugSprite(); }

    // Shows the level's hint; levels with one override it.
    public function displayClue():void {}

    protected function bitabs(targetValue:int):int { return Hitboxes.bitabs(targetValue); }

    protected function checkButtonsForBorders():void {
      var count:int = 0;
      while (count < 4 && buttons[count] != null) count += 1;
      ContextButtonLayout.keepInside(buttons, count);
    }

    // A batch of idles for the hero played by "play" ("s00pu1".."s00pu20"); it ends in the stand.
    protected function createIdleQueueU():void {
      queueIdles(IdleQueues.PLAY);
    }

    // A batch of idles shown by "setAnim" ("s00p1".."s00p20") that renews itself when it is done.
    protected function createIdleQueue():void {
      queueIdles(IdleQueues.SET_ANIM);
      pondwick_character.addQueue(["function", createIdleQueue]);
    }

    private function queueIdles(kind:Object):void {
      var pan:Number = pondwick_character.x / 1920 * 2 - 1;
      for each (var record:Array in IdleQueues.batch(kind, pan)) pondwick_character.addQueue(record);
    }
  }
}
