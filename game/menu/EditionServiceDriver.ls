// The firm edition's services on the menu scene: the sign-in window and its buttons, sign-in and
// sign-out through the entry object's bridges (called by name; each answers through the callback it is
// handed), the share panel and its targets, the account and profile page, and the picture notices. In
// every other edition the entry points return at once.
package pondwick.core {
  import com.glidekit.GlideMax;
  import lumio.net.URLRequest;
  import lumio.net.navigateToURL;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;

  public class EditionServiceDriver {
    // The page the account and profile buttons open: the studio's web site.
    public static const STUDIO_PAGE:String = "https://fernmossdesign.net/";
    public static const NOTICE_X:int = 960;
    public static const NOTICE_Y:int = 540;
    public static const QR_X:int = 1770;
    public static const QR_Y:int = 930;

    private var menu:PondwickMenuDemo;
    private var webRequest:URLRequest = new URLRequest();

    public function EditionServiceDriver(menu:PondwickMenuDemo) {
      this.menu = menu;
    }

    private static function get app():AppBase { return AppBase.instance; }
    private static function log(text:String):void { Console.instance.write(text, -1, -1); }

    private function picture(name:String):DisplayObject { return menu.childrenDict[name] as DisplayObject; }

    private function setHitbox(name:String, active:Boolean):void {
      var record:Object = menu.hitboxes[name];
      if (record != null) record.active = active;
    }

    // The sign-in window: the white cover, the logo and one button per way of signing in.
    public function displayMarrowbyLogin(isPlatformUpdateOnly:Boolean):void {
      if (app.IS_MARROWBY == 0) return;
      menu.isLoginLocked = true;
      var logo:DisplayObject = picture("loginPondwick");
      if (!isPlatformUpdateOnly) {
        menu.fadeInStmivacka(menu.marrowbySprite, 0xFFFFFF, 1, 1, -1, 0);
        logo.x = 960;
        logo.y = 340;
        logo.alpha = 0;
      }
      var os:int = app.IS_OS;
      var placed:Array = EditionService.signInButtons(os, menu.tlkInstalled);
      for each (var button:Array in placed) {
        var shown:DisplayObject = picture(button[0]);
        shown.x = button[1];
        shown.y = button[2];
        shown.alpha = 0;
        shown.visible = true;
        menu.hitboxes[button[0]].x = button[1];
        menu.hitboxes[button[0]].y = button[2];
        setHitbox(button[0], true);
      }
      if (os == EditionService.MOBILE_OS && !menu.tlkInstalled) setHitbox("loginTLK", false);
      for each (var name:String in EditionService.signInStacking(os, menu.tlkInstalled)) {
        var stacked:DisplayObject = picture(name);
        stacked.visible = true;
        menu.marrowbySprite.addChild(stacked);
        GlideMax.to(stacked, 0.5, {alpha: 1});
      }
      menu.marrowbySprite.visible = true;
      if (!isPlatformUpdateOnly) MenuWindowDriver.rootCall("marrowbyLoginRecent", []);
    }

    public function disableMarrowbyLogin():void { switchSignIns(["loginGuest", "loginTLK", "loginZib"], false); }

    public function enableMarrowbyLogin():void {
      switchSignIns(EditionService.enabledSignIns(app.IS_OS, menu.tlkInstalled), true);
    }

    private function switchSignIns(names:Array, on:Boolean):void {
      for each (var name:String in names) {
        if (name == "loginGuest" && app.IS_OS != EditionService.MOBILE_OS) continue;
        setHitbox(name, on);
        picture(name).alpha = on ? 1 : EditionService.DIMMED_ALPHA;
      }
    }

    // A sign-in button: the buttons go dim so a second tap cannot start a second sign-in.
    public function signIn(bridge:String, callback:Function, logged:Boolean):void {
      if (app.IS_MARROWBY == 0) return;
      if (logged) log(bridge);
      disableMarrowbyLogin();
      MenuWindowDriver.rootCall(bridge, [callback]);
    }

    public function signedIn(callbackName:String, login:int):void {
      log(callbackName);
      app.IS_MARROWBY_LOGIN = login;
      doMarrowbyLoggedStart();
    }

    public function doMarrowbyLoggedStart():void {
      menu.isLoginLocked = false;
      menu.initState(4, false, false, false);
      menu.marrowbySprite.visible = false;
      app.loadToCurrentState();
    }

    public function marrowbyLogout():void {
      if (app.IS_MARROWBY == 0) return;
      foldShare();
      MenuWindowDriver.rootCall("marrowbyLogout", [menu.marrowbyLogoutCallback, true]);
    }

    // Signed out: back to the sign-in window, without signing in again with the channel used last.
    public function marrowbyLogoutCallback():void {
      log("marrowbyLogoutCallback");
      menu.lockForTransition(0.1);
      GlideMax.delayedCall(0.1, menu.initState, [6, false, false, true]);
    }

    // The account and profile buttons open the same page in a new window.
    public function openPage(operation:String):void {
      var service:String = EditionService.serviceName(app.IS_MARROWBY_LOGIN);
      if (service == null) return;
      log(operation + " " + service);
      webRequest.url = STUDIO_PAGE;
      // A player that refuses the navigation leaves the menu as it is.
      try {
        navigateToURL(webRequest, "_blank");
      } catch (error:SecurityError) {
        log("ERROR " + operation + ": " + error.message);
      }
    }

    public function marrowbyShare():void {
      if (menu.isShareUnfolded) foldShare();
      else unfoldShare();
    }

    public function unfoldShare():void {
      var targets:Array = EditionService.shareTargets(app.IS_MARROWBY_LOGIN);
      menu.isShareUnfolded = targets.length > 0;
      for each (var name:String in targets) {
        picture(name).visible = true;
        setHitbox(name, true);
      }
    }

    public function foldShare():void {
      menu.isShareUnfolded = false;
      for each (var target:Array in EditionService.SHARE_TARGETS) {
        picture(target[1]).visible = false;
        setHitbox(target[1], false);
      }
    }

    // A share target: the bridge when its app is there, else the notice that it is missing.
    public function shareTo(method:String):void {
      var target:Array = EditionService.shareTarget(method);
      var installed:Boolean = target[2] == EditionService.ZIB ? menu.zibInstalled : menu.tlkInstalled;
      if (!installed) {
        displayNotice(target[4]);
        return;
      }
      MenuWindowDriver.rootCall("marrowbyShare", [menu.marrowbySharedCallback, target[3]]);
    }

    public function marrowbySharedCallback():void {
      log("marrowbySharedCallback");
      foldShare();
    }

    public function setPlatformInstalled(channel:int, installed:Boolean):void {
      if (channel == EditionService.ZIB_CHANNEL) {
        menu.zibInstalled = installed;
        log("zibInstalled:" + installed);
      } else if (channel == EditionService.TOLKETTE_CHANNEL) {
        menu.tlkInstalled = installed;
        log("tlkInstalled:" + installed);
      }
    }

    public function handleSharePlatformInstalled():void {
      if (menu.state == 6) displayMarrowbyLogin(true);
      var offered:Boolean = menu.state != 3 && menu.state != 4 && menu.state != 6;
      picture("marrowbyShare").visible = offered;
      setHitbox("marrowbyShare", offered);
    }

    // A notice: a sign-in notice replaces the earlier ones on the service layer, a share notice joins the
    // others on the menu; each stays fully shown for its time, then fades and leaves.
    public function displayNotice(name:String):void {
      var row:Array = EditionService.notice(name);
      log("marrowbyDisplay" + name.substr("marrowby".length));
      var notice:DisplayObject = picture(name);
      if (row[1]) {
        for each (var replaced:String in EditionService.replacedBySignInNotice()) picture(replaced).removeFromParent(false);
        menu.marrowbySprite.addChild(notice);
      } else {
        menu.addChild(notice);
      }
      notice.x = NOTICE_X;
      notice.y = NOTICE_Y;
      notice.alpha = 1;
      notice.visible = true;
      GlideMax.to(notice, EditionService.NOTICE_FADE, {alpha: 0, delay: row[2], onComplete: function():void {
        notice.removeFromParent(false);
      }});
    }

    // The QR pictures sit in the lower right corner, with the screen borders hidden meanwhile.
    public function displayQR(name:String):void {
      log("marrowbyDisplay" + name.substr("marrowby".length));
      menu.borderSprite.visible = false;
      var code:DisplayObject = picture(name);
      code.x = QR_X;
      code.y = QR_Y;
      code.visible = true;
      menu.addChild(code);
    }

    public function removeQR(name:String, logged:String):void {
      log(logged);
      picture(name).removeFromParent(false);
      menu.borderSprite.visible = true;
    }
  }
}
