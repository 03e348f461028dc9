// The windows of the open menu on the menu scene: registering window images, building the about and
// service windows, popping a window in and out, the bar operations that switch windows, and the
// achievements window's content and notice. At most one window is current; a switch pops the current
// one out at once and the new one in a little later.
package pondwick.core {
  import com.glidekit.GlideMax;
  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;
  import skylark.display.Sprite;

  public class MenuWindowDriver {
    private var menu:PondwickMenuDemo;

    public function MenuWindowDriver(menu:PondwickMenuDemo) {
      this.menu = menu;
    }

    private static function get app():AppBase { return AppBase.instance; }

    public function initWindow(targetName:String, targetX:int, targetY:int, targetScale:Number):void {
      var image:DisplayObject = menu.childrenDict[targetName];
      image.x = targetX;
      image.y = targetY;
      image.scaleY = image.scaleX = targetScale;
      image.visible = false;
      menu.winScales[targetName] = targetScale;
    }

    // The container pops, not the image inside it, so its resting scale is 1.
    public function initWindowAbout(targetX:int, targetY:int, targetScale:Number):void {
      var container:Sprite = menu.aboutWindowSprite;
      container.x = targetX;
      container.y = targetY;
      container.scaleY = container.scaleX = 1;
      menu.winScales[MenuWindows.ABOUT] = 1;
      MenuWindows.buildAbout(container, menu.childrenDict[MenuWindows.ABOUT], menu.childrenDict, app.IS_LANG,
                             targetScale);
    }

    public function initWindowMarrowbyService(targetX:int, targetY:int, targetScale:Number):void {
      var container:Sprite = menu.marrowbyServiceWindowSprite;
      container.x = targetX;
      container.y = targetY;
      container.scaleY = container.scaleX = 1;
      var frame:DisplayObject = menu.childrenDict[MenuWindows.SERVICE];
      frame.scaleY = frame.scaleX = targetScale;
      frame.x = frame.y = 0;
      container.addChild(frame);
      menu.winScales[MenuWindows.SERVICE] = 1;
      container.visible = false;
    }

    // The service window's pictures for the signed-in service, placed anew at every opening.
    public function updateWindowMarrowbyService():void {
      for each (var name:String in ["loginZib", "loginTLK", "loginGuest", "marrowbyGameProfile",
                                    "marrowbyZibinterestTribe", "marrowbyTLKaccount", "marrowbyLogout"]) {
        var old:DisplayObject = menu.childrenDict[name];
        if (old != null) old.removeFromParent(false);
      }
      var pictures:Array = EditionService.servicePictures(app.IS_MARROWBY_LOGIN);
      for (var i:int = 0; i < pictures.length; ++i) {
        var picture:DisplayObject = menu.childrenDict[pictures[i]];
        picture.x = EditionService.SERVICE_PLACES[i][0];
        picture.y = EditionService.SERVICE_PLACES[i][1];
        picture.visible = true;
        menu.marrowbyServiceWindowSprite.addChild(picture);
      }
    }

    // What pops for a window: the about and service windows' containers, else the window's image.
    private function popper(targetName:String):DisplayObject {
      if (targetName == MenuWindows.ABOUT) return menu.aboutWindowSprite;
      if (targetName == MenuWindows.SERVICE) return menu.marrowbyServiceWindowSprite;
      return menu.childrenDict[targetName];
    }

    public function fadeInWindow(targetName:String, targetDelay:Number, atX:int = -1, atY:int = -1):void {
      // A switch: the new window comes after the delay, the current one goes now.
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeInWindow, [targetName, 0, atX, atY]);
        if (menu.currentWindow != null) {
          menu.previousWindow = menu.currentWindow;
          fadeOutWindow(menu.previousWindow, 0, false);
          menu.deactivateHitboxes(menu.previousWindow);
        }
        return;
      }
      if (targetName == MenuWindows.SERVICE) updateWindowMarrowbyService();
      var popping:DisplayObject = popper(targetName);
      if (atX != -1) popping.x = atX;
      if (atY != -1) popping.y = atY;
      popping.visible = true;
      if (popping != menu.childrenDict[targetName]) menu.childrenDict[targetName].visible = true;
      Pop.popIn(popping, Number(menu.winScales[targetName]),
                targetName == MenuWindows.SERVICE ? MenuWindows.SERVICE_START_SCALE : 0.4);
      menu.currentWindow = targetName;
      menu.activateHitboxes(targetName);
      if (targetName == MenuWindows.ACHIEVEMENTS) initAchiWindow();
    }

    // Hides a window; the caller keeps currentWindow right.
    public function fadeOutWindow(targetName:String, targetDelay:Number, immediate:Boolean = false):void {
      if (targetDelay != 0) {
        GlideMax.delayedCall(targetDelay, fadeOutWindow, [targetName, 0, immediate]);
        return;
      }
      if (targetName == MenuWindows.LOAD) {
        menu.levelSelection.close(immediate);
        return;
      }
      var popping:DisplayObject = popper(targetName);
      if (immediate) popping.visible = false;
      else Pop.popOut(popping, Number(menu.winScales[targetName]));
      if (targetName == MenuWindows.ACHIEVEMENTS) removeAchiWindow();
    }

    // A bar operation: clicks wait out the switch, the window changes and the bar shows the selection.
    public function switchTo(operation:String):void {
      var row:Array = MenuWindows.switchOf(operation);
      menu.lockForTransition(MenuWindows.SWITCH_LOCK);
      fadeInWindow(row[1], MenuWindows.SWITCH_DELAY);
      showBarStates(row);
      if (operation == "displayMarrowbyServiceMenu") menu.buttonUpdateState("buy", 2);
    }

    public function showBarStates(row:Array):void {
      for (var i:int = 0; i < MenuWindows.BAR_BUTTONS.length; ++i) menu.buttonUpdateState(MenuWindows.BAR_BUTTONS[i], row[2][i]);
    }

    // The achievements window's row for the saved achievements.
    public function initAchiWindow():void {
      Console.instance.write("initAchiWindow", -1, -1);
      var row:AchievementRow = new AchievementRow(null, app.IS_MARROWBY_GOV != 0);
      var place:int;
      for (place = 1; place <= AchievementRow.PLACES; ++place) {
        var medal:DisplayObject = menu.childrenDict[row.medal(place)];
        medal.x = AchievementRow.placeX(place);
        medal.y = AchievementRow.START_Y;
        medal.visible = true;
        menu.addChild(medal);
      }
      for each (var key:String in row.reported()) setSteamAchi(key);
      for (place = AchievementRow.PLACES; place >= 1; --place) menu.addChild(animation(place));
      for (place = 1; place <= AchievementRow.PLACES; ++place) {
        Console.instance.write("initAchiWindow " + place + ": " + row.gained[place - 1], -1, -1);
      }
      Console.instance.write("initAchiWindow achItems: " + row.count, -1, -1);
      for (place = 1; place <= AchievementRow.PLACES; ++place) {
        if (row.timeline(place) != null) animation(place).changeTimeline(row.timeline(place), 1, true);
      }
      SoundManager.instance.playSoundAchi(row.sound);
      for (place = 1; place <= AchievementRow.PLACES; ++place) {
        Pop.popIn(animation(place), 1, 0.4);
        var shown:DisplayObject = menu.childrenDict[row.medal(place)];
        shown.scaleX = shown.scaleY = 0.2;
        GlideMax.to(shown, Pop.TIME, {scaleX: 1, scaleY: 1, y: AchievementRow.REST_Y});
      }
      showGooglePlayButton(true);
    }

    public function removeAchiWindow():void {
      var place:int;
      for (place = 1; place <= AchievementRow.PLACES; ++place) animation(place).remove(true);
      for (place = AchievementRow.PLACES; place >= 1; --place) menu.removeChild(animation(place));
      for (place = 1; place <= AchievementRow.PLACES; ++place) {
        for each (var name:String in [AchievementRow.key(place), "achc" + place]) {
          var medal:DisplayObject = menu.childrenDict[name];
          if (medal != null) medal.removeFromParent(false);
        }
      }
      SoundManager.instance.stopSoundAchi();
      showGooglePlayButton(false);
    }

    private function animation(place:int):TreeAnim { return menu["achi" + place] as TreeAnim; }

    // The Google Play achievements button, offered only to a signed-in player while the window is up.
    private function showGooglePlayButton(windowUp:Boolean):void {
      var shown:Boolean = windowUp && app.IS_GP_SIGNED_IN != 0;
      if (menu.hitboxes["gpAch"] != null) menu.hitboxes["gpAch"].active = shown;
      if (menu.mbGpAch == null) return;
      if (!shown) {
        menu.mbGpAch.visible = false;
        return;
      }
      menu.mbGpAch.x = 320;
      menu.mbGpAch.y = 380;
      menu.mbGpAch.scaleX = menu.mbGpAch.scaleY = 0.2;
      GlideMax.to(menu.mbGpAch, Pop.TIME, {scaleX: 1, scaleY: 1, x: 180, y: 270});
      menu.fadeInButton(menu.mbGpAch, 0, -1, -1, 1, 0.1);
      menu.hitboxes["gpAch"].x = 180;
      menu.hitboxes["gpAch"].y = 270;
    }

    // The notice a level raises when an achievement is gained: shown, clickable, heard and reported.
    public function displayZisk(targetAch:String):void {
      menu.achiZisk.changeTimeline("s33_zisk", 0, true, true);
      if (menu.hitboxes["achZisk"] != null) menu.hitboxes["achZisk"].active = true;
      SoundManager.instance.playSoundMenu("00achievement_ziskani");
      setSteamAchi(targetAch);
      if (app.IS_IOS_GC != 0) rootCall("iosRegisterAchievement", [targetAch]);
      if (app.IS_OBB != 0) rootCall("gpRegisterAchievement", [targetAch]);
    }

    public function setSteamAchi(targetAch:String):void { rootCall("setAchievement", [targetAch]); }

    // An operation of the entry object by name; one this build's entry object lacks does nothing, and
    // arguments past those the operation declares are left off.
    public static function rootCall(name:String, args:Array):void {
      var root:Object = app.globalRoot;
      if (root == null) return;
      var operation:Function;
      try {
        operation = root[name] as Function;
      } catch (error:Error) {
        operation = null;
      }
      if (operation == null) return;
      operation.apply(root, args.length > operation.length ? args.slice(0, operation.length) : args);
    }
  }
}
