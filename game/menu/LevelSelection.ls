// The level selection window on the menu scene: the picture of the current level, the strip of one tile
// per selectable level, the arrow buttons and the start question. LevelSelectionModel decides what it
// shows; this draws it, keeps the menu's fields in step and starts the chosen level through the menu.
// Between a step or a tile click and the arrival of the new picture the menu stays locked.
package pondwick.core {
  import com.glidekit.GlideMax;
  import lumio.display.Bitmap;
  import lumio.display.Loader;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLRequest;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.Image;
  import skylark.textures.Texture;

  public class LevelSelection {
    public static const PICTURE_X:int = 960;
    public static const PICTURE_Y:int = 440;
    public static const PICTURE_DELAY:Number = 0.3;
    public static const STEP_PICTURE_DELAY:Number = 0.1;

    private var menu:PondwickMenuDemo;
    public var model:LevelSelectionModel = new LevelSelectionModel();
    private var pictureLoader:Loader;

    public function LevelSelection(menu:PondwickMenuDemo) {
      this.menu = menu;
      model.levels = menu.demoLevelsArray;
    }

    private function sync():void {
      menu.demoLevelsIndex = model.index;
      menu.loadWindowId = model.loadWindowId;
    }

    private function sound():void { SoundManager.instance.playSoundMenu(model.soundName); }

    public function displayLoadMenu():void {
      if (menu.currentWindow != null) {
        menu.previousWindow = menu.currentWindow;
        menu.fadeOutWindow(menu.previousWindow, 0, false);
        menu.deactivateHitboxes(menu.previousWindow);
      }
      model.open(AppBase.instance.demoIndex);
      sync();
      menu.currentWindow = MenuWindows.LOAD;
      menu.windows.showBarStates(MenuWindows.switchOf("displayLoadMenu"));
      displayLoadPrevNextButtons();
      GlideMax.delayedCall(PICTURE_DELAY, loadMenuImage);
    }

    // The picture of the current level, read from the bundle; a missing one leaves the selection usable
    // without it.
    public function loadMenuImage():void {
      if (menu.currentWindow != MenuWindows.LOAD) return;
      var store:DataSaverBin = DataSaverBin.instance;
      var name:String = store.menuDirName + "load-level" + model.currentLevel + ".png";
      pictureLoader = new Loader();
      var loader:Loader = pictureLoader;
      loader.contentLoaderInfo.addEventListener(Event.COMPLETE, function(event:Event):void {
        if (loader != pictureLoader || menu.currentWindow != MenuWindows.LOAD) return;
        var texture:Texture = Texture.fromBitmapData(Bitmap(loader.content).bitmapData, false, false, 1, "bgra", false);
        menu.imageLoad = new Image(texture);
        menu.imageLoad.alignPivot();
        menu.imageLoad.x = PICTURE_X;
        menu.imageLoad.y = PICTURE_Y;
        menu.addChild(menu.imageLoad);
        pictureArrived();
      });
      loader.contentLoaderInfo.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        pictureMissing(loader, name, event.text);
      });
      // A folder the sandbox keeps from this content (a storage folder after `collect`) refuses the
      // load at once: the selection goes on without the picture, as for a missing file.
      try {
        loader.load(new URLRequest(store.saveDirType.resolvePath(name).url));
      } catch (refused:SecurityError) {
        pictureMissing(loader, name, "Error #" + refused.errorID);
      }
    }

    private function pictureMissing(loader:Loader, name:String, why:String):void {
      Console.instance.write("ERROR loadMenuImage " + name + ": " + why, -1, -1);
      if (loader == pictureLoader && menu.currentWindow == MenuWindows.LOAD) pictureArrived();
    }

    private function pictureArrived():void {
      fadeInLoadWindow(0);
      displayLoadSelection();
      menu.lockForTransition(0.1);
    }

    public function unloadMenuImage():void {
      if (menu.imageLoad == null) return;
      menu.imageLoad.removeFromParent(true);
      menu.imageLoad.texture.dispose();
      menu.imageLoad = null;
    }

    public function fadeInLoadWindow(targetDelay:Number):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeInLoadWindow, [0]);
        return;
      }
      if (menu.imageLoad != null) {
        menu.imageLoad.visible = true;
        menu.imageLoad.scaleY = menu.imageLoad.scaleX = 1;
      }
      menu.isLoadOnRestore = false;
      menu.activateHitboxes(menu.currentWindow);
    }

    public function fadeOutLoadWindow(targetDelay:Number, immediate:Boolean = false):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeOutLoadWindow, [0, immediate]);
        return;
      }
      pictureLoader = null;
      if (menu.imageLoad == null) return;
      if (immediate) {
        menu.imageLoad.visible = false;
        unloadMenuImage();
        return;
      }
      menu.imageLoad.visible = true;
      GlideMax.to(menu.imageLoad, 0.08, {scaleX: 0.1, scaleY: 0.1, onComplete: unloadMenuImage});
    }

    private function setHitbox(name:String, active:Boolean):void {
      var record:Object = menu.hitboxes[name];
      if (record != null) record.active = active;
    }

    // The strip's tiles, made anew from the model: each tile and its highlight above it.
    public function displayLoadSelection():void {
      for (var key:String in menu.loadDict) {
        var old:DisplayObject = menu.loadDict[key] as DisplayObject;
        if (old != null) old.removeFromParent(false);
      }
      menu.deleteImageObject(menu.loadDict);
      for each (var tile:Object in model.tiles()) {
        var image:Image = tileImage(tile.key, tile.texture);
        image.x = tile.x;
        image.y = tile.y;
        menu.loadSelection.addChild(image);
        setHitbox(tile.hitbox, tile.active);
        var highlight:Image = tileImage(tile.highlightKey, tile.highlightTexture);
        highlight.x = tile.x;
        highlight.y = tile.y;
        highlight.visible = false;
        menu.loadSelection.addChild(highlight);
      }
      addLoadSelection(0.1);
    }

    private function tileImage(key:String, textureName:String):Image {
      var image:Image = new Image(menu.atlas1.getTexture(textureName) || menu.atlas1.getTexture("load_p1a0000"));
      image.pivotX = Number(menu.atlas1.subTexturePivotsX[textureName]) || 0;
      image.pivotY = Number(menu.atlas1.subTexturePivotsY[textureName]) || 0;
      image.scaleX = image.scaleY = LevelSelectionModel.TILE_SCALE;
      menu.loadDict[key] = image;
      return image;
    }

    public function addLoadSelection(targetDelay:Number):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, addLoadSelection, [0]);
        return;
      }
      if (menu.loadSelection.parent == null) {
        menu.addChild(menu.loadSelection);
        Pop.popIn(menu.loadSelection);
      }
      displayLoadCurrentSelection();
      MouseManager.instance.aKeyDown(menu.tKeyDownHandler);
    }

    public function removeLoadSelection(targetDelay:Number = 0, immediate:Boolean = false):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, removeLoadSelection, [0, immediate]);
        return;
      }
      for each (var level:int in model.levels) setHitbox("load_s" + level, false);
      if (menu.loadSelection.parent != null) {
        if (immediate) menu.loadSelection.removeFromParent(false);
        else Pop.popOut(menu.loadSelection, 1, 0.4, function(strip:Object):void { menu.loadSelection.removeFromParent(false); });
      }
      MouseManager.instance.rKeyDown(menu.tKeyDownHandler);
    }

    private function currentHighlight():Image { return menu.loadDict[model.currentLevel + "c"] as Image; }

    public function displayLoadCurrentSelection():void {
      var highlight:Image = currentHighlight();
      if (highlight != null) highlight.visible = true;
      menu.hitboxMoveHandler();
    }

    public function removeDisplayLoadCurrentSelection():void {
      var highlight:Image = currentHighlight();
      if (highlight != null) highlight.visible = false;
    }

    public function displayLoadPrevNextButtons():void {
      menu.fadeInButton(menu.mbLoadPrev, 0, -1, -1, 1, 0.1);
      menu.buttonUpdateState("load_prev", model.prevState);
      menu.fadeInButton(menu.mbLoadNext, 0, -1, -1, 1, 0.1);
      menu.buttonUpdateState("load_next", model.nextState);
    }

    public function removeLoadPrevNextButtons():void {
      menu.fadeOutButton(menu.mbLoadPrev, 0, 0.1);
      menu.fadeOutButton(menu.mbLoadNext, 0, 0.1);
      menu.buttonUpdateState("load_prev", 0);
      menu.buttonUpdateState("load_next", 0);
    }

    // A tile was clicked: its level is in the menu's tempLoadWindowId.
    public function displayLoadMenuSelection():void {
      var level:int = menu.tempLoadWindowId;
      menu.tempLoadWindowId = 0;
      if (level == 0 || !model.choose(level)) {
        sound();
        return;
      }
      menu.isLocked = true;
      fadeOutLoadWindow(0, true);
      sync();
      sound();
      displayLoadPrevNextButtons();
      removeLoadLevelConfirmation(true);
      GlideMax.delayedCall(STEP_PICTURE_DELAY, loadMenuImage);
    }

    public function step(delta:int):void {
      if (menu.isLocked) return;
      menu.isLocked = true;
      fadeOutLoadWindow(0, true);
      removeDisplayLoadCurrentSelection();
      removeLoadLevelConfirmation(true);
      model.step(delta);
      sync();
      sound();
      displayLoadSelection();
      displayLoadPrevNextButtons();
      GlideMax.delayedCall(STEP_PICTURE_DELAY, loadMenuImage);
    }

    public function displayLoadLevelConfirmation():void {
      var question:DisplayObject = menu.childrenDict[MenuWindows.LOAD_CONFIRM];
      question.visible = true;
      Pop.popIn(question);
      menu.addChild(question);
      setHitbox("load_level", false);
      setHitbox("cancel", true);
      setHitbox("loadok", true);
    }

    public function removeLoadLevelConfirmation(atOnce:Boolean = false):void {
      if (atOnce) menu.childrenDict[MenuWindows.LOAD_CONFIRM].visible = false;
      else menu.fadeOutWindow(MenuWindows.LOAD_CONFIRM, 0);
      setHitbox("cancel", false);
      setHitbox("loadok", false);
    }

    public function levelConfirmationCancel():void {
      removeLoadLevelConfirmation(false);
      setHitbox("load_level", true);
    }

    public function levelConfirmationOk(isCheat:Boolean):void {
      removeLoadLevelConfirmation(true);
      menu.initState(3, false, isCheat);
    }

    // Closing the window takes every piece down.
    public function close(immediate:Boolean):void {
      fadeOutLoadWindow(0, true);
      removeLoadSelection(0, immediate);
      removeLoadPrevNextButtons();
      removeLoadLevelConfirmation(true);
    }
  }
}
