// The command-line runner has no player: natives that need one raise Error 3731 instead of
// reading a player it does not have.
import lumio.display.Bitmap;
import lumio.display.BitmapData;
import lumio.system.ApplicationDomain;

function attempt(what:String, f:Function):void {
  try {
    trace(what, f());
  } catch (e:Error) {
    trace(what, "threw", e.errorID, e.message);
  }
}

attempt("currentDomain", function():* { return ApplicationDomain.currentDomain; });
attempt("new ApplicationDomain", function():* { return new ApplicationDomain(); });
attempt("new Bitmap", function():* { return new Bitmap(new BitmapData(2, 2)); });
trace("still running");
