// Error and status events that nobody hears are reported on the console (standard error here) as
// error 2044 with what they carry; other unheard events, and status events of other levels, are not.
import lumio.events.*;

var dispatcher:EventDispatcher = new EventDispatcher();
trace("io error:", dispatcher.dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, "Stream Error.", 2032)));
trace("plain error:", dispatcher.dispatchEvent(new ErrorEvent(ErrorEvent.ERROR, false, false, "went wrong")));
trace("error without text:", dispatcher.dispatchEvent(new ErrorEvent(ErrorEvent.ERROR, false, false, null)));
trace("status error:", dispatcher.dispatchEvent(new StatusEvent(StatusEvent.STATUS, false, false, "Camera.Muted", "error")));
trace("status warning:", dispatcher.dispatchEvent(new StatusEvent(StatusEvent.STATUS, false, false, "Camera.Muted", "warning")));
var failed:Object = {level: "error", code: "NetConnection.Call.Failed"};
trace("net status error:", dispatcher.dispatchEvent(new NetStatusEvent(NetStatusEvent.NET_STATUS, false, false, failed)));
var fine:Object = {level: "status", code: "NetConnection.Connect.Success"};
trace("net status:", dispatcher.dispatchEvent(new NetStatusEvent(NetStatusEvent.NET_STATUS, false, false, fine)));
trace("plain event:", dispatcher.dispatchEvent(new Event("complete")));

// A listener hears the event; nothing is reported.
dispatcher.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void { trace("heard:", event.text); });
dispatcher.dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, "Stream Error.", 2032));

// An uncaughtError listener on a dispatcher that is no loader's is not on the route: the line still prints.
var elsewhere:EventDispatcher = new EventDispatcher();
elsewhere.addEventListener("uncaughtError", function(event:Event):void { event.preventDefault(); });
dispatcher.dispatchEvent(new SecurityErrorEvent(SecurityErrorEvent.SECURITY_ERROR, false, false, "denied"));
