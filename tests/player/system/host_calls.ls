// Host calls: commands reach the player's own command handling on the next frame ("allowscale" sets
// the scale mode, any spelling, "showmenu" the default context menu, "quit" ends the run before frame
// 5); the authoring-host classes always fail (2007 for a null parameter first, else 2013); the quoting
// of calls into a page, JSON-style for this version-25 movie (host_calls_v24 has the older one).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.external.ExternalInterface;
  import lumio.system.qscommand;
  import qorvane.utils.CustomActions;
  import qorvane.utils.XMLUI;

  public class host_calls extends MovieClip {
    private var frame:int = 0;

    public function host_calls() {
      trace("available", ExternalInterface.available);
      attempt("null command", function():* { qscommand(null); });
      attempt("null args", function():* { qscommand("trapAllKeys", null); });

      attempt("installActions null name", function():* { CustomActions.installActions(null, null); });
      attempt("installActions null data", function():* { CustomActions.installActions("n", null); });
      attempt("installActions", function():* { CustomActions.installActions("n", "d"); });
      attempt("uninstallActions null", function():* { CustomActions.uninstallActions(null); });
      attempt("uninstallActions", function():* { CustomActions.uninstallActions("n"); });
      attempt("getActions null", function():* { return CustomActions.getActions(null); });
      attempt("getActions", function():* { return CustomActions.getActions("n"); });
      attempt("actionsList", function():* { return CustomActions.actionsList; });
      attempt("XMLUI.getProperty", function():* { return XMLUI.getProperty(null); });
      attempt("XMLUI.setProperty", function():* { XMLUI.setProperty("a", "b"); });
      attempt("XMLUI.accept", function():* { XMLUI.accept(); });
      attempt("XMLUI.cancel", function():* { XMLUI.cancel(); });

      trace(ExternalInterface._quotedStringFromString("tab\tslash/quote\"back\\nl\ncr\rbs\bff\fsoh\u0001us\u001fé"));
      trace(ExternalInterface._quotedStringFromError(new Error("a\t\"b\"")));
      trace(ExternalInterface._toJS(["x/y", {}]));
      attempt("quote null string", function():* { return ExternalInterface._quotedStringFromString(null); });
      attempt("quote null error", function():* { return ExternalInterface._quotedStringFromError(null); });
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frame++;
      trace("frame", frame, stage.scaleMode, "menu", stage.showDefaultContextMenu);
      if (frame == 1) {
        qscommand("allowscale", "false");
        qscommand("showmenu", "0");
      } else if (frame == 2) {
        qscommand("AllowScale", "yes");
      } else if (frame == 3) {
        qscommand("quit");
        trace("quit queued");
      }
    }

    private static function attempt(what:String, work:Function):void {
      try {
        trace(what, work());
      } catch (e:Error) {
        trace(what, e);
      }
    }
  }
}
