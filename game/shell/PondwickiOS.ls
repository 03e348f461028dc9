// The game's document class. It prepares the debug console, creates Skylark at the 1920x1080 design
// size with the game's root, fills the application object's platform switches, refuses devices too old
// for the game and hands over to the application object. For the rest of the run it bridges the game
// and the platform: window geometry and its input mapping, activation, hardware keys, mute, pause and
// console toggles, Game Center sign-in, the cloud key-value store, achievements and haptic feedback.
package {
  import net.fernmossdesign.HapticFeedback.ImpactGenerator;
  import net.fernmossdesign.NNEFernmossIOS.GameCenter;
  import lumio.desktop.NativeApplication;
  import lumio.desktop.SystemIdleMode;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.geom.Rectangle;
  import lumio.media.SoundMixer;
  import lumio.media.SoundTransform;
  import lumio.system.Capabilities;
  import pondwick.core.AppBase;
  import pondwick.core.DataSaverBin;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.core.Skylark;

  public class PondwickiOS extends Sprite {
    public static const DESIGN_WIDTH:int = 1920;
    public static const DESIGN_HEIGHT:int = 1080;
    // 16:9 cut to ten decimals: an exact 16:9 screen takes the width branch.
    private static const LETTERBOX_RATIO:Number = 1.7777777778;
    // Aspect codes of the menu, tried in order: 16:9, 16:10, 4:3, 2:1.
    private static const ASPECTS:Array = [1.7777777777777777, 1.6, 1.3333333333333333, 2];
    private static const MUTE_VOLUME:Number = 0.5;
    // The key-value store's key of the firm edition's cloud copy.
    private static const EDITION_CLOUD_KEY:String = "edition";
    // Device models too old for the game, each with its comma so that "iPad12," does not match "iPad1,".
    private static const REFUSED_MODELS:Array = ["iPad2,", "iPad1,", "iPhone4,", "iPhone3,", "iPhone2,", "iPhone1,",
                                                 "iPod5,", "iPod4,", "iPod3,", "iPod2,", "iPod1,"];
    public static const REFUSED_TEXT:String = "We are sorry, your device is not supported.\n" +
      "To play this game you need at least iPad 4, iPad mini 2, iPhone 5 or iPod touch 6.\n" +
      "You can contact Apple to get a refund.";
    private static const BACK_KEY:uint = 16777238;

    public var rootCreated:int = 0;
    public var gcConnectRetry:int = 0;
    public var _skylark:Skylark;
    public var skylarkRectangle:Rectangle;
    public var fRootSprite:Sprite;
    public var _impactGenerator1:ImpactGenerator;
    public var _impactGenerator2:ImpactGenerator;
    public var _impactGenerator3:ImpactGenerator;

    public function PondwickiOS() {
      super();
      var console:Console = Console.instance;
      console.enabled = Boolean(AppBase.instance.IS_CONSOLE_ON);
      console.statsEnabled = false;
      console.setContainer(this);
      console.setPosition(0, 0, 1200, 600, 0, 540);
      skylarkRectangle = new Rectangle();
      doResize(true);
      rootCreated = 0;
      _skylark = new Skylark(SRoot, stage, skylarkRectangle, null, "auto", "auto");
      _skylark.stage.stageWidth = DESIGN_WIDTH;
      _skylark.stage.stageHeight = DESIGN_HEIGHT;
      _skylark.showStats = false;
      _skylark.supportHighResolutions = false;
      _skylark.antiAliasing = 0;
      _skylark.addEventListener(skylark.events.Event.ROOT_CREATED, rootCreatedCallback);
      doResize(true);
      _skylark.start();
      fRootSprite = new Sprite();
      var app:AppBase = AppBase.instance;
      app.fRoot = fRootSprite;
      app.globalRoot = this;
      app.IS_OS = 1;
      app.IS_LANG = 1;
      app.LINK_TARGET = "ios";
      app.IS_MAX = 0;
      app.IS_CHEAT = 0;
      app.IS_IOS_GC = 0;
      app.IS_IOS_CLOUD = 1;
      app.IS_IOS_HAPTIC = 1;
      app.IS_DEBUG = 0;
      app.IS_AUTOLOAD = 1;
      app.IS_LOOP_SOUND_OFF = 1;
      app.IS_CTRL_DEFFERED = 1;
      ImpactGenerator.logging = true;
      _impactGenerator1 = new ImpactGenerator(0);
      _impactGenerator2 = new ImpactGenerator(1);
      _impactGenerator3 = new ImpactGenerator(2);
      addChild(fRootSprite);
      DataSaverBin.instance.init();
      var application:NativeApplication = NativeApplication.nativeApplication;
      application.systemIdleMode = SystemIdleMode.KEEP_AWAKE;
      application.addEventListener(Event.ACTIVATE, activateHandler);
      application.addEventListener(Event.DEACTIVATE, deactivateHandler);
      application.addEventListener(KeyboardEvent.KEY_DOWN, keysHandler, false, 0, true);
    }

    // Whether the platform's system string names a device model too old for the game.
    public static function isRefusedDevice(system:String):Boolean {
      for each (var model:String in REFUSED_MODELS) {
        if (system.indexOf(model) >= 0) return true;
      }
      return false;
    }

    // Skylark's root exists: a refused device gets the fatal text and nothing more; any other starts.
    public function rootCreatedCallback(event:skylark.events.Event):void {
      write("-------------rootCreatedCallback");
      if (isRefusedDevice(Capabilities.os) && Skylark.current != null) {
        Skylark.current.showFatalError(REFUSED_TEXT);
        return;
      }
      startAppBase();
      stage.addEventListener(Event.ENTER_FRAME, enterFrameHandler);
      doResize(true);
      if (AppBase.instance.IS_DEBUG != 0) toggleMute();
    }

    public function startAppBase():void {
      if (AppBase.instance.IS_IOS_CLOUD != 0) {
        var cloud:Boolean = GameCenter.isCloudSupported;
        write("--GameCenter.isCloudSupported:" + cloud);
        if (cloud) GameCenter.iCloudSync();
      }
      rootCreated = 1;
      if (rootCreated == 1) {
        rootCreated = 2;
        AppBase.instance.begin();
      }
      doResize(true);
    }

    // Fits the 1920x1080 design into the screen (landscape, letterboxed) and sets the input mapping.
    public function doResize(isFullScreen:Boolean):void {
      var app:AppBase = AppBase.instance;
      if (app.IS_DEBUG != 0) isFullScreen = false;
      var width:Number = isFullScreen ? Capabilities.screenResolutionX : stage.stageWidth;
      var height:Number = isFullScreen ? Capabilities.screenResolutionY : stage.stageHeight;
      var max:Number = Math.max(width, height);
      var min:Number = Math.min(width, height);
      var ratio:Number = max / min;
      if (rootCreated != 0) app.sRoot.pondwickMenu.IS_RATIO = aspectCode(ratio);
      var e:Number;
      var f:Number;
      if (ratio >= LETTERBOX_RATIO) {
        f = min;
        e = min / DESIGN_HEIGHT * DESIGN_WIDTH;
      } else {
        e = max;
        f = max / DESIGN_WIDTH * DESIGN_HEIGHT;
      }
      var xOffset:Number = (max - e) * 0.5;
      var yOffset:Number = (min - f) * 0.5;
      if (app.IS_BORDERS != 0) skylarkRectangle.setTo(0, 0, int(max), int(min));
      else skylarkRectangle.setTo(xOffset, yOffset, e, f);
      if (_skylark != null) {
        _skylark.viewPort = skylarkRectangle;
        _skylark.stage.stageWidth = DESIGN_WIDTH;
        _skylark.stage.stageHeight = DESIGN_HEIGHT;
      }
      MouseManager.factorInv = DESIGN_WIDTH / e;
      MouseManager.factor = e / DESIGN_WIDTH;
      MouseManager.dx = int(xOffset);
      MouseManager.dy = int(yOffset);
      MouseManager.isFullscreen = isFullScreen;
      MouseManager.mMouseX = MouseManager.mMouseY = 0;
      if (rootCreated != 0) {
        app.sRoot.setPixelRatio(max, min, e, f, int(xOffset), int(yOffset));
        app.scaleVodiDebugSprite();
        app.scaleHitboxDebugSprite();
      }
    }

    // The menu's aspect code: 0 to 3 near 16:9, 16:10, 4:3, 2:1; else 4 below 4:3, 5 at 2:1 or wider, 6.
    public function aspectCode(ratio:Number):int {
      for (var code:int = 0; code < ASPECTS.length; ++code) {
        if (isNearNumber(ratio, ASPECTS[code], 0.01)) return code;
      }
      if (ratio < ASPECTS[2]) return 4;
      if (ratio >= 2) return 5;
      return 6;
    }

    public function isNearNumber(target:Number, target2:Number, diff:Number = 0.01):Boolean {
      return target < target2 + diff && target2 - diff < target;
    }

    public function enterFrameHandler(event:Event):void {
      AppBase.instance.enterFrameCallBack(0);
    }

    public function activateHandler(event:Event):void {
      NativeApplication.nativeApplication.systemIdleMode = SystemIdleMode.KEEP_AWAKE;
      // Coming back to the foreground resumes play unless the menu's bar holds it paused.
      if (rootCreated != 0 && !menuBarOpen()) AppBase.instance.resume();
      _skylark.start();
    }

    private static function menuBarOpen():Boolean {
      var root:SRoot = AppBase.instance.sRoot;
      return root != null && root.pondwickMenu != null && root.pondwickMenu.isOpen;
    }

    public function deactivateHandler(event:Event):void {
      NativeApplication.nativeApplication.systemIdleMode = SystemIdleMode.NORMAL;
      AppBase.instance.pause();
      _skylark.stop(false);
    }

    public function keysHandler(event:KeyboardEvent):void {
      if (event.keyCode == BACK_KEY) AppBase.instance.backButtonHandler();
      if (event.keyCode == 77) toggleMute();
      if (event.keyCode == 80) togglePause();
      if (event.keyCode == 0) {
        toggleConsole(event.controlKey);
        AppBase.instance.clearHitboxDebugSprite();
      }
      event.preventDefault();
      event.stopImmediatePropagation();
    }

    // The first press lowers full volume to half; later presses alternate between silence and half.
    public function toggleMute():void {
      var volume:Number = SoundMixer.soundTransform.volume;
      SoundMixer.soundTransform = new SoundTransform(volume != MUTE_VOLUME ? MUTE_VOLUME : 0);
    }

    public function togglePause():void {
      if (AppBase.instance.isTick) AppBase.instance.pause();
      else AppBase.instance.resume();
    }

    public function toggleConsole(clearConsole:Boolean = false):void {
      var editor:Object = AppBase.instance.appBaseEdit;
      if (editor == null) return;
      var console:Console = Console.instance;
      if (clearConsole) {
        console.clear();
        console.enabled = !console.enabled;
      } else if (editor.consoleContainer.visible) {
        console.enabled = false;
        console.clear();
        editor.consoleContainer.visible = false;
      } else {
        console.enabled = true;
        editor.consoleContainer.visible = true;
      }
    }

    // Signs in unless a local player is known; the facade refuses to name one before a sign-in, which
    // counts as none.
    public function initGC():void {
      if (GameCenter.isSupported) GameCenter.init();
      var player:Object = null;
      try {
        player = GameCenter.localPlayer;
      } catch (error:Error) {
      }
      if (player == null) authenticateLocalPlayer();
    }

    public function authenticateLocalPlayer():void {
      try {
        gcConnectRetry += 1;
        write("GameCenter.authenticateLocalPlayer():");
        GameCenter.localPlayerAuthenticated.add(localPlayerAuthenticated);
        GameCenter.localPlayerNotAuthenticated.add(localPlayerNotAuthenticated);
        GameCenter.authenticateLocalPlayer();
      } catch (error:Error) {
        removeSignInListeners();
        write(error.message);
      }
    }

    private function removeSignInListeners():void {
      GameCenter.localPlayerAuthenticated.remove(localPlayerAuthenticated);
      GameCenter.localPlayerNotAuthenticated.remove(localPlayerNotAuthenticated);
    }

    public function localPlayerAuthenticated():void {
      gcConnectRetry = 0;
      removeSignInListeners();
      write("  localPlayerAuthenticated " + GameCenter.isAuthenticated);
      if (GameCenter.localPlayer != null) {
        write("  id: " + GameCenter.localPlayer.id + "  alias: " + GameCenter.localPlayer.alias);
      }
    }

    // A failed sign-in is tried once more; after the second failure in a row the game plays on
    // signed out (the application has begun already and is not begun again).
    public function localPlayerNotAuthenticated():void {
      removeSignInListeners();
      write("  localPlayerNotAuthenticated retry:" + gcConnectRetry);
      if (gcConnectRetry <= 1) authenticateLocalPlayer();
    }

    public function iosRegisterAchievement(targetName:String):void {
      write("!!! iosRegisterAchievement:" + targetName);
      GameCenter.reportAchievement(targetName, 1.0, true);
    }

    public function setAchievement(targetAch:String):void {}

    public function iosSaveCloud(targetData:String, targetName:String):void {
      write("!!! iosSaveCloud targetName:" + targetName + " data:" + targetData);
      GameCenter.iCloudStore(targetName, targetData);
    }

    public function iosLoadCloud(targetName:String):String {
      write("!!! iosLoadCloud:" + targetName);
      return GameCenter.iCloudGetValue(targetName);
    }

    public function iosSyncCloud():void {
      write("!!! iosSyncCloud");
      write(GameCenter.iCloudSync());
    }

    // The firm edition's cloud copy, one text of the three save sections, kept in the platform's
    // key-value store under its own key: the save model calls these by name when the edition's flags
    // are on, and a load with nothing stored answers the empty text.
    public function saveData(text:String):void {
      iosSaveCloud(text, EDITION_CLOUD_KEY);
      iosSyncCloud();
    }

    public function loadData(callback:Function):void {
      var text:String = iosLoadCloud(EDITION_CLOUD_KEY);
      callback(text == null ? "" : text);
    }

    public function prepareHaptic(strength:int):void {
      write("!!! prepareHaptic:" + strength);
      var generator:ImpactGenerator = generatorOf(strength);
      if (generator != null) generator.prepare();
    }

    public function triggerHaptic(strength:int):void {
      write("!!! triggerHaptic:" + strength);
      var generator:ImpactGenerator = generatorOf(strength);
      if (generator != null) generator.impact();
    }

    // Generators 1 to 3 by strength; none for any other strength.
    private function generatorOf(strength:int):ImpactGenerator {
      if (strength == 1) return _impactGenerator1;
      if (strength == 2) return _impactGenerator2;
      if (strength == 3) return _impactGenerator3;
      return null;
    }

    // Releases generators 1, 2 and 3 in that order; a generator released before is skipped, so a
    // second call finds nothing to release.
    public function releaseHaptic():void {
      for each (var generator:ImpactGenerator in [_impactGenerator1, _impactGenerator2, _impactGenerator3]) {
        if (generator != null) generator.release();
      }
      _impactGenerator1 = _impactGenerator2 = _impactGenerator3 = null;
    }

    public function getFileUrl(path:String, obb:String = "both"):String {
      return path;
    }

    // The edition firms' log-in and share operations: each answers at once.
    public function marrowbyLogout(targetCallback:Function):void { targetCallback.call(this); }
    public function marrowbyLoginGuest(targetCallback:Function):void { targetCallback.call(this); }
    public function marrowbyLoginTLK(targetCallback:Function):void { targetCallback.call(this); }
    public function marrowbyLoginZib(targetCallback:Function):void { targetCallback.call(this); }
    public function marrowbyShare(targetCallback:Function):void { targetCallback.call(this); }

    public function context3dCreateCallback():void {}

    public function contextLostCreatedCallback():void {
      write("-------------contextCreatedCallback");
    }

    private static function write(text:*):void {
      Console.instance.write(text, -1, -1);
    }
  }
}
