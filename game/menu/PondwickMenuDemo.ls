// The game's main menu and the overlay above every level: the star and clue buttons, the bar of the
// level-selection, about, achievements, full-screen and exit buttons, its click areas, locks and
// cursor, the placement of the bar and the frame around the picture for the screen's shape, the
// keyboard overlay and the dimmer every scene change fades through. The shell makes exactly one,
// keeps it on its menu layer and drives it through the numbered states of initState.
package pondwick.core {
  import lumio.desktop.NativeApplication;
  import lumio.display.BitmapData;
  import lumio.geom.Rectangle;
  import lumio.system.Capabilities;
  import lumio.system.System;
  import lumio.utils.ByteArray;
  import lumio.utils.Dictionary;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.Image;
  import skylark.display.Sprite;
  import skylark.textures.Texture;
  import skylark.textures.TextureAtlas;
  import com.glidekit.GlideMax;

  public class PondwickMenuDemo extends Sprite {
    // Bytes of the menu pack: two sheets of 2048 x 2048 ARGB pixels.
    public static const SHEET_EDGE:int = 2048;
    public static const SHEET_BYTES:int = SHEET_EDGE * SHEET_EDGE * 4;

    public var state:int = 0;
    public var isOpen:Boolean = false;
    public var isLocked:Boolean = false;
    public var isLoginLocked:Boolean = false;
    public var _isClue:Boolean = false;
    public var _playingClue:Boolean = false;
    public var isKlavesnice:Boolean = false;
    public var isAtLoginStart:Boolean = false;
    public var isLoadOnRestore:Boolean = false;
    public var isShareUnfolded:Boolean = false;
    public var borderFirstLoad:Boolean = false;
    public var zibInstalled:Boolean = false;
    public var tlkInstalled:Boolean = false;
    public var IS_RATIO:uint = 0;
    public var buttonLength:int = 0;

    public var demoLevelsArray:Array;
    public var demoLevelsIndexMax:int;
    public var demoLevelsIndex:int = 0;
    public var loadWindowId:int = 0;
    public var tempLoadWindowId:int = 0;

    public var mbStar:Sprite;
    public var mbClue:Sprite;
    public var mbBack:Sprite;
    public var mbLoad:Sprite;
    public var mbAbout:Sprite;
    public var mbAch:Sprite;
    public var mbClose:Sprite;
    public var mbMax:Sprite;
    public var mbMin:Sprite;
    public var mbGpSignIn:Sprite;
    public var mbGpAch:Sprite;
    public var mbLoadPrev:Sprite;
    public var mbLoadNext:Sprite;
    public var mbBuy:Sprite;
    public var mbData:Object;
    public var childrenDict:Object;
    public var loadDict:Object;
    public var currentWindow:String;
    public var previousWindow:String;
    public var loadSelection:Sprite;
    public var borderSprite:Sprite;
    public var marrowbySprite:Sprite;
    public var aboutWindowSprite:Sprite;
    public var marrowbyServiceWindowSprite:Sprite;
    public var nesahat:Image;
    public var hitboxes:Object;
    public var hitnames:Vector.<String>;
    public var clickTarget:String = "";
    public var isIn:String = "";
    public var isInLast:String = "";
    public var menu1PngAtlasXml:Class;
    public var achiAtlasXml:Class;
    public var xml:XML;
    public var atlas1:TextureAtlas;
    public var atlasAchi:TextureAtlas;
    public var texture1:Texture;
    public var textureAchi:Texture;
    public var textureLoad:Texture;
    public var bd1:BitmapData;
    public var bd2:BitmapData;
    public var sheetPixels1:ByteArray;
    public var sheetPixels2:ByteArray;
    public var imageLoad:Image;
    public var loadSplash:Image;
    public var achi1:TreeAnim;
    public var achi2:TreeAnim;
    public var achi3:TreeAnim;
    public var achi4:TreeAnim;
    public var achi5:TreeAnim;
    public var achi6:TreeAnim;
    public var achi7:TreeAnim;
    public var achiZisk:TreeAnim;
    public var cd1:Object;
    public var cd2:Object;
    public var cd3:Object;
    public var cd4:Object;
    public var cd5:Object;
    public var cd6:Object;
    public var cd7:Object;
    public var allObjArray:Array;
    public var ap:Object;
    public var winScales:Object;
    public var sRoot:SRoot;

    // A texture of one transparent pixel, for any picture name an atlas description lacks ("gp" of the
    // achievement pictures has none); made when first needed.
    public var missingTexture:Texture;

    public function PondwickMenuDemo() {
      demoLevelsIndexMax = 30;
      menu1PngAtlasXml = menu1_png_atlas_xml;
      achiAtlasXml = achi_atlas_xml;
      demoLevelsArray = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                         25, 26, 28, 29, 30, 31];
      super();
      childrenDict = {};
      loadDict = {};
      winScales = {};
      mbData = {};
      isAtLoginStart = true;
      isOpen = false;
      _isClue = false;
    }

    private static function note(text:String):void {
      Console.instance.write(text, -1, -1);
    }

    private static function get app():AppBase { return AppBase.instance; }

    // Reads the menu pack, which builds the pictures, buttons and click areas. When the shell could not
    // read it the handler never ran: the menu is then built on blank sheets, so every object the ticks
    // and states use exists and the bar still opens.
    public function begin():void {
      note("PondwickMenu begin()");
      PackedAnimations.instance.loadMenuUIBA(loadMenuUIBAhandler);
      if (atlas1 == null) loadMenuUIBAhandler(new ByteArray());
    }

    // Builds the menu from the pack: its sheets, their textures, then the atlases, pictures, buttons
    // and click areas.
    public function loadMenuUIBAhandler(targetBA:ByteArray):void {
      readSheets(targetBA);
      uploadSheets();
      buildLayout();
    }

    // Splits the pack into the two sheets' pixels (sheetPixels1, sheetPixels2: ARGB words, most
    // significant byte first, a whole sheet each); the pack is used up. A pack shorter than two sheets
    // fills the whole rows it holds; the rest of the sheets stays opaque white. Bytes after the two
    // sheets are ignored. The sheets are edge pixels square: the menu's are SHEET_EDGE, and smaller ones
    // (the fuzz entry's) go through the same steps in less memory.
    public function readSheets(targetBA:ByteArray, edge:int = 2048):void {
      note("loadMenuUIBAhandler 1");
      var length:uint = targetBA.length;
      var sheetBytes:uint = edge * edge * 4;
      sheetPixels1 = sheetPart(targetBA, 0, edge);
      sheetPixels2 = sheetPart(targetBA, sheetBytes, edge);
      targetBA.clear();
      targetBA = null;
      note("loadMenuUIBAhandler 2");
      note("loadMenuUIBAhandler 3");
      if (length < sheetBytes * 2) {
        note("loadMenuUIBAhandler 3.5:Error: menu.bin holds " + length + " bytes, not " + sheetBytes * 2);
      }
    }

    // The sheet of edge pixels square that starts at offset: the whole rows of the pack from there, then
    // opaque white.
    private static function sheetPart(pack:ByteArray, offset:uint, edge:int):ByteArray {
      var sheetBytes:uint = edge * edge * 4;
      var sheet:ByteArray = new ByteArray();
      var held:uint = pack.length > offset ? Math.min(pack.length - offset, sheetBytes) : 0;
      held -= held % (edge * 4);
      if (held > 0) sheet.writeBytes(pack, offset, held);
      // White words, doubled until they reach half of what is missing, then written until it is filled.
      var white:ByteArray = new ByteArray();
      white.writeUnsignedInt(0xFFFFFFFF);
      while (white.length * 2 <= sheetBytes - held) {
        var doubled:ByteArray = new ByteArray();
        doubled.writeBytes(white);
        doubled.writeBytes(white);
        white = doubled;
      }
      while (sheet.length < sheetBytes) sheet.writeBytes(white, 0, Math.min(white.length, sheetBytes - sheet.length));
      sheet.position = 0;
      return sheet;
    }

    // The sheets as textures on the GPU, each refilled from its pixels when the context comes back.
    public function uploadSheets():void {
      var sheet:Rectangle = new Rectangle(0, 0, SHEET_EDGE, SHEET_EDGE);
      bd1 = new BitmapData(SHEET_EDGE, SHEET_EDGE, true, 0xFFFFFFFF);
      bd2 = new BitmapData(SHEET_EDGE, SHEET_EDGE, true, 0xFFFFFFFF);
      bd1.setPixels(sheet, sheetPixels1);
      bd2.setPixels(sheet, sheetPixels2);
      sheetPixels1.clear();
      sheetPixels2.clear();
      note("loadMenuUIBAhandler 4");
      note("loadMenuUIBAhandler bd1:" + bd1.width);
      texture1 = Texture.fromBitmapData(bd1, false, false, 1, "bgra", false);
      texture1.root.onRestore = function():void { texture1.root.uploadBitmapData(bd1); };
      textureAchi = Texture.fromBitmapData(bd2, false, false, 1, "bgra", false);
      textureAchi.root.onRestore = function():void { textureAchi.root.uploadBitmapData(bd2); };
    }

    // Cuts the atlases out of the two textures and builds the pictures, the layout and the input.
    public function buildLayout():void {
      xml = atlasXml(menu1PngAtlasXml);
      atlas1 = new TextureAtlas(texture1, xml);
      System.disposeXML(xml);
      xml = null;
      xml = atlasXml(achiAtlasXml);
      atlasAchi = new TextureAtlas(textureAchi, xml);
      System.disposeXML(xml);
      xml = null;
      createImages();
      initLayout();
      addInteraction();
    }

    private static function atlasXml(description:Class):XML {
      return new XML(ByteArray(new description()).toString());
    }

    private function picture(atlas:TextureAtlas, name:String, textureName:String):Image {
      var texture:Texture = atlas.getTexture(textureName);
      if (texture == null) {
        if (missingTexture == null) missingTexture = Texture.fromBitmapData(new BitmapData(1, 1, true, 0), false, false, 1, "bgra", false);
        texture = missingTexture;
      }
      var image:Image = new Image(texture);
      image.name = name;
      image.pivotX = Number(atlas.subTexturePivotsX[textureName]) || 0;
      image.pivotY = Number(atlas.subTexturePivotsY[textureName]) || 0;
      return image;
    }

    public function getTextureNameFromAchi(objectName:String):String {
      return MenuPictures.achievementTexture(objectName);
    }

    public function createImages():void {
      allObjArray = MenuPictures.MENU;
      for each (var name:String in allObjArray) {
        var image:Image = picture(atlas1, name, name + "0000");
        childrenDict[name] = image;
        if (name == "menu_pozadi" || name == "stmivacka") image.textureSmoothing = "none";
        image.visible = false;
      }
      allObjArray = MenuPictures.CREDITS;
      var suffix:String = app.IS_LANG == 2 ? "_ch" : "";
      if (app.IS_LANG == 1 || app.IS_LANG == 2) {
        for each (var credit:String in allObjArray) childrenDict[credit + suffix] = picture(atlas1, credit + suffix, credit + suffix + "0000");
      }
      cd1 = {};
      cd2 = {};
      cd3 = {};
      cd4 = {};
      cd5 = {};
      cd6 = {};
      cd7 = {};
      allObjArray = MenuPictures.ACHIEVEMENT_PARTS;
      for (var k:int = 1; k <= 7; k++) {
        var parts:Object = this["cd" + k];
        for each (var part:String in allObjArray) parts[part] = picture(atlasAchi, part, getTextureNameFromAchi(part));
      }
      allObjArray = MenuPictures.ACHIEVEMENT_PICTURES;
      for each (var further:String in allObjArray) {
        var shown:Image = picture(atlasAchi, further, getTextureNameFromAchi(further));
        if (further.substr(0, 5) == "black") shown.textureSmoothing = "none";
        childrenDict[further] = shown;
      }
    }

    // The bar's buttons, in the order they are made: name, sprite field, provisional place, scale (the
    // star and clue are larger on the mobile systems), state and whether the button has two looks.
    private function buttonTable():Array {
      var s:Number = app.IS_OS > 1 ? 1.0 : 1.32;
      return [["star", "mbStar", 1850, 55, s, 1, true], ["clue", "mbClue", 60, 55, s, 1, true],
              ["back", "mbBack", 1860, 55, 1, 1, true], ["load", "mbLoad", 520, 55, 1, 1, true],
              ["about", "mbAbout", 700, 55, 1, 1, true], ["ach", "mbAch", 1060, 55, 1, 1, true],
              ["min", "mbMin", 1240, 55, 1, 1, true], ["max", "mbMax", 1240, 55, 1, 1, true],
              ["close", "mbClose", 1420, 55, 1, 1, true], ["gpSignIn", "mbGpSignIn", 1420, 55, 1, 1, true],
              ["gpAch", "mbGpAch", 1420, 55, 1, 1, false], ["load_prev", "mbLoadPrev", 130, 470, 1, 0, true],
              ["load_next", "mbLoadNext", 1790, 470, 1, 0, true]];
    }

    public function initLayout():void {
      achiZisk = new TreeAnim();
      achiZisk.setTargetAssets(null, childrenDict);
      achiZisk.setScaleAndFacing(1, 1);
      achiZisk.setPosition(1740, 58);
      for (var k:int = 1; k <= 7; k++) {
        var anim:TreeAnim = new TreeAnim();
        anim.setTargetAssets(null, this["cd" + k]);
        anim.setScaleAndFacing(1, 1);
        anim.setPosition(960, 540);
        this["achi" + k] = anim;
      }
      for each (var field:String in ["mbStar", "mbClue", "mbBack", "mbClose", "mbLoad", "mbAbout", "mbAch", "mbMin",
                                     "mbMax", "mbLoadPrev", "mbLoadNext", "mbGpSignIn", "mbGpAch", "aboutWindowSprite",
                                     "marrowbyServiceWindowSprite", "borderSprite", "marrowbySprite", "loadSelection"]) {
        this[field] = new Sprite();
      }
      loadSelection.x = 960;
      loadSelection.y = 900;
      for each (var button:Array in buttonTable()) {
        initButton(button[0], this[button[1]], button[2], button[3], button[4], button[5], button[6]);
      }
      initWindowAbout(960, 553, 1.4285);
      initWindowMarrowbyService(960, 553, 1.9);
      initWindow("okno_close", 960, 489, 1.4285);
      initWindow("okno_ach", 960, 590, 1.4285);
      initWindow("okno_thanks", 960, 553, 1.4285);
      initWindow("load_confirm", 960, 470, 1.4285);
      addHitboxes();
      var pozadi:Image = childrenDict["menu_pozadi"];
      pozadi.x = 960;
      pozadi.y = 540;
      pozadi.scaleX = pozadi.scaleY = 8.2;
      pozadi.visible = false;
      var kurvitko:Image = childrenDict["kurvitko"];
      kurvitko.x = 0;
      kurvitko.y = 0;
      kurvitko.alpha = 0.01;
      for each (var child:Object in [childrenDict["kurvitko"], childrenDict["klavesnice"], pozadi, aboutWindowSprite,
                                     marrowbyServiceWindowSprite, childrenDict["okno_thanks"], childrenDict["okno_close"],
                                     childrenDict["okno_ach"], childrenDict["load_confirm"], marrowbySprite, borderSprite]) {
        addChild(DisplayObject(child));
      }
      nesahat = childrenDict[Capabilities.touchscreenType == "none" ? "hodiny" : "nesahat"];
      nesahat.x = 60;
      nesahat.y = 55;
      nesahat.visible = false;
      addChild(nesahat);
      addChild(mbStar);
      addChild(mbClue);
      addChild(mbAbout);
      addChild(mbBack);
      if (app.IS_EXIT != 0) addChild(mbClose);
      addChild(mbLoad);
      addChild(mbAch);
      if (app.IS_MAX != 0) {
        addChild(mbMin);
        addChild(mbMax);
      }
      addChild(achiZisk);
      addChild(mbLoadPrev);
      addChild(mbLoadNext);
      if (app.IS_OBB != 0) {
        addChild(mbGpSignIn);
        addChild(mbGpAch);
        mbGpAch.visible = false;
      }
      if (app.IS_MARROWBY != 0 && app.IS_MARROWBY_LOGIN_ENABLED != 0) {
        var share:Image = childrenDict["marrowbyShare"];
        share.x = 1860;
        share.y = 1030;
        addChild(share);
        for each (var target:String in ["marrowbySession", "zibZone", "tolketteTimeline", "tolketteFriends"]) {
          addChild(childrenDict[target]);
        }
        foldShare();
      }
      computeButtonLength();
      initState(4, false, false, false);
    }

    public function computeButtonLength():void {
      buttonLength = 3 + (app.IS_EXIT != 0 ? 1 : 0) + (app.IS_MAX != 0 ? 1 : 0) + (app.IS_OBB != 0 ? 1 : 0);
    }

    // ---- States

    private static const IN_PLAY_OFF:Array = ["back", "close", "load", "about", "ach", "minmax", "load_prev",
                                              "load_next", "gpSignIn", "gpAch", "loginTLK", "loginZib", "loginGuest"];

    private function get fullScreenButton():Sprite {
      return ScreenManager.windowInFullScreen ? mbMin : mbMax;
    }

    private function popIn(button:Sprite, delay:Number):void { fadeInButton(button, delay, -1, -1, 1, 0.1); }
    private function popOut(button:Sprite):void { fadeOutButton(button, 0, 0.1); }
    private function hideAll(buttons:Array):void {
      for each (var button:Sprite in buttons) button.visible = false;
    }

    private function setHitboxes(names:Array, active:Boolean):void {
      for each (var name:String in names) {
        var box:Object = hitboxes[name];
        if (box != null) box.active = active;
      }
    }

    private function closeWindow(immediate:Boolean):void {
      if (currentWindow == null) return;
      fadeOutWindow(currentWindow, 0, immediate);
      deactivateHitboxes(currentWindow);
      currentWindow = null;
      previousWindow = null;
    }

    // The share button shows in play only in the edition with its sign-in on.
    private function shareButton(shown:Boolean):void {
      var share:Image = childrenDict["marrowbyShare"];
      var on:Boolean = shown && app.IS_MARROWBY != 0 && app.IS_MARROWBY_LOGIN != 0;
      if (share != null) share.visible = on;
      setHitboxes(["marrowbyShare"], on);
    }

    private function levelStartEnd():void {
      sRoot.setZakazCursor();
      removeNesahat();
      isOpen = false;
      _isClue = false;
      isLocked = true;
    }

    private function barButtonsIn(delays:Array):void {
      var buttons:Array = [mbBack, mbLoad, mbAbout, fullScreenButton, mbAch, mbClose];
      for (var i:int = 0; i < buttons.length; i++) popIn(buttons[i], delays[i]);
      if (mbBuy != null) popIn(mbBuy, delays[2]);
    }

    private function signInButtonIn(delay:Number):void {
      if (app.IS_OBB != 0) {
        popIn(mbGpSignIn, delay);
        setHitboxes(["gpSignIn"], true);
      } else {
        mbGpSignIn.visible = false;
        setHitboxes(["gpSignIn"], false);
      }
    }

    private function barAreasOn():void {
      setHitboxes(["star"], false);
      setHitboxes(["back", "load", "ach", "about"], true);
      setHitboxes(["minmax"], app.IS_MAX != 0);
      setHitboxes(["close"], app.IS_EXIT != 0);
    }

    private function get allBarButtons():Array {
      var buttons:Array = [mbAbout, mbBack, mbClose, mbLoad, mbAch, mbMin, mbMax, mbGpAch, mbGpSignIn, mbLoadPrev, mbLoadNext];
      if (mbBuy != null) buttons.push(mbBuy);
      return buttons;
    }

    public function initState(targetState:int, isLoadClose:Boolean = false, isCheat:Boolean = false,
                              isMarrowbyLogout:Boolean = false):void {
      state = targetState;
      switch (targetState) {
        case 0:
          mbStar.visible = true;
          if (isLoadClose) isLocked = false;
          mbStar.scaleX = mbStar.scaleY = 1;
          shareButton(true);
          hideAll(allBarButtons);
          setHitboxes(["star"], true);
          setHitboxes(IN_PLAY_OFF, false);
          Image(childrenDict["menu_pozadi"]).visible = false;
          break;
        case 1:
        case 5:
          positionButtons();
          updateGpLoginButton();
          mbClue.visible = false;
          setHitboxes(["clue"], false);
          shareButton(false);
          if (targetState == 5) note("initState targetState 5 clue false");
          popOut(mbStar);
          removeNesahat();
          if (targetState == 5 && (app.os == "win" || app.os == "mac")) {
            barButtonsIn([0.2, 0.1, 0.2, 0.3, 0.4, 0.4]);
          } else {
            barButtonsIn([0, 0, 0, 0, 0, 0]);
            signInButtonIn(0);
          }
          fadeInPozadi();
          if (targetState == 1) {
            displayLoadMenu();
          } else {
            displayAchievementMenu();
            achiZisk.remove(true);
          }
          lockForTransition(0.75);
          barAreasOn();
          if (targetState == 5) setHitboxes(["achZisk", "loginTLK", "loginZib", "loginGuest"], false);
          break;
        case 2:
          if (_isClue) {
            fadeInButton(mbClue, 0.4, -1, -1, 0.76, 0.1);
            setHitboxes(["clue"], true);
          } else {
            mbClue.visible = false;
            setHitboxes(["clue"], false);
          }
          shareButton(true);
          hideAll(allBarButtons);
          fadeInButton(mbStar, 0, -1, -1, 1, 0);
          fadeOutPozadi();
          lockForTransition(0.1);
          closeWindow(true);
          setHitboxes(["star"], true);
          setHitboxes(IN_PLAY_OFF, false);
          break;
        case 3:
          shareButton(false);
          for each (var leaving:Sprite in [mbStar, mbAbout, mbBack, mbClose, mbLoad, mbAch, mbMin, mbMax, mbGpSignIn]) {
            popOut(leaving);
          }
          if (mbBuy != null) popOut(mbBuy);
          sRoot.fadeInStmivacka(0xFFFFFF, 0, 1, 0.2, 0);
          GlideMax.delayedCall(0.1, displayLoadSplash);
          if (isCheat) GlideMax.delayedCall(0.3, appLoadLevelCheat, [loadWindowId]);
          else GlideMax.delayedCall(0.3, appLoadLevel);
          closeWindow(false);
          setHitboxes(["star", "back", "close", "load", "about", "ach", "minmax", "loginTLK", "loginZib", "gpAch",
                       "gpSignIn", "loginGuest"], false);
          levelStartEnd();
          break;
        case 4:
        case 6:
          mbClue.visible = false;
          setHitboxes(["clue"], false);
          shareButton(false);
          hideAll([mbStar, mbAbout, mbBack, mbClose, mbLoad, mbAch, mbMin, mbMax, mbLoadPrev, mbLoadNext]);
          if (mbBuy != null) mbBuy.visible = false;
          if (targetState == 4) hideAll([mbGpAch, mbGpSignIn]);
          closeWindow(false);
          setHitboxes(["star", "back", "close", "load", "about", "ach", "minmax", "load_prev", "load_next"], false);
          Image(childrenDict["menu_pozadi"]).visible = false;
          if (targetState == 4) {
            setHitboxes(["loginTLK", "loginZib", "loginGuest", "gpAch", "gpSignIn"], false);
            levelStartEnd();
          } else {
            if (isMarrowbyLogout) Object(app.globalRoot).channelToLog = -1;
            displayMarrowbyLogin(false);
          }
          break;
      }
      hitboxMoveHandler();
    }

    public function tick():void {
      if (isOpen) {
        for (var k:int = 1; k <= 7; k++) TreeAnim(this["achi" + k]).tick(true);
      }
      achiZisk.tick(true);
      if (achiZisk.masterFrame != 0 && achiZisk.currentFrame == 170) {
        achiZisk.remove(true);
        setHitboxes(["achZisk"], false);
      }
      var kurvitko:Image = childrenDict["kurvitko"];
      kurvitko.x = 0;
      kurvitko.y = 0;
      kurvitko.alpha = Math.random() * 0.02;
    }

    public function appLoadLevel():void {
      app.demoIndex = demoLevelsIndex;
      app.loadScene(demoLevelsArray[demoLevelsIndex], true, true);
    }

    public function appLoadLevelCheat(targetLevel:int):void {
      app.demoIndex = demoLevelsIndex;
      app.loadScene(targetLevel, true, true);
    }

    public function exitApp():void {
      GlideMax.delayedCall(0.5, function():void { NativeApplication.nativeApplication.exit(); });
    }

    public function exitBack():void {
      GlideMax.delayedCall(3, openCloseMenu, null, true);
    }

    public function toggleFullscreen():void {
      var f:Boolean = ScreenManager.windowInFullScreen;
      fadeOutButton(f ? mbMin : mbMax, 0, 0);
      fadeInButton(f ? mbMax : mbMin, 0.1, -1, -1, 1, 0.1);
      ScreenManager.toggleFullScreen();
    }

    public function deleteImageObject(targetObject:Object):void {
      if (targetObject == null) return;
      for (var key:String in targetObject) {
        var value:Image = targetObject[key] as Image;
        if (value != null) value.dispose();
        delete targetObject[key];
        targetObject[key] = null;
      }
    }

    public function displayWorkInProgress(targetParent:Sprite):void {}
    public function removeWorkInProgress():void {}

    // ---- Buttons

    public function initButton(targetName:String, targetSprite:Sprite, targetX:int, targetY:int, targetScale:Number = 1,
                               targetActive:int = 1, twoState:Boolean = true):void {
      if (twoState) {
        var up:Image = childrenDict[targetName + "_up"];
        var over:Image = childrenDict[targetName + "_over"];
        up.x = over.x = 0;
        up.y = over.y = 0;
        initButtonScale(targetName, targetScale, true);
        up.visible = true;
        over.visible = false;
        targetSprite.addChild(up);
        targetSprite.addChild(over);
      } else {
        var single:Image = childrenDict[targetName];
        single.x = single.y = 0;
        initButtonScale(targetName, targetScale, false);
        single.visible = true;
        targetSprite.addChild(single);
      }
      targetSprite.x = targetX;
      targetSprite.y = targetY;
      mbData[targetName] = {name: targetName, sprite: targetSprite, active: targetActive, twoState: twoState};
    }

    public function initButtonScale(targetName:String, targetScale:Number, twoState:Boolean = true):void {
      for each (var name:String in twoState ? [targetName + "_up", targetName + "_over"] : [targetName]) {
        var image:Image = childrenDict[name];
        image.scaleX = image.scaleY = targetScale;
      }
    }

    private function looks(targetName:String, overShown:Boolean):void {
      Image(childrenDict[targetName + "_up"]).visible = !overShown;
      Image(childrenDict[targetName + "_over"]).visible = overShown;
    }

    // A button this edition never made (the firm's service button without its bar slot) has no state.
    public function buttonUpdateState(targetName:String, targetState:int):void {
      var record:Object = mbData[targetName];
      if (record == null) return;
      record.active = targetState;
      if (!record.twoState) return;
      if (targetState == 0 || targetState == 1) looks(targetName, false);
      else if (targetState == 2) looks(targetName, true);
      else if (targetState == -1) {
        Image(childrenDict[targetName + "_up"]).visible = false;
        Image(childrenDict[targetName + "_over"]).visible = false;
      }
    }

    private static function buttonName(targetName:String):String {
      if (targetName == "minmax") return ScreenManager.windowInFullScreen ? "min" : "max";
      return targetName;
    }

    // The tile highlight of a level number, or null.
    private function tileHighlight(level:*):Image {
      return loadDict[String(level) + "c"] as Image;
    }

    // The control mode is the shell's computed one: "mouse" on the desktop systems, "touch" elsewhere.
    private static function get isMouse():Boolean { return app.IS_CTRL == "mouse"; }

    public function buttonOver(targetName:String):void {
      if (!isMouse) return;
      var name:String = buttonName(targetName);
      if (name == "") return;
      if (name.substr(0, 6) == "load_s") {
        var highlight:Image = tileHighlight(parseInt(name.substr(6)));
        if (highlight != null) highlight.visible = true;
      }
      var record:Object = mbData[name];
      if (childrenDict[name + "_up"] != null && record != null && (record.active == 1 || record.active == 2)) looks(name, true);
    }

    public function buttonOut(targetName:String):void {
      var name:String = buttonName(targetName);
      if (name == "" || name == "*") return;
      if (name.substr(0, 6) == "load_s") {
        var tile:Image = tileHighlight(parseInt(name.substr(6)));
        if (tile != null && tile != tileHighlight(demoLevelsArray[demoLevelsIndex])) tile.visible = false;
      }
      if (childrenDict[name + "_up"] == null) return;
      var record:Object = mbData[name];
      if (record == null) return;
      if (record.active == 1) looks(name, false);
      else if (record.active == 2) looks(name, true);
    }

    public function fadeInButton(targetSprite:Sprite, targetDelay:Number, atX:int = -1, atY:int = -1,
                                 targetScale:Number = 1, targetTime:Number = 0.1):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeInButton, [targetSprite, 0, atX, atY, targetScale]);
        return;
      }
      if (targetSprite == mbStar && !isMouse) buttonOut("star");
      if (atX != -1) targetSprite.x = atX;
      if (atY != -1) targetSprite.y = atY;
      if (targetSprite.visible) return;
      targetSprite.visible = true;
      if (targetTime != 0) {
        targetSprite.scaleY = targetSprite.scaleX = 0.4;
        GlideMax.to(targetSprite, targetTime, {scaleX: targetScale * 1.2, scaleY: targetScale * 1.2});
        GlideMax.to(targetSprite, targetTime, {scaleX: targetScale, scaleY: targetScale, delay: targetTime});
      } else {
        targetSprite.scaleY = targetSprite.scaleX = 1;
      }
    }

    // The shrink ends with the button hidden, when its second tween completes.
    public function fadeOutButton(targetSprite:Sprite, targetDelay:Number, targetTime:Number = 0.1):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeOutButton, [targetSprite, 0]);
        return;
      }
      if (targetTime == 0) {
        hideButton(targetSprite);
        return;
      }
      GlideMax.to(targetSprite, targetTime, {scaleX: 1.2, scaleY: 1.2});
      GlideMax.to(targetSprite, targetTime, {scaleX: 0.2, scaleY: 0.2, delay: targetTime,
                                             onComplete: hideButton, onCompleteParams: [targetSprite]});
    }

    public function hideButton(targetSprite:Sprite):void {
      targetSprite.visible = false;
    }

    public function fadeInPozadi():void {
      var pozadi:Image = childrenDict["menu_pozadi"];
      pozadi.visible = true;
      pozadi.alpha = 0;
      GlideMax.to(pozadi, 0.1, {alpha: 0.7});
    }

    public function fadeOutPozadi():void {
      var pozadi:Image = childrenDict["menu_pozadi"];
      pozadi.alpha = 0;
      pozadi.visible = false;
    }

    public function openCloseMenu(targetState:int = 1):void {
      if (isLocked) return;
      isOpen = !isOpen;
      if (!isOpen) closeMenu();
      else openMenu(targetState);
      SoundManager.instance.playSoundMenu("00menu_horni_vpravo");
    }

    public function openMenu(targetState:int = 1):void {
      app.pause();
      removeKlavesnice(true);
      foldShare();
      initState(targetState);
    }

    public function closeMenu():void {
      app.resume();
      initState(2);
      sRoot.restoreNesahat();
    }

    // ---- Placement and borders

    public function updateBorders(availableW:Number, availableH:Number, contentW:Number, contentH:Number,
                                  xOffset:Number, yOffset:Number):void {
      if (app.IS_BORDERS == 0) IS_RATIO = 0;
      positionButtons();
      var pieces:Array = ["black1", "black2", "rr1", "rr2", "rr3", "rr4", "rh1", "rh2", "rh3", "rh4", "rv1", "rv2"];
      if (IS_RATIO == 0) {
        for each (var name:String in pieces) Image(childrenDict[name]).removeFromParent();
        return;
      }
      var sx:Number = availableW / contentW;
      var sy:Number = availableH / contentH;
      if (yOffset > xOffset) {
        border("black1", -30, -24, NaN, sx * 19.2 + 1.0208333333333333, sy * (yOffset / -70));
        border("black2", -30, 1104, NaN, sx * 19.2 + 1.0208333333333333, sy * (yOffset / 70));
      } else {
        border("black1", -24, -30, NaN, sx * (xOffset / -70), sy * 10.8 + 1.8148148148148149);
        border("black2", 1944, -30, NaN, sx * (xOffset / 70), sy * 10.8 + 1.8148148148148149);
      }
      border("rr1", -30, -30, NaN, NaN, NaN);
      border("rr2", 1950, -30, 1.5707963267948966, NaN, NaN);
      border("rr3", 1950, 1110, 3.141592653589793, NaN, NaN);
      border("rr4", -30, 1110, 4.71238898038469, NaN, NaN);
      border("rh1", 94, -30, NaN, 0.9150390625, NaN);
      border("rh3", 960, -30, NaN, 0.9150390625, NaN);
      border("rh2", 1826, 1110, 3.141592653589793, 0.9150390625, NaN);
      border("rh4", 960, 1110, 3.141592653589793, 0.9150390625, NaN);
      border("rv1", -30, 94, NaN, NaN, 1.1736842105263159);
      border("rv2", 1950, 986, 3.141592653589793, NaN, 1.1736842105263159);
      note("updateBorders w:" + availableW + " h:" + availableH + " cw:" + contentW + " ch:" + contentH +
           " xo:" + xOffset + " yo:" + yOffset);
      if (!borderFirstLoad) {
        borderSprite.visible = false;
        GlideMax.delayedCall(0.2, setBorderSpriteVisible);
        borderFirstLoad = true;
      }
    }

    // Places a border piece and adds it to the border sprite; NaN leaves that value as it is.
    private function border(name:String, x:Number, y:Number, rotation:Number, scaleX:Number, scaleY:Number):void {
      var piece:Image = childrenDict[name];
      piece.x = x;
      piece.y = y;
      if (!isNaN(rotation)) piece.rotation = rotation;
      if (!isNaN(scaleX)) piece.scaleX = scaleX;
      if (!isNaN(scaleY)) piece.scaleY = scaleY;
      borderSprite.addChild(piece);
    }

    public function setBorderSpriteVisible():void {
      borderSprite.visible = true;
    }

    // Moves a button and its click area together.
    private function place(name:String, x:Number, y:Number):void {
      var button:Sprite = mbData[name].sprite;
      button.x = x;
      button.y = y;
      var box:Object = hitboxes[name == "min" || name == "max" ? "minmax" : name];
      box.x = x;
      box.y = y;
    }

    private function placeHitbox(name:String, x:Number, y:Number):void {
      hitboxes[name].x = x;
      hitboxes[name].y = y;
    }

    public function positionButtons():void {
      computeButtonLength();
      var starts:Array = [[0, 0], [960, 235], [870, 235], [780, 235], [690, 235], [600, 235], [520, 205], [420, 175]];
      var start:Array = buttonLength >= 1 && buttonLength <= 7 ? starts[buttonLength] : starts[0];
      // 0: the bar along the top inside the picture; 1: in the band above it; 2: a column right of it.
      var layout:int = IS_RATIO == 2 || IS_RATIO == 4 ? 1 : (IS_RATIO == 3 || IS_RATIO == 5 ? 2 : 0);
      var gap:int = buttonLength >= 7 ? 120 : (buttonLength == 6 ? 150 : 180);
      achiZisk.setPosition([1740, 1740, 1860][layout], [58, -52, 58][layout]);
      placeHitbox("achZisk", [1740, 1740, 1860][layout], [60, -50, 60][layout]);
      if (layout == 2) note("----gap:" + gap + " startY:" + start[1] + " buttonLength:" + buttonLength);
      nesahat.x = [60, 60, -60][layout];
      nesahat.y = [55, -55, 55][layout];
      place("star", [1850, 1850, 1970][layout], [55, -55, 55][layout]);
      place("clue", [60, 60, -60][layout], [55, -55, 55][layout]);
      place("back", [1860, 1860, 1970][layout], [55, -55, 55][layout]);
      var steps:Array = ["load", "ach", "about"];
      if (app.IS_OBB != 0) steps.push("gpSignIn");
      if (app.IS_MAX != 0) steps.push("minmax");
      if (app.IS_EXIT != 0) steps.push("close");
      // Every bar button gets the bar's cross coordinate, shown or not; the shown ones their step.
      for each (var name:String in ["load", "ach", "about", "min", "max", "close", "gpSignIn"]) {
        var button:Sprite = mbData[name].sprite;
        if (layout == 2) place(name, 1970, button.y);
        else place(name, button.x, layout == 1 ? -55 : 55);
      }
      for (var i:int = 0; i < steps.length; i++) {
        var names:Array = steps[i] == "minmax" ? ["min", "max"] : [steps[i]];
        for each (var stepName:String in names) {
          var at:Sprite = mbData[stepName].sprite;
          if (layout == 2) place(stepName, 1970, start[1] + gap * i);
          else place(stepName, start[0] + 180 * i, at.y);
        }
      }
      if (app.IS_MARROWBY != 0 && app.IS_MARROWBY_LOGIN_ENABLED != 0) placeSharePanel(layout);
    }

    private function placeSharePanel(layout:int):void {
      var shareX:Number = [1850, 1850, 1970][layout];
      var shareY:Number = [1030, 1130, 1030][layout];
      var share:Image = childrenDict["marrowbyShare"];
      share.x = shareX;
      share.y = shareY;
      placeHitbox("marrowbyShare", shareX, shareY);
      for each (var pair:Array in [["marrowbySession", "zibZone"], ["tolketteTimeline", "tolketteFriends"]]) {
        var firstY:Number = layout == 2 ? hitboxes["marrowbyShare"].y : hitboxes["marrowbyShare"].y - 120;
        placeHitbox(pair[0], 1820, firstY);
        placeHitbox(pair[1], 1820, hitboxes[pair[0]].y - 120);
        for each (var target:String in pair) {
          Image(childrenDict[target]).x = 1820;
          Image(childrenDict[target]).y = hitboxes[target].y;
        }
      }
    }

    // ---- Click areas and input

    public function addHitbox(name:String, x:int, y:int, w:int = 100, h:int = 100, type:String = "circle",
                              active:Boolean = true, cursor:String = "kr"):void {
      hitboxes[name] = {x: x, y: y, w: w, h: h, type: type, active: active, cursor: cursor};
      hitnames.push(name);
    }

    public function addHitboxes():void {
      hitboxes = new Dictionary();
      hitnames = new Vector.<String>();
      for each (var area:Array in MenuHitboxTable.AREAS) addHitbox(area[0], area[1], area[2], area[3], area[4], area[5], false, "kr");
      for (var i:int = 0; i < demoLevelsIndexMax; i++) {
        addHitbox("load_s" + demoLevelsArray[i],
                  int(loadSelection.x + 58 * i - (demoLevelsIndexMax * 58 * 0.5 - 29) - 5),
                  int(loadSelection.y + (i % 2 == 0 ? -30 : 30)), 90, 90, "circle", false, "kr");
      }
    }

    public function activateHitboxes(targetName:String):void { switchWindowAreas(targetName, true); }
    public function deactivateHitboxes(targetName:String):void { switchWindowAreas(targetName, false); }

    private function switchWindowAreas(targetName:String, active:Boolean):void {
      if (targetName == "okno_marrowby_service") {
        var login:int = int(app.IS_MARROWBY_LOGIN);
        if (!active) {
          setHitboxes(["marrowby_service_login", "marrowby_service_logout", "marrowby_service_profile",
                       "marrowby_service_account"], false);
        } else if (login >= 0 && login <= 2) {
          setHitboxes(["marrowby_service_login"], false);
          setHitboxes(["marrowby_service_logout", "marrowby_service_profile", "marrowby_service_account"], true);
        }
        return;
      }
      var areas:Array = MenuHitboxTable.WINDOW_AREAS[targetName];
      if (areas != null) setHitboxes(areas, active);
    }

    public function addInteraction():void {
      var mouse:MouseManager = MouseManager.instance;
      mouse.aBegin(hitboxDownHandler);
      mouse.aEnd(hitboxClickHandler);
      mouse.aMove(hitboxMoveHandler);
      hitboxMoveHandler();
    }

    public function removeInteraction():void {
      var mouse:MouseManager = MouseManager.instance;
      mouse.rBegin(hitboxDownHandler);
      mouse.rEnd(hitboxClickHandler);
      mouse.rMove(hitboxMoveHandler);
    }

    // The first active area under the pointer in the order the areas were added, or "".
    private function hitTest():String {
      for (var i:int = 0; i < hitnames.length; i++) {
        var box:Object = hitboxes[hitnames[i]];
        if (box == null || !box.active) continue;
        if (box.type == "circle") {
          if (Hitboxes.pointerDistance(box.x, box.y) < box.w * 0.5) return hitnames[i];
        } else if (box.type == "square") {
          if (Hitboxes.bitabs(int(box.x - MouseManager.mMouseX)) < box.w * 0.5 &&
              Hitboxes.bitabs(int(box.y - MouseManager.mMouseY)) < box.h * 0.5) {
            return hitnames[i];
          }
        }
      }
      return "";
    }

    public function hitboxMoveHandler():void {
      if (hitnames == null) return;
      isInLast = isIn;
      isIn = hitTest();
      if (isIn == "") {
        setNormalCursor2(false);
      } else {
        var record:Object = mbData[isIn];
        if (record == null || record.active == 1) setButtonCursor2();
        else setNormalCursor2(false);
        buttonOver(isIn);
      }
      if (isInLast != isIn) buttonOut(isInLast);
    }

    public function hitboxDownHandler():void {
      isIn = "";
      clickTarget = "";
      isIn = hitTest();
      if (app.IS_OS < 2) {
        clickTarget = isIn;
        processHitboxClick();
      }
    }

    public function hitboxClickHandler():void {
      isIn = hitTest();
      clickTarget = isIn;
      if (!isMouse) buttonOut(isIn);
      if (app.IS_OS >= 2) processHitboxClick();
    }

    public function processHitboxClick():void {
      note("menu processHitboxClick isIn:" + isIn + " clickTarget:" + clickTarget + " isLocked:" + isLocked);
      if (isLocked || isIn == "" || clickTarget == "") return;
      if (app.IS_IOS_HAPTIC != 0) Object(app.globalRoot).triggerHaptic(1);
      var record:Object = mbData[clickTarget];
      if (record != null && record.active != 1) return;
      if (clickTarget.substr(0, 6) == "load_s") {
        tempLoadWindowId = parseInt(clickTarget.substr(6));
        clickTarget = "load_s";
      }
      app.isMenuClick = true;
      var click:Array = MenuHitboxTable.CLICKS[clickTarget];
      if (click != null) {
        if (click[0] != "") SoundManager.instance.playSoundMenu(click[0]);
        var action:Function = this[click[1]];
        action.apply(this, click.slice(2));
      }
      hitboxMoveHandler();
    }

    public function setButtonCursor2():void {
      if (!isOpen && sRoot.currentCursor != "kr2" && sRoot.currentCursor != "ks2") sRoot.storeLastLevelCursor();
      sRoot.setButtonCursor2(true, false);
      sRoot.isCursorLocked = true;
    }

    public function setNormalCursor2(setPrev:Boolean = true):void {
      if (isOpen) {
        sRoot.isCursorLocked = false;
        sRoot.setNormalCursor2(setPrev);
      } else if (sRoot.isCursorLocked) {
        sRoot.isCursorLocked = false;
        sRoot.restoreLastLevelCursor();
      }
    }

    public function lockForTransition(targetTime:Number):void {
      isLocked = true;
      GlideMax.killDelayedCallsTo(unlock);
      GlideMax.delayedCall(targetTime, unlock);
    }

    public function unlock():void {
      isLocked = false;
      isLoginLocked = false;
    }

    public function tKeyDownHandler(keyCode:int):void {
      if ((keyCode == 68 || keyCode == 39) && mbData["load_next"].active == 1) displayLoadMenuNext();
      if ((keyCode == 65 || keyCode == 37) && mbData["load_prev"].active == 1) displayLoadMenuPrev();
      if (keyCode == 112 && app.IS_CHEAT != 0) PondwickSaveData.instance.unlockLevels();
      if (keyCode == 113) {
        var steam:Object = rootOperation("Steamworks");
        if (steam == null) return;
        for (var n:int = 1; n <= 7; n++) note("menuhandler clearAchievement:" + steam.clearAchievement("ach" + n));
      }
    }

    // A property of the document object, or null where this build's entry object lacks it.
    private static function rootOperation(name:String):* {
      var root:Object = app.globalRoot;
      if (root == null) return null;
      try {
        return root[name];
      } catch (error:Error) {}
      return null;
    }

    public function backButtonHandler():void {
      if (isLoginLocked) return;
      if (isOpen) {
        if (Image(childrenDict["load_confirm"]).visible) levelConfirmationCancel();
        else openCloseMenu(1);
        return;
      }
      var exit:Function = rootOperation("exitApp") as Function;
      if (exit != null) exit();
    }

    public function displayNesahat():void { nesahat.visible = true; }
    public function removeNesahat():void { if (nesahat != null) nesahat.visible = false; }

    public function get isClue():Boolean { return _isClue; }
    public function set isClue(value:Boolean):void {
      if (value == _isClue) return;
      _isClue = value;
      if (value) fadeInButton(mbClue, 0, -1, -1, 0.76, 0.1);
      else fadeOutButton(mbClue, 0, 0.1);
      setHitboxes(["clue"], value);
    }

    public function get playingClue():Boolean { return _playingClue; }
    public function set playingClue(value:Boolean):void {
      if (value == _playingClue) return;
      _playingClue = value;
      buttonUpdateState("clue", value ? 2 : 1);
    }

    public function displayClue():void {
      if (sRoot.scene != null) sRoot.scene.displayClue();
    }

    // ---- Keyboard overlay and dimmer

    public function displayKlavesnice(pos:int = 0):void {
      if (!isMouse || isKlavesnice) return;
      isKlavesnice = true;
      var keys:Image = childrenDict["klavesnice"];
      keys.x = 67;
      keys.y = pos == 1 ? 67 : 137;
      keys.visible = true;
      keys.alpha = 0;
      GlideMax.to(keys, 0.1, {alpha: 1});
    }

    public function removeKlavesnice(imm:Boolean = false):void {
      if (!isMouse || !isKlavesnice) return;
      isKlavesnice = false;
      var keys:Image = childrenDict["klavesnice"];
      if (imm) {
        GlideMax.killTweensOf(keys);
        keys.visible = false;
        return;
      }
      keys.visible = true;
      GlideMax.to(keys, 1, {alpha: 0, delay: 1, onComplete: function():void { keys.visible = false; }});
    }

    private function dimmerOver(targetParent:Sprite):Image {
      var dimmer:Image = childrenDict["stmivacka"];
      dimmer.x = 960;
      dimmer.y = 540;
      dimmer.scaleY = dimmer.scaleX = 8.2;
      dimmer.visible = true;
      targetParent.addChild(dimmer);
      return dimmer;
    }

    public function fadeInStmivacka(targetParent:Sprite, targetColor:uint, startAlpha:Number, endAlpha:Number,
                                    targetTime:Number, targetDelay:Number):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeInStmivacka, [targetParent, targetColor, startAlpha, endAlpha, targetTime, 0]);
        return;
      }
      var dimmer:Image = dimmerOver(targetParent);
      dimmer.alpha = startAlpha;
      dimmer.color = targetColor;
      if (targetTime != -1) GlideMax.to(dimmer, targetTime, {alpha: endAlpha});
      else dimmer.alpha = endAlpha;
    }

    public function fadeOutStmivacka(targetParent:Sprite, targetTime:Number, targetDelay:Number,
                                     isLoadClose:Boolean = false):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeOutStmivacka, [targetParent, targetTime, 0, isLoadClose]);
        return;
      }
      var dimmer:Image = dimmerOver(targetParent);
      dimmer.alpha = 1;
      GlideMax.to(dimmer, targetTime, {alpha: 0, onComplete: function():void {
        dimmer.visible = false;
        if (dimmer.parent != null) targetParent.removeChild(dimmer);
      }});
      if (isLoadClose) initState(0, true);
    }

    // ---- The windows (MenuWindowDriver), the level selection (LevelSelection), the splashes and the
    // achievements window; the firm edition's services are left as they are.
    private var _windows:MenuWindowDriver;
    private var _levelSelection:LevelSelection;
    public function get windows():MenuWindowDriver {
      if (_windows == null) _windows = new MenuWindowDriver(this);
      return _windows;
    }
    public function get levelSelection():LevelSelection {
      if (_levelSelection == null) _levelSelection = new LevelSelection(this);
      return _levelSelection;
    }

    public function initWindow(targetName:String, targetX:int, targetY:int, targetScale:Number):void {
      windows.initWindow(targetName, targetX, targetY, targetScale);
    }
    public function initWindowAbout(targetX:int, targetY:int, targetScale:Number):void {
      windows.initWindowAbout(targetX, targetY, targetScale);
    }
    public function initWindowMarrowbyService(targetX:int, targetY:int, targetScale:Number):void {
      windows.initWindowMarrowbyService(targetX, targetY, targetScale);
    }
    public function updateWindowMarrowbyService():void { windows.updateWindowMarrowbyService(); }
    public function fadeInWindow(targetName:String, targetDelay:Number, atX:int = -1, atY:int = -1):void {
      windows.fadeInWindow(targetName, targetDelay, atX, atY);
    }
    public function fadeOutWindow(targetName:String, targetDelay:Number, immediate:Boolean = false):void {
      windows.fadeOutWindow(targetName, targetDelay, immediate);
    }
    public function displayAboutMenu():void { windows.switchTo("displayAboutMenu"); }
    public function displayThanksMenu():void { windows.switchTo("displayThanksMenu"); }
    public function displayExitMenu():void { windows.switchTo("displayExitMenu"); }
    public function displayAchievementMenu():void { windows.switchTo("displayAchievementMenu"); }
    public function displayMarrowbyServiceMenu():void { windows.switchTo("displayMarrowbyServiceMenu"); }

    public function displayLoadMenu():void { levelSelection.displayLoadMenu(); }
    public function displayLoadMenuSelection():void { levelSelection.displayLoadMenuSelection(); }
    public function displayLoadMenuNext():void { levelSelection.step(1); }
    public function displayLoadMenuPrev():void { levelSelection.step(-1); }
    public function displayLoadLevelConfirmation():void { levelSelection.displayLoadLevelConfirmation(); }
    public function levelConfirmationCancel():void { levelSelection.levelConfirmationCancel(); }
    public function levelConfirmationOk():void { levelSelection.levelConfirmationOk(false); }
    public function levelConfirmationCheatOk():void { levelSelection.levelConfirmationOk(true); }

    public function initAchiWindow():void { windows.initAchiWindow(); }
    public function removeAchiWindow():void { windows.removeAchiWindow(); }
    public function displayZisk(targetAch:String):void { windows.displayZisk(targetAch); }
    public function setSteamAchi(targetAch:String):void { windows.setSteamAchi(targetAch); }
    public function gpShowAchievements():void { MenuWindowDriver.rootCall("gpShowAchievements", []); }
    public function gpLoginLogout():void { MenuWindowDriver.rootCall("gpLoginLogout", []); }
    public function updateGpLoginButton():void {
      var signedIn:Boolean = app.IS_GP_SIGNED_IN != 0;
      if (childrenDict["gpSignIn_up"] != null) childrenDict["gpSignIn_up"].visible = signedIn;
      if (childrenDict["gpSignIn_over"] != null) childrenDict["gpSignIn_over"].visible = !signedIn;
    }

    public function displayLoadSplash():void {
      isLocked = true;
      loadSplash = childrenDict[LoadSplash.PICTURE];
      LoadSplash.show(this, loadSplash);
    }
    public function removeLoadSplash():void {
      isLocked = false;
      loadSplash = childrenDict[LoadSplash.PICTURE];
      LoadSplash.hide(loadSplash);
    }
    private function editionSplashPictures(logo:String):Array {
      return [childrenDict[logo], childrenDict["marrowbyHealth"], childrenDict["fernmossSplash"]];
    }
    private function displayEditionSplash(logo:String, endStep:Function):void {
      if (app.IS_DEBUG != 0) {
        EditionSplash.play(marrowbySprite, [], true, endStep);
        return;
      }
      isLocked = true;
      fadeInStmivacka(marrowbySprite, 0xFFFFFF, 1, 1, -1, 0);
      EditionSplash.play(marrowbySprite, editionSplashPictures(logo), false, endStep);
    }
    public function displayMarrowbySplash():void { displayEditionSplash("marrowbyLogo", removeMarrowbySplash); }
    public function displayTesslySplash():void { displayEditionSplash("tesslyLogo", removeTesslySplash); }
    public function removeMarrowbySplash():void {
      isLocked = false;
      EditionSplash.clear(editionSplashPictures("marrowbyLogo"));
      if (app.IS_MARROWBY_LOGIN_ENABLED != 0) initState(6, false, false, false);
      else app.loadToCurrentState();
    }
    public function removeTesslySplash():void {
      isLocked = false;
      EditionSplash.clear(editionSplashPictures("tesslyLogo"));
      app.loadToCurrentState();
    }

    private var _services:EditionServiceDriver;
    public function get services():EditionServiceDriver {
      if (_services == null) _services = new EditionServiceDriver(this);
      return _services;
    }
    public function displayMarrowbyLogin(isPlatformUpdateOnly:Boolean = false):void {
      services.displayMarrowbyLogin(isPlatformUpdateOnly);
    }
    public function disableMarrowbyLogin():void { services.disableMarrowbyLogin(); }
    public function enableMarrowbyLogin():void { services.enableMarrowbyLogin(); }
    public function marrowbyLoginZib():void { services.signIn("marrowbyLoginZib", marrowbyLoginZibCallback, true); }
    public function marrowbyLoginTLK():void { services.signIn("marrowbyLoginTLK", marrowbyLoginTLKCallback, true); }
    public function marrowbyLoginGuest():void { services.signIn("marrowbyLoginGuest", marrowbyLoginGuestCallback, false); }
    public function marrowbyLoginZibCallback():void { services.signedIn("marrowbyLoginZibCallback", EditionService.ZIB); }
    public function marrowbyLoginTLKCallback():void { services.signedIn("marrowbyLoginTLKCallback", EditionService.TOLKETTE); }
    public function marrowbyLoginGuestCallback():void { services.signedIn("marrowbyLoginGuestCallback", EditionService.GUEST); }
    public function doMarrowbyLoggedStart():void { services.doMarrowbyLoggedStart(); }
    public function marrowbyLogout():void { services.marrowbyLogout(); }
    public function marrowbyLogoutCallback():void { services.marrowbyLogoutCallback(); }
    public function marrowbyProfile():void { services.openPage("marrowbyProfile"); }
    public function marrowbyAccount():void { services.openPage("marrowbyAccount"); }
    public function marrowbyShare():void { services.marrowbyShare(); }
    public function foldShare():void { services.foldShare(); }
    public function unfoldShare():void { services.unfoldShare(); }
    public function marrowbyShareZibFriends():void { services.shareTo("marrowbyShareZibFriends"); }
    public function marrowbyShareZibZone():void { services.shareTo("marrowbyShareZibZone"); }
    public function marrowbyShareTolketteFriends():void { services.shareTo("marrowbyShareTolketteFriends"); }
    public function marrowbyShareTolketteTimeline():void { services.shareTo("marrowbyShareTolketteTimeline"); }
    public function marrowbySharedCallback():void { services.marrowbySharedCallback(); }
    public function setPlatformInstalled(channel:int, installed:Boolean):void { services.setPlatformInstalled(channel, installed); }
    public function handleSharePlatformInstalled():void { services.handleSharePlatformInstalled(); }
    public function marrowbyDisplayLoginIn():void { services.displayNotice("marrowbyLoginIn"); }
    public function marrowbyDisplayLoginSuccess():void { services.displayNotice("marrowbyLoginSuccess"); }
    public function marrowbyDisplayLoginFails():void { services.displayNotice("marrowbyLoginFails"); }
    public function marrowbyDisplayLoginCancel():void { services.displayNotice("marrowbyLoginCancel"); }
    public function marrowbyDisplayLoginExpired():void { services.displayNotice("marrowbyLoginExpired"); }
    public function marrowbyDisplayShareSuccess():void { services.displayNotice("marrowbyShareSuccess"); }
    public function marrowbyDisplayShareFail():void { services.displayNotice("marrowbyShareFail"); }
    public function marrowbyDisplayShareZibinst():void { services.displayNotice("marrowbyShareZibinst"); }
    public function marrowbyDisplayShareTLKinst():void { services.displayNotice("marrowbyShareTLKinst"); }
    public function marrowbyDisplayQR_Zib():void { services.displayQR("marrowbyQR_Zib"); }
    public function marrowbyDisplayQR_tolkette():void { services.displayQR("marrowbyQR_tolkette"); }
    public function marrowbyRemoveQR_Zib():void { services.removeQR("marrowbyQR_Zib", "marrowbyRemoveQR"); }
    public function marrowbyRemoveQR_tolkette():void { services.removeQR("marrowbyQR_tolkette", "marrowbyRemoveQR_tolkette"); }
  }
}
