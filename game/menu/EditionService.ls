// The firm edition's sign-in window, service window, share panel and notices, as tables the menu lays
// its pictures and hitboxes out from: where each sign-in button goes for the platform and the installed
// apps, which pictures fill the service window for the signed-in service, which share targets a service
// offers and what each needs, and how long each notice stays before it fades.
package pondwick.core {
  public class EditionService {
    // Who signed in (`IS_MARROWBY_LOGIN`); other values show and share nothing.
    public static const GUEST:int = 0;
    public static const ZIB:int = 1;
    public static const TOLKETTE:int = 2;
    // Channel numbers the service layer reports installed apps with.
    public static const TOLKETTE_CHANNEL:int = 1;
    public static const ZIB_CHANNEL:int = 2;
    // The platform code of the mobile build, the only one offering the guest sign-in.
    public static const MOBILE_OS:int = 1;
    public static const DIMMED_ALPHA:Number = 0.4;

    // [picture, x, y] of each placed sign-in button; a button absent from a layout is not touched, except
    // "loginTLK" on the mobile build without the Tolkette app, whose hitbox goes inactive.
    public static function signInButtons(os:int, tolketteInstalled:Boolean):Array {
      if (os != MOBILE_OS) return [["loginTLK", 640, 780], ["loginZib", 1280, 820]];
      if (tolketteInstalled) return [["loginTLK", 480, 870], ["loginZib", 960, 920], ["loginGuest", 1440, 905]];
      return [["loginZib", 640, 920], ["loginGuest", 1280, 905]];
    }

    // The sign-in window's pictures in stacking order (later on top).
    public static function signInStacking(os:int, tolketteInstalled:Boolean):Array {
      if (os != MOBILE_OS) return ["loginZib", "loginTLK", "loginPondwick"];
      return tolketteInstalled ? ["loginGuest", "loginPondwick", "loginTLK", "loginZib"]
                               : ["loginGuest", "loginPondwick", "loginZib"];
    }

    // The sign-in buttons a re-enabling switches on: the guest on the mobile build, Tolkette where its app
    // was reported or on a build without a platform code, Zib always.
    public static function enabledSignIns(os:int, tolketteInstalled:Boolean):Array {
      var names:Array = [];
      if (os == MOBILE_OS) names.push("loginGuest");
      if (tolketteInstalled || os == 0) names.push("loginTLK");
      names.push("loginZib");
      return names;
    }

    // Places of the service window's three pictures, relative to its centre.
    public static const SERVICE_PLACES:Array = [[-300, -50], [180, 0], [440, 260]];

    // The service window's pictures for a service, one per place of SERVICE_PLACES (none for an unknown one).
    public static function servicePictures(login:int):Array {
      if (login == ZIB) return ["marrowbyGameProfile", "marrowbyZibinterestTribe", "marrowbyLogout"];
      if (login == TOLKETTE || login == GUEST) return ["marrowbyGameProfile", "marrowbyTLKaccount", "marrowbyLogout"];
      return [];
    }

    // The share targets: [method, picture and hitbox, service, to the timeline, notice when the app is missing].
    public static const SHARE_TARGETS:Array = [
      ["marrowbyShareZibFriends", "marrowbySession", ZIB, false, "marrowbyShareZibinst"],
      ["marrowbyShareZibZone", "zibZone", ZIB, true, "marrowbyShareZibinst"],
      ["marrowbyShareTolketteFriends", "tolketteFriends", TOLKETTE, false, "marrowbyShareTLKinst"],
      ["marrowbyShareTolketteTimeline", "tolketteTimeline", TOLKETTE, true, "marrowbyShareTLKinst"]];

    // The share targets the unfolded panel shows for a service (none for a guest).
    public static function shareTargets(login:int):Array {
      var pictures:Array = [];
      for each (var target:Array in SHARE_TARGETS) if (target[2] == login) pictures.push(target[1]);
      return pictures;
    }

    public static function shareTarget(method:String):Array {
      for each (var target:Array in SHARE_TARGETS) if (target[0] == method) return target;
      return null;
    }

    // The notices: [picture, on the service layer (else the menu sprite), seconds fully shown].
    public static const NOTICES:Array = [
      ["marrowbyLoginIn", true, 1], ["marrowbyLoginSuccess", true, 1], ["marrowbyLoginFails", true, 1],
      ["marrowbyLoginCancel", true, 3], ["marrowbyLoginExpired", true, 1],
      ["marrowbyShareSuccess", false, 3], ["marrowbyShareFail", false, 1],
      ["marrowbyShareZibinst", false, 1], ["marrowbyShareTLKinst", false, 1]];
    // A notice then fades out over this long and leaves its parent.
    public static const NOTICE_FADE:Number = 2;

    public static function notice(picture:String):Array {
      for each (var row:Array in NOTICES) if (row[0] == picture) return row;
      return null;
    }

    // The pictures a new sign-in notice clears first: every sign-in notice and the two share results.
    public static function replacedBySignInNotice():Array {
      var pictures:Array = [];
      for each (var row:Array in NOTICES) {
        if (row[1] || row[0] == "marrowbyShareSuccess" || row[0] == "marrowbyShareFail") pictures.push(row[0]);
      }
      return pictures;
    }

    // The log word of the account and profile pages for a service, or null where they do nothing.
    public static function serviceName(login:int):String {
      if (login == TOLKETTE) return "TLK";
      if (login == ZIB) return "Zib";
      if (login == GUEST) return "Guest";
      return null;
    }
  }
}
