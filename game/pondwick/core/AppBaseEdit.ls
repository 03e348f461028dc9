// The developer overlay: two rows of debug buttons and the console's text over the game, and the
// studio's production tools behind them: load a movie of the application folder, convert its clips
// into packed tree animations and save them, run a level asset loader's collection step, build and
// index the expansion packs, build the menu pack from the two menu atlases, jump into a level. The
// application makes it only in developer mode (IS_DEBUG).
package pondwick.core {
  import com.glidekit.GlideLite;
  import lumio.display.BitmapData;
  import lumio.display.DisplayObject;
  import lumio.display.Loader;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.geom.Rectangle;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.System;
  import lumio.utils.ByteArray;

  import pondwick.graphics.TreeAnimScanner;
  import pondwick.levels.assets.LevelAssets;
  import quenby.utils.Console;
  import skylark.core.Skylark;

  public class AppBaseEdit extends Sprite {
    // The edition's and the sibling product's application identifiers, in the expansion packs' names.
    public static const APPLICATION_ID:String = "com.fernmoss.pondwick";
    public static const SIBLING_APPLICATION_ID:String = "com.fernmoss.tessly";
    // The clip of scene 17 that "a1 scan" converts.
    public static const FINALE_CLIP:String = "s17_finale_dance";
    // The levels without packs of their own.
    private static const UNPACKED_LEVELS:Array = [27];
    // The sibling product's folders, packed by button 5.
    private static const SIBLING_FOLDERS:Array = ["data/01/", "data/02/", "data/03/", "data/04/", "data/05/", "data/06/",
                                                  "data/cards/", "data/video/", "data/sound/01/", "data/sound/02/",
                                                  "data/sound/03/", "data/sound/04/", "data/sound/05/", "data/sound/06/",
                                                  "data/sound/core/", "data/sound/cards/"];
    private static const MENU_SHEET_BYTES:int = 2048 * 2048 * 4;

    public var lmvlComplete:Boolean = false;
    public var debugEnabled:int = 0;
    public var MyButtonClass:Class;
    public var consoleContainer:Sprite;
    public var buttonContainer:Sprite;
    public var textContainer:Sprite;
    public var buttons:Array;
    public var lmvl:Loader;
    public var fileLoader:File;
    public var lc:LoaderContext;
    public var treeAnimScanner:TreeAnimScanner;
    public var textureMenuBD1:BitmapData;
    public var textureMenuBD2:BitmapData;
    // What each button's click does, by index.
    private var actions:Array = [];

    public function AppBaseEdit() {
      super();
      MyButtonClass = ui_lmv;
      buttons = [];
      lc = new LoaderContext(false, null, null);
      Console.instance.write("AppBaseEdit const");
    }

    // Builds the overlay over the game and hands it the console.
    public function begin():void {
      createLoader();
      debugEnabled = 2;
      consoleContainer = new Sprite();
      buttonContainer = new Sprite();
      buttonContainer.x = 100;
      textContainer = new Sprite();
      textContainer.y = 200;
      textContainer.mouseChildren = false;
      textContainer.mouseEnabled = false;
      consoleContainer.addChild(buttonContainer);
      consoleContainer.addChild(textContainer);
      AppBase.instance.fRoot.addChild(consoleContainer);
      consoleContainer.alpha = 1;
      buttonContainer.alpha = 0.5;
      textContainer.alpha = 1;
      createDebugMenu();
      AppBase.instance.fRoot.stage.color = 0xCCCCCC;
      if (Skylark.current != null) Skylark.current.stage.color = 0xCCCCCC;
      var console:Console = Console.instance;
      console.setContainer(textContainer);
      console.setPosition(0, 26, 1200, 780, 0, 540);
      console.enabled = true;
    }

    public function createLoader():void {
      lc.allowCodeImport = true;
      lc.applicationDomain = ApplicationDomain.currentDomain;
      lmvl = new Loader();
      fileLoader = File.applicationDirectory;
    }

    // Buttons 0 to 9 in the upper row, 10 to 18 in the lower, 100 units apart.
    public function createDebugMenu():void {
      if (debugEnabled != 2) return;
      var table:Array = buttonTable();
      for (var i:int = 0; i < table.length; ++i) {
        var button:Sprite = new MyButtonClass() as Sprite;
        buttons[i] = button;
        Object(button).textField.text = table[i][0];
        actions[i] = table[i][1];
        if (i >= 10 && i <= 12) button.mouseChildren = false;
        buttonContainer.addChild(button);
        button.x = 100 * (i < 10 ? i : i - 10);
        button.y = i < 10 ? 80 : 150;
        button.addEventListener(MouseEvent.CLICK, clickHandlerOf(i));
        button.alpha = 1;
      }
    }

    // The buttons in index order: label, then what a click does (nothing for null).
    private function buttonTable():Array {
      return [
        ["load scene", function():void { loadUrl("scena.lmv"); }],
        ["a1 scan", scanFinale],
        ["a2 scan", null],
        ["collect", collect],
        ["console clr", function():void { Console.instance.clear(); }],
        ["TESSLY OBB", packSibling],
        ["sound save", null],
        ["LF to OBB", packGame],
        ["LOAD OBB", indexGamePack],
        ["MENU T SAVE", buildMenuPack],
        ["3 TREE", levelOpener(3)],
        ["21 BALON", levelOpener(21)],
        ["14 KONST", levelOpener(14)],
        ["L 20", levelOpener(20)],
        ["FINALE", levelOpener(31)],
        ["16 ROBOT", levelOpener(16)],
        ["29 ZAVODY", levelOpener(29)],
        ["25 UMY!", levelOpener(25)],
        ["RECENT", levelOpener(5)]];
    }

    private function clickHandlerOf(index:int):Function {
      return function(event:MouseEvent):void {
        var action:Function = actions[index];
        if (action != null) action();
      };
    }

    private function levelOpener(id:int):Function {
      return function():void { startLevel(id); };
    }

    // Reads a movie of the application folder and loads it for study; any failure ends with one line.
    public function loadUrl(targetUrl:String):void {
      var console:Console = Console.instance;
      try {
        console.write("ios loadScene load: " + targetUrl);
        if (lmvl.content != null) {
          lmvl.unloadAndStop(true);
          System.pauseForGCIfCollectionImminent(0.25);
        }
        fileLoader = File.applicationDirectory.resolvePath(targetUrl);
        var stream:FileStream = new FileStream();
        stream.open(fileLoader, FileMode.READ);
        var bytes:ByteArray = new ByteArray();
        stream.readBytes(bytes, 0, stream.bytesAvailable);
        lmvl.contentLoaderInfo.addEventListener(Event.COMPLETE, lmvlCompleteHandler, false, 0, false);
        lmvl.loadBytes(bytes, lc);
        stream.close();
        bytes.clear();
      } catch (error:Error) {
        console.write("Error vole ne???");
      }
    }

    // The movie under study is loaded: every clip of it stopped, placed below the buttons, not shown.
    public function lmvlCompleteHandler(event:Event):void {
      Console.instance.write("lmvlCompleteHandler");
      lmvl.contentLoaderInfo.removeEventListener(Event.COMPLETE, lmvlCompleteHandler);
      stopMovieClips(lmvl.content);
      lmvl.content.x = 0;
      lmvl.content.y = 200;
      lmvlComplete = true;
    }

    // Stops a clip and the clips among its children, last first; other containers are not entered.
    public function stopMovieClips(obj:DisplayObject):void {
      var clip:MovieClip = obj as MovieClip;
      if (clip == null) return;
      clip.stop();
      for (var i:int = clip.numChildren - 1; i >= 0; --i) stopMovieClips(clip.getChildAt(i));
    }

    // One frame on, back to the first after the last.
    public function mcGotoF(mc:*):void {
      if (mc.currentFrame < mc.totalFrames) mc.gotoAndStop(mc.currentFrame + 1);
      else mc.gotoAndStop(1);
    }

    public function scanMovieFromSceneD(name:String, rate:int = 1, everyKeyFrame:Boolean = false,
                                        keyFrameArray:Array = null):void {
      scan("scanMovieFromSceneD name:", Object(lmvl.content)[name], name, rate, everyKeyFrame, keyFrameArray, true);
    }

    public function scanMovieAchi(name:String, rate:int = 1, everyKeyFrame:Boolean = false,
                                  keyFrameArray:Array = null):void {
      scan("scanMovieAchi name:", Object(lmvl.content)[name], name, rate, everyKeyFrame, keyFrameArray, false);
    }

    public function scanMovieD(name:String, rate:int = 1, everyKeyFrame:Boolean = false, keyFrameArray:Array = null):void {
      scan("scanMovieAchi name:", Object(lmvl.content).animCurrent[name], name, rate, everyKeyFrame, keyFrameArray, false);
    }

    // Converts the clip into a packed tree animation and saves it deflated; a missing clip saves
    // nothing. A scene's clip is saved under its level loader's prefix.
    private function scan(label:String, clip:*, name:String, rate:int, everyKeyFrame:Boolean, keyFrameArray:Array,
                          ofScene:Boolean):void {
      Console.instance.write(label + name + " / " + clip);
      if (!clip) return;
      var path:String = name;
      if (ofScene) path = levelOneAssets().savePrefix + name;
      treeAnimScanner.scanTreeFullD(name, clip, rate, everyKeyFrame, keyFrameArray);
      PackedAnimations.instance.saveAnimD(treeAnimScanner.writeBA, path, true);
    }

    private function scanFinale():void {
      if (!lmvlComplete) return;
      if (treeAnimScanner == null) treeAnimScanner = new TreeAnimScanner();
      scanMovieFromSceneD(FINALE_CLIP, 1, false, null);
    }

    private function collect():void {
      levelOneAssets().collect();
    }

    // Level 1's asset loader, made afresh: "collect" and the scene scans work on its files.
    private static function levelOneAssets():LevelAssets {
      LevelAssets.init(SceneAssets.of(1));
      return LevelAssets.instance;
    }

    // Opens the level six frames later, from the tweening library's tick.
    public function startLevel(id:int):void {
      AppBase.instance.sRoot.sceneId = id;
      GlideLite.delayedCall(6, AppBase.instance.createScene, null, true);
    }

    // The game's expansion pack: every level's image collection, then "s00" and every level's sound
    // collections, each list in name order (the names begin with the level's two digits).
    private function packGame():void {
      var tawny:Boolean = AppBase.instance.IS_TAWNY != 0;
      var images:Array = [];
      var sounds:Array = ["s00"];
      for (var level:int = 1; level <= 31; ++level) {
        if (UNPACKED_LEVELS.indexOf(level) >= 0) continue;
        var assets:SceneAssets = SceneAssets.of(level);
        images.push(assets.imageCollection);
        sounds = sounds.concat(assets.soundCollections);
      }
      var pack:ExpansionPack = ExpansionPack.instance;
      for each (var image:String in images.sort()) {
        pack.loadFileToOBB((tawny ? "pondwick_graphics_o/" : "pondwick_graphics_data/") + image + ".bsc");
      }
      for each (var sound:String in sounds.sort()) pack.loadFileToOBB("pondwick_sound_data/" + sound + ".bso");
      pack.collectOBBAndSave((tawny ? "main.1000009." : "main.1000003.") + APPLICATION_ID);
    }

    private function indexGamePack():void {
      var store:DataSaverBin = DataSaverBin.instance;
      ExpansionPack.instance.indexOBBMemory(
          store.saveDirType.resolvePath(store.obbDirName + "main.1000009." + APPLICATION_ID + ".obb"));
    }

    private function packSibling():void {
      var pack:ExpansionPack = ExpansionPack.instance;
      for each (var folder:String in SIBLING_FOLDERS) pack.loadDirToOBB(folder);
      pack.collectOBBAndSave("main.1000074." + SIBLING_APPLICATION_ID);
    }

    // The menu pack: the menu atlas, then the achievements atlas, as the pixels of 2048 x 2048 each.
    private function buildMenuPack():void {
      PackedAnimations.instance.loadMenuUI("menu/_assets/menu", texture1menuLoaded);
    }

    public function texture1menuLoaded(targetBD:BitmapData):void {
      textureMenuBD1 = targetBD;
      PackedAnimations.instance.loadMenuUI("menu/_assets/achi", texture2menuLoaded);
    }

    public function texture2menuLoaded(targetBD:BitmapData):void {
      textureMenuBD2 = targetBD;
      var sheets:Rectangle = new Rectangle(0, 0, 2048, 2048);
      var bytes:ByteArray = new ByteArray();
      textureMenuBD1.copyPixelsToByteArray(sheets, bytes);
      bytes.position = MENU_SHEET_BYTES;
      textureMenuBD2.copyPixelsToByteArray(sheets, bytes);
      PackedAnimations.instance.saveMenuUIBA(bytes);
    }
  }
}
