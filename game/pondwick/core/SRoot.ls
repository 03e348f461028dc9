// The game's Skylark root sprite: the layers everything is drawn in (level, fade, menu), the menu and
// the current level scene, the game tick forwarded to both, the named platform cursors with their
// current, previous and last-level names and the do-not-touch sign, and the letterbox scaling.
package pondwick.core {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.geom.Point;
  import lumio.ui.Mouse;
  import lumio.ui.MouseCursorData;
  import pondwick.levels.LevelScenes;
  import quenby.utils.Console;
  import skylark.display.Sprite;

  public class SRoot extends Sprite {
    // The animated cursor's frames, in order.
    private static const MOVE_FRAMES:Array = [pondwick_kurzor0001_png, pondwick_kurzor0002_png, pondwick_kurzor0003_png,
      pondwick_kurzor0004_png, pondwick_kurzor0005_png, pondwick_kurzor0006_png, pondwick_kurzor0007_png,
      pondwick_kurzor0008_png, pondwick_kurzor0009_png, pondwick_kurzor0010_png, pondwick_kurzor0011_png,
      pondwick_kurzor0012_png, pondwick_kurzor0013_png, pondwick_kurzor0014_png, pondwick_kurzor0015_png,
      pondwick_kurzor0016_png];

    public var cursorsCreated:Boolean = false;
    public var sceneId:int = 0;
    public var ticktock:int = 0;
    public var isCursorLocked:Boolean = false;
    public var isNesahat:Boolean = false;
    public var cursorHidden:Boolean = false;
    public var kr:Class = kurzor_ruka1_png;
    public var ks:Class = kurzor_sipka1_png;
    public var kz:Class = kurzor_zakaz2_png;
    public var scene:LevelScene;
    public var pondwickMenu:PondwickMenuDemo;
    public var currentCursor:String = "kz";
    public var previousCursor:String = "kz";
    public var lastLevelCursor:String = "kz";
    public var rootLayer:Sprite;
    public var levelLayer:Sprite;
    public var stmivackaLayer:Sprite;
    public var menuLayer:Sprite;

    public function SRoot() {
      super();
      AppBase.instance.sRoot = this;
      rootLayer = new Sprite();
      levelLayer = new Sprite();
      stmivackaLayer = new Sprite();
      menuLayer = new Sprite();
      rootLayer.addChild(levelLayer);
      rootLayer.addChild(stmivackaLayer);
      rootLayer.addChild(menuLayer);
      addChild(rootLayer);
    }

    // Registers the hand, arrow, forbidden and animated cursors once, where the platform has cursors.
    public function createCursors():void {
      if (!Mouse.supportsNativeCursor || cursorsCreated) return;
      register(kr, ["kr", "kr2"]);
      register(ks, ["ks", "ks2"]);
      Mouse.cursor = "ks";
      register(kz, ["kz"]);
      Mouse.cursor = "kz";
      var frames:Vector.<BitmapData> = new Vector.<BitmapData>();
      for each (var frame:Class in MOVE_FRAMES) frames.push(cursorBitmap(frame));
      var moving:MouseCursorData = new MouseCursorData();
      moving.hotSpot = new Point(0, 0);
      moving.frameRate = 30;
      moving.data = frames;
      Mouse.registerCursor("kn", moving);
      cursorsCreated = true;
    }

    private static function register(image:Class, names:Array):void {
      var data:MouseCursorData = new MouseCursorData();
      data.hotSpot = new Point(0, 0);
      var frames:Vector.<BitmapData> = new Vector.<BitmapData>();
      frames.push(cursorBitmap(image));
      data.data = frames;
      for each (var name:String in names) Mouse.registerCursor(name, data);
    }

    // The image drawn into a transparent 32 by 32 bitmap.
    private static function cursorBitmap(image:Class):BitmapData {
      var bitmap:BitmapData = new BitmapData(32, 32, true, 0);
      bitmap.draw(Bitmap(new image()));
      return bitmap;
    }

    public function showCursor():void {
      cursorHidden = false;
      Mouse.show();
    }

    public function hideCursor():void {
      cursorHidden = true;
      Mouse.hide();
    }

    // Makes `name` the current and the platform cursor unless it already is or the cursor is locked;
    // false when nothing changed.
    private function switchCursor(name:String, store:Boolean, setPrev:Boolean):Boolean {
      if (currentCursor == name || isCursorLocked) return false;
      if (store) storeLastLevelCursor();
      if (setPrev) previousCursor = currentCursor;
      currentCursor = name;
      Mouse.cursor = name;
      return true;
    }

    public function setButtonCursor(setPrev:Boolean = true, doRemoveNesahat:Boolean = true):void {
      if (!switchCursor("kr", true, setPrev)) return;
      if (doRemoveNesahat) removeNesahat();
      showCursor();
    }

    public function setButtonCursor2(setPrev:Boolean = true, doRemoveNesahat:Boolean = true):void {
      if (!switchCursor("kr2", false, setPrev)) return;
      if (doRemoveNesahat) removeNesahat();
      showCursor();
    }

    public function setNormalCursor(setPrev:Boolean = true):void {
      removeNesahat();
      if (switchCursor("ks", true, setPrev)) showCursor();
    }

    public function setNormalCursor2(setPrev:Boolean = true):void {
      if (switchCursor("ks2", false, setPrev)) showCursor();
    }

    public function setMoveCursor():void {
      if (!switchCursor("kn", true, true)) return;
      removeNesahat();
      showCursor();
    }

    public function setZakazCursor():void {
      if (!switchCursor("kz", true, true)) return;
      if (!pondwickMenu.isClue) {
        isNesahat = true;
        pondwickMenu.displayNesahat();
      }
      hideCursor();
    }

    public function setPreviousCursor():void {
      if (!switchCursor(previousCursor, true, false)) return;
      if (Mouse.cursor == "kz") hideCursor();
      else showCursor();
    }

    public function storeLastLevelCursor():void {
      lastLevelCursor = Mouse.cursor;
    }

    public function restoreLastLevelCursor():void {
      currentCursor = lastLevelCursor;
      Mouse.cursor = lastLevelCursor;
      if (Mouse.cursor == "kz") hideCursor();
      restoreNesahat();
    }

    public function restoreNesahat():void {
      if (!isNesahat) return;
      pondwickMenu.displayNesahat();
      hideCursor();
    }

    public function removeNesahat():void {
      isNesahat = false;
      if (pondwickMenu != null) pondwickMenu.removeNesahat();
    }

    public function resetMoveCursor():void {}

    public function updateMoveCursor():void {}

    // One game tick: the scene while the game ticks and the scene is set up, the menu always.
    public function tick():void {
      ticktock = ticktock == 4 ? 0 : ticktock + 1;
      if (scene != null && AppBase.instance.isTick && scene.isInit) scene.tick();
      if (pondwickMenu != null) pondwickMenu.tick();
    }

    // Creates the level scene the asset loader names and puts it on screen.
    public function createScene(targetName:String):void {
      var made:LevelScene = LevelScenes.named(targetName);
      if (made != null) scene = made;
      MouseManager.instance.start();
      pondwickMenu.initState(0, false, false, false);
      pondwickMenu.removeLoadSplash();
      Console.instance.write("SROOT CREATE:" + levelLayer + " scene:" + scene + " targetName:" + targetName);
      levelLayer.addChild(scene);
      scene.begin();
      if (AppBase.instance.IS_IOS_GC != 0) Object(AppBase.instance.globalRoot).initGC();
    }

    public function endScene():void {
      if (scene == null) return;
      scene.end();
      levelLayer.removeChild(scene, false);
      scene = null;
    }

    public function createMenu():void {
      if (pondwickMenu != null) return;
      pondwickMenu = new PondwickMenuDemo();
      pondwickMenu.sRoot = this;
      pondwickMenu.begin();
      menuLayer.addChild(pondwickMenu);
    }

    public function fadeInStmivacka(targetColor:uint, startAlpha:Number, endAlpha:Number, targetTime:Number,
                                    targetDelay:Number):void {
      pondwickMenu.fadeInStmivacka(stmivackaLayer, targetColor, startAlpha, endAlpha, targetTime, targetDelay);
    }

    public function fadeOutStmivacka(targetTime:Number, targetDelay:Number, isLoadClose:Boolean = false):void {
      pondwickMenu.fadeOutStmivacka(stmivackaLayer, targetTime, targetDelay, isLoadClose);
    }

    public function displayKlavesnice(pos:int = 0):void {
      if (onDesktop()) pondwickMenu.displayKlavesnice(pos);
    }

    public function removeKlavesnice():void {
      if (onDesktop()) pondwickMenu.removeKlavesnice(false);
    }

    private static function onDesktop():Boolean {
      var os:String = AppBase.instance.os;
      return os == "win" || os == "mac";
    }

    public function displayWorkInProgress():void {
      pondwickMenu.displayWorkInProgress(stmivackaLayer);
    }

    // With borders drawn inside the stage, the layers shrink into the content area of the screen.
    public function setPixelRatio(availableW:Number, availableH:Number, contentW:Number, contentH:Number,
                                  xOffset:Number, yOffset:Number):void {
      if (AppBase.instance.IS_BORDERS != 0) {
        rootLayer.scaleX = contentW / availableW;
        rootLayer.scaleY = contentH / availableH;
        rootLayer.x = 1920 / availableW * xOffset;
        rootLayer.y = 1080 / availableH * yOffset;
      } else {
        rootLayer.scaleX = rootLayer.scaleY = 1;
        rootLayer.x = rootLayer.y = 0;
      }
      if (pondwickMenu != null) pondwickMenu.updateBorders(availableW, availableH, contentW, contentH, xOffset, yOffset);
    }
  }
}
