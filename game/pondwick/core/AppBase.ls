// The game's application object, one instance reached as `AppBase.instance`: the platform and edition
// switches the rest of the game reads, the three display roots (the native root sprite, the entry
// object and the Skylark root), the start-up chain up to the autosaved level, scene switching by
// number, pause and resume, and the fixed 60-a-second game tick driven from the frame loop.
package pondwick.core {
  import com.glidekit.GlideMax;
  import com.glidekit.GlideTimeline;
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.system.Capabilities;
  import lumio.utils.getTimer;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;

  public class AppBase {
    private static var _instance:AppBase;

    // The length of one game tick in milliseconds: 60 ticks a second, whatever the display rate.
    public static const TICK_MILLISECONDS:Number = 16.666666666666668;

    public var dpi:int;
    public var dpiRatio:Number = NaN;
    public var IS_ZIP:uint = 1;
    public var IS_PNG:uint = 1;
    public var IS_TAWNY:uint = 1;
    public var IS_DEBUG:uint = 0;
    public var IS_AUTOLOAD:uint = 1;
    public var IS_LANG:uint = 0;
    public var IS_BORDERS:uint = 1;
    public var IS_MAX:uint = 0;
    public var IS_CHEAT:uint = 0;
    public var IS_MARROWBY:uint = 0;
    public var IS_MARROWBY_LOGIN_ENABLED:uint = 0;
    public var IS_MARROWBY_LOGIN:uint = 0;
    public var IS_MARROWBY_GOV:uint = 0;
    public var IS_TESSLY:uint = 0;
    public var IS_OBB:uint = 0;
    public var IS_GP_SIGNED_IN:uint = 0;
    public var IS_IOS_GC:uint = 0;
    public var IS_IOS_CLOUD:uint = 0;
    public var IS_IOS_HAPTIC:uint = 0;
    public var IS_CONSOLE_ON:uint = 0;
    public var IS_CTRL_DEFFERED:uint = 0;
    // Set on this platform: pausing stops the game's loops (rather than muting them) and resuming starts them again.
    public var IS_LOOP_SOUND_OFF:uint = 0;
    public var IS_OS:uint = 0;
    public var IS_EXIT:uint = 0;
    public var demoIndex:int = 0;
    public var isTick:Boolean = false;
    public var ns:int = 0;
    public var isMenuClick:Boolean = false;
    public var os:String;
    public var ctrl:String;
    public var LINK_TARGET:String = "sa";
    public var IS_CTRL:String = "auto";
    public var sRoot:SRoot;
    public var fRoot:Sprite;
    public var globalRoot:Sprite;
    public var vodiDebugSprite:Sprite;
    public var hitboxDebugSprite:Sprite;
    public var appBaseEdit:AppBaseEdit;
    public var targetAssets:SceneAssets;
    public var tl:GlideTimeline;
    public var tlf:GlideTimeline;
    public var tickDurationCalc:Number = NaN;
    public var tickDurationCurrent:Number = NaN;
    public var tickDurationLast:Number = NaN;
    public var tickDurationDiff:Number = 0;

    public function AppBase() {
      dpi = int(Capabilities.screenDPI);
      dpiRatio = dpi / 260;
      os = platformKind(Capabilities.os);
      var language:String = Capabilities.language;
      if (IS_LANG == 0) IS_LANG = language != null && language.substr(0, 2) == "zh" ? 2 : 1;
      if (IS_CTRL == "auto") IS_CTRL = os == "mac" || os == "win" ? "mouse" : "touch";
      MouseManager.instance.ctrl = IS_CTRL;
      tickDurationCurrent = getTimer();
      tickDurationCalc = TICK_MILLISECONDS;
      tickDurationDiff = 0;
    }

    public static function get instance():AppBase {
      if (_instance == null) _instance = new AppBase();
      return _instance;
    }

    // "mac" and "win" for those desktops, "and" for every other system, the mobile ones included.
    // A host that names no system (a tool's script host) counts as a device.
    public static function platformKind(system:String):String {
      if (system == null) return "and";
      if (system.substr(0, 3) == "Mac") return "mac";
      if (system.substr(0, 7) == "Windows") return "win";
      return "and";
    }

    private function get menu():PondwickMenuDemo { return sRoot.pondwickMenu; }

    // Begins the application once the entry object has passed the device check: input, debug
    // surfaces, cursors and the menu, the menu's sounds, then the rest of the start-up chain.
    public function begin():void {
      Console.instance.write("-------------AppBase.begin");
      MouseManager.factorInv = 1920 / fRoot.stage.stageWidth;
      MouseManager.factor = fRoot.stage.stageWidth / 1920;
      fRoot.addChild(MouseManager.instance);
      hitboxDebugSprite = new Sprite();
      fRoot.addChild(hitboxDebugSprite);
      scaleHitboxDebugSprite();
      if (IS_DEBUG != 0) {
        vodiDebugSprite = new Sprite();
        fRoot.addChild(vodiDebugSprite);
        scaleVodiDebugSprite();
        appBaseEdit = new AppBaseEdit();
        fRoot.addChild(appBaseEdit);
        appBaseEdit.begin();
      } else {
        DataSaverBin.instance.saveDirType = File.applicationDirectory;
        fRoot.stage.color = 0;
      }
      MouseManager.instance.start();
      sRoot.createCursors();
      sRoot.createMenu();
      if (IS_BORDERS != 0 && IS_MARROWBY != 0) Object(globalRoot).doResize(true);
      SoundCollections.instance.loadSoundCollection("s00");
      beginMenuLoaded();
    }

    public function beginMenuLoaded():void {
      if (IS_MARROWBY != 0) menu.displayMarrowbySplash();
      else if (IS_TESSLY != 0) menu.displayTesslySplash();
      else GlideMax.delayedCall(1, loadToCurrentState);
    }

    public function loadToCurrentState():void {
      Console.instance.write("loadToCurrentState IS_MARROWBY:" + IS_MARROWBY + " IS_MARROWBY_LOGIN:" + IS_MARROWBY_LOGIN);
      if (IS_MARROWBY != 0 && IS_MARROWBY_LOGIN != 0) PondwickSaveData.instance.loadSlotAllMarrowbyCloud(loadToCurrentStateCallBack);
      else PondwickSaveData.instance.loadSlotAll(loadToCurrentStateCallBack);
    }

    // The slots are in: a fresh save gets its defaults, the screen turns white, and six frames later
    // the autosaved level loads.
    public function loadToCurrentStateCallBack():void {
      var saves:PondwickSaveData = PondwickSaveData.instance;
      if (saves.getData("lvl", "highest_unlocked") == "nd") {
        if (IS_CHEAT != 0) saves.unlockLevels();
        else saves.createDefaults();
      }
      sRoot.fadeInStmivacka(0xFFFFFF, 1, 1, -1, 0);
      GlideMax.delayedCall(6, doLoadInitialLevel, null, true);
    }

    public function doLoadInitialLevel():void {
      if (IS_DEBUG != 0 && IS_AUTOLOAD == 0) return;
      menu.displayLoadSplash();
      var level:int = int(PondwickSaveData.instance.getData("lvl", "at_level"));
      GlideMax.delayedCall(6, loadScene, [level, true, false], true);
    }

    // Opens the level `index` of the menu's level list; a number not in the list keeps the previous
    // scene number, so that scene is built again.
    public function loadScene(index:int, doStopSounds:Boolean = true, doClearData:Boolean = true):void {
      endScene(doStopSounds);
      MouseManager.instance.stop();
      var levels:Array = menu.demoLevelsArray;
      for (var position:int = 0; position < levels.length; ++position) {
        if (levels[position] == index) {
          demoIndex = position;
          menu.demoLevelsIndex = position;
          sRoot.sceneId = levels[position];
          break;
        }
      }
      isTick = false;
      if (doClearData) PondwickSaveData.instance.clearCurrentLevelData();
      createScene();
    }

    // Moves on to the next level of the list, staying on the last; the sounds keep playing.
    public function nextScene():void {
      endScene(false);
      demoIndex += 1;
      Console.instance.write("AppBase nextScene demoIndex:" + demoIndex);
      var levels:Array = menu.demoLevelsArray;
      if (demoIndex >= levels.length) demoIndex = levels.length - 1;
      sRoot.sceneId = levels[demoIndex];
      menu.demoLevelsIndex = demoIndex;
      isTick = false;
      PondwickSaveData.instance.clearCurrentLevelData();
      menu.displayLoadSplash();
      GlideMax.delayedCall(6, createScene, null, true);
    }

    // Loads the collections of the scene `sRoot.sceneId` and starts its asset loader, which resumes
    // the game and has the root create the scene once its textures and images are made.
    public function createScene():void {
      menu.initState(4, false, false, false);
      var assets:SceneAssets = SceneAssets.of(sRoot.sceneId);
      if (assets == null) return;
      targetAssets = assets;
      for each (var sounds:String in assets.soundCollections) SoundCollections.instance.loadSoundCollection(sounds);
      ImageCollections.instance.loadCollectionD(assets.imageCollection);
      LevelAssets.init(assets);
      LevelAssets.instance.imagesFromCollection();
    }

    // A level whose assets cannot be loaded: the load splash goes and the menu opens its level
    // selection, from which the player goes on.
    public function assetsFailed():void {
      menu.initState(0, false, false, false);
      menu.removeLoadSplash();
      menu.openCloseMenu(1);
    }

    public function endScene(stopSound:Boolean):void {
      sRoot.endScene();
      if (stopSound) SoundManager.instance.stopAll();
      GlideMax.killAll(false, true, true, true);
    }

    public function pause():void {
      Console.instance.write("pause");
      isTick = false;
      SoundManager.instance.pause();
      tl = GlideTimeline.exportRoot(null, false);
      tlf = GlideTimeline.exportRoot({useFrames: true}, false);
      tl.pause(null, true);
      tlf.pause(null, true);
    }

    public function resume():void {
      Console.instance.write("resume");
      isTick = true;
      SoundManager.instance.resume();
      if (tl != null) tl.resume(null, true);
      if (tlf != null) tlf.resume(null, true);
      resetTickDuration();
    }

    public function openCloseMenu():void {
      menu.openCloseMenu(1);
    }

    public function backButtonHandler():void {
      if (sRoot.pondwickMenu != null) menu.backButtonHandler();
    }

    // Forgets the time that passed since the last frame, so that a pause is not replayed as ticks.
    public function resetTickDuration():void {
      tickDurationCurrent = getTimer();
      tickDurationLast = tickDurationCurrent - tickDurationCalc;
      tickDurationDiff = 0;
    }

    // Runs the ticks the frame's time holds (a tick once more than half of one has gathered, the rest
    // carried over) and adds the frame's time to the level's play time while a scene ticks.
    public function enterFrameCallBack(passedTime:Number = 0):void {
      tickDurationLast = tickDurationCurrent;
      tickDurationCurrent = getTimer();
      tickDurationDiff += tickDurationCurrent - tickDurationLast;
      ns = 0;
      while (tickDurationDiff > tickDurationCalc * 0.5) {
        ns += 1;
        sRoot.tick();
        tickDurationDiff -= tickDurationCalc;
      }
      if (isTick && sRoot.sceneId != 0) {
        var saves:PondwickSaveData = PondwickSaveData.instance;
        var time:* = saves.getData("lvl", "time");
        if (time == "NaN" || time == null) saves.setData("lvl", "time", 0);
        saves.setData("lvl", "time", int(saves.getData("lvl", "time")) + int(tickDurationCurrent - tickDurationLast));
      }
      isMenuClick = false;
    }

    public function clearHitboxDebugSprite():void {
      if (hitboxDebugSprite != null) hitboxDebugSprite.graphics.clear();
    }

    public function drawHitboxDebugCircle(targetColor:uint, targetAlpha:Number, targetX:int, targetY:int, targetRadius:int):void {
      hitboxDebugSprite.graphics.beginFill(targetColor, targetAlpha);
      hitboxDebugSprite.graphics.drawCircle(targetX, targetY, targetRadius);
      hitboxDebugSprite.graphics.endFill();
    }

    public function drawHitboxDebugSquare(targetColor:uint, targetAlpha:Number, targetX:int, targetY:int,
                                          targetWidth:int, targetHeight:int):void {
      drawHitboxDebugSquare2(targetColor, targetAlpha, targetX - targetWidth, targetY - targetHeight, 2 * targetWidth, 2 * targetHeight);
    }

    public function drawHitboxDebugSquare2(targetColor:uint, targetAlpha:Number, targetX:int, targetY:int,
                                           targetWidth:int, targetHeight:int):void {
      hitboxDebugSprite.graphics.beginFill(targetColor, targetAlpha);
      hitboxDebugSprite.graphics.drawRect(targetX, targetY, targetWidth, targetHeight);
      hitboxDebugSprite.graphics.endFill();
    }

    public function drawDebugLine(targetColor:uint, targetAlpha:Number, targetX:int, targetY:int,
                                  targetWidth:int, targetHeight:int):void {
      hitboxDebugSprite.graphics.lineStyle(2, targetColor, targetAlpha, false, "normal", null, null, 3);
      hitboxDebugSprite.graphics.moveTo(targetX, targetY);
      hitboxDebugSprite.graphics.lineTo(targetWidth, targetHeight);
    }

    public function scaleHitboxDebugSprite():void {
      if (hitboxDebugSprite != null) placeInWindow(hitboxDebugSprite);
    }

    public function scaleVodiDebugSprite():void {
      if (IS_DEBUG != 0 && vodiDebugSprite != null) placeInWindow(vodiDebugSprite);
    }

    // The input manager's mapping from design units to window pixels.
    private static function placeInWindow(sprite:Sprite):void {
      sprite.scaleX = sprite.scaleY = MouseManager.factor;
      sprite.x = MouseManager.dx;
      sprite.y = MouseManager.dy;
    }
  }
}
