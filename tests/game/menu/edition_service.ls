// The firm edition's layout tables: the sign-in buttons and their stacking for each platform and
// Tolkette app case, what a re-enabling switches on, the service window's pictures per service (an
// unknown one shows the frame only), the share targets a service offers and each one's timeline flag
// and missing-app notice, and the notices' layers, times and what a new sign-in notice clears.
package {
  import lumio.display.Sprite;
  import pondwick.core.EditionService;

  public class edition_service extends Sprite {
    public function edition_service() {
      for each (var os:int in [0, 1, 3]) {
        for each (var installed:Boolean in [true, false]) {
          var places:Array = EditionService.signInButtons(os, installed).map(
            function(b:Array, i:int, all:Array):String { return b[0] + "@" + b[1] + "," + b[2]; });
          trace("sign-in, os", os, "tolkette", installed + ":", places.join(" "), "| stacking",
                EditionService.signInStacking(os, installed).join(" "), "| enabled",
                EditionService.enabledSignIns(os, installed).join(" "));
        }
      }
      for each (var login:int in [0, 1, 2, 3, -1]) {
        trace("service", login + ":", "window", EditionService.servicePictures(login).join(" "), "| share",
              EditionService.shareTargets(login).join(" "), "| pages", EditionService.serviceName(login));
      }
      for each (var method:String in ["marrowbyShareZibFriends", "marrowbyShareZibZone", "marrowbyShareTolketteFriends",
                                      "marrowbyShareTolketteTimeline", "marrowbyShareNowhere"]) {
        var target:Array = EditionService.shareTarget(method);
        trace("share", method + ":", target == null ? "none" : target.slice(1).join(" "));
      }
      for each (var picture:String in ["marrowbyLoginCancel", "marrowbyLoginIn", "marrowbyShareSuccess",
                                       "marrowbyShareTLKinst", "marrowbyQR_Zib"]) {
        var row:Array = EditionService.notice(picture);
        trace("notice", picture + ":", row == null ? "none" : (row[1] ? "service layer" : "menu") + " shown " + row[2] +
              " s, fades " + EditionService.NOTICE_FADE + " s");
      }
      trace("a sign-in notice clears:", EditionService.replacedBySignInNotice().join(" "));
    }
  }
}
