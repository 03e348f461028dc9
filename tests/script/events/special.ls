// The event classes' own rules beyond storing their values: computed stage coordinates, values that
// clones share or do not carry, properties that are one value under two names, codes derived from
// error objects, the lazily copied stack trace, required parameters and the errors of bad input.
import lumio.events.*;
import lumio.utils.ByteArray;
import vexcore.getQualifiedClassName;

function attempt(label:String, action:Function):void {
  try {
    trace(label + ":", action());
  } catch (e:Error) {
    trace(label + ":", getQualifiedClassName(e), e.errorID, e.message);
  }
}

// Stage coordinates: NaN while a local coordinate is NaN, otherwise computed; without a display
// object as target the computed value is 0.
var mouse:MouseEvent = new MouseEvent("click");
trace("mouse", mouse.localX, mouse.localY, mouse.stageX, mouse.stageY);
mouse.localX = 10.06;
trace("mouse half NaN", mouse.stageX, mouse.stageY);
mouse.localY = -4;
trace("mouse numbers", mouse.localX, mouse.localY, mouse.stageX, mouse.stageY);
var touch:TouchEvent = new TouchEvent("touchBegin");
trace("touch", touch.localX, touch.stageX, touch.stageY);
var gesture:GestureEvent = new GestureEvent("gestureTwoFingerTap");
trace("gesture", gesture.localX, gesture.stageX, gesture.stageY);
var tap:PressAndTapGestureEvent = new PressAndTapGestureEvent("gesturePressAndTap", true, false, null, 1, 2, NaN, 3);
trace("tap", tap.stageX, tap.tapStageX, tap.tapStageY);

// Values only a setter fills are not carried by clone.
mouse.movementX = 7.5;
mouse.movementY = -2;
mouse.isRelatedObjectInaccessible = true;
var mouseCopy:MouseEvent = mouse.clone() as MouseEvent;
trace("mouse movement", mouse.movementX, mouse.movementY, mouse.isRelatedObjectInaccessible);
trace("mouse clone movement", mouseCopy.movementX, mouseCopy.movementY, mouseCopy.isRelatedObjectInaccessible,
      mouseCopy.localX, mouseCopy.localY);
var focus:FocusEvent = new FocusEvent("focusIn");
focus.isRelatedObjectInaccessible = true;
trace("focus clone", (focus.clone() as FocusEvent).isRelatedObjectInaccessible);
var menu:ContextMenuEvent = new ContextMenuEvent("menuSelect");
menu.isMouseTargetInaccessible = true;
trace("menu clone", (menu.clone() as ContextMenuEvent).isMouseTargetInaccessible);
var activity:FullScreenEvent = new FullScreenEvent("fullScreen", false, false, true, false);
activity.activating = true;
trace("full screen", activity.activating, (activity.clone() as FullScreenEvent).activating);

// Screen and drag events fill the mouse values themselves.
var screen:ScreenMouseEvent = new ScreenMouseEvent("click", false, false, 5, 6, true, true, true, true, true, true);
trace("screen", screen.localX, screen.localY, screen.delta, screen.clickCount, screen.relatedObject, screen.ctrlKey,
      screen.controlKey);
for each (var dragType:String in ["nativeDragOver", "nativeDragDrop", "nativeDragComplete", "nativeDragStart"]) {
  var drag:NativeDragEvent = new NativeDragEvent(dragType, false, true, 1, 2, null, null, null, "move", true, true,
                                                 true, true);
  trace("drag", dragType, drag.buttonDown, drag.ctrlKey, drag.controlKey, drag.altKey, drag.shiftKey,
        drag.commandKey);
}

// DataEvent.data and text are one value.
var data:DataEvent = new DataEvent("data", false, false, "first");
trace("data", data.data, data.text);
data.text = "second";
trace("data after text", data.data, data.text);
data.data = "third";
trace("data after data", data.data, data.text);

// Error codes come from the error objects; clones derive them again.
var async:AsyncErrorEvent = new AsyncErrorEvent("asyncError", false, false, "late", new Error("io", 2032));
trace("async", async.errorID, (async.clone() as AsyncErrorEvent).errorID,
      new AsyncErrorEvent("asyncError").errorID);
var sql:SQLErrorEvent = new SQLErrorEvent("error");
trace("sql", "[" + sql.text + "]", sql.errorID, sql);
var sqlFromError:SQLErrorEvent = new SQLErrorEvent("error", false, false, {message: 42, errorID: 3104});
trace("sql from error", sqlFromError.text is String, sqlFromError.text, sqlFromError.errorID);
var uncaught:UncaughtErrorEvent = new UncaughtErrorEvent();
trace("uncaught", uncaught.type, uncaught.bubbles, uncaught.cancelable, uncaught.error, "[" + uncaught.text + "]",
      uncaught.errorID);
var changed:ErrorEvent = new ErrorEvent("error", false, false, "before", 1);
changed.text = "after";
trace("error clone", changed.clone());

// Arrays and objects are shared with clones, not copied.
var sync:SyncEvent = new SyncEvent("sync", false, false, [{code: "clear"}]);
var syncCopy:SyncEvent = sync.clone() as SyncEvent;
syncCopy.changeList[0].code = "change";
trace("sync shared", sync.changeList === syncCopy.changeList, sync.changeList[0].code);
var status:NetStatusEvent = new NetStatusEvent("netStatus", false, false, {level: "error"});
trace("net status shared", (status.clone() as NetStatusEvent).info === status.info);

// HTTP status: every event starts with its own empty header array; a clone shares the source's
// array and takes its URL.
var http:HTTPStatusEvent = new HTTPStatusEvent("httpStatus");
var otherHttp:HTTPStatusEvent = new HTTPStatusEvent("httpStatus");
trace("http", http.status, http.redirected, http.responseURL, http.responseHeaders.length,
      http.responseHeaders === otherHttp.responseHeaders);
http.responseURL = "http://example.org/";
http.responseHeaders.push("header");
var httpCopy:HTTPStatusEvent = http.clone() as HTTPStatusEvent;
trace("http clone", httpCopy.responseURL, httpCopy.responseHeaders === http.responseHeaders);

// toString reads the current values.
var progress:ProgressEvent = new ProgressEvent("progress");
progress.bytesLoaded = 10;
progress.bytesTotal = 20;
trace(progress);

// The stack trace of hosted script is copied on the first read, once.
var thrower:Object = {stackTrace: ["frame 1", "frame 2"]};
var html:HTMLUncaughtScriptExceptionEvent = new HTMLUncaughtScriptExceptionEvent(thrower);
var firstRead:Array = html.stackTrace;
thrower.stackTrace.push("frame 3");
trace("stack", firstRead, firstRead === thrower.stackTrace, html.stackTrace === firstRead, html.stackTrace.length);
var dropped:HTMLUncaughtScriptExceptionEvent = new HTMLUncaughtScriptExceptionEvent(thrower);
dropped.stackTrace = ["own"];
trace("stack set first", dropped.stackTrace);
trace("stack absent", new HTMLUncaughtScriptExceptionEvent(5).stackTrace,
      new HTMLUncaughtScriptExceptionEvent({stackTrace: null}).stackTrace);
var htmlCopy:HTMLUncaughtScriptExceptionEvent = html.clone() as HTMLUncaughtScriptExceptionEvent;
trace("stack clone", htmlCopy.exceptionValue === thrower, htmlCopy.stackTrace);
attempt("stack of null", function():* { return new HTMLUncaughtScriptExceptionEvent(null); });
attempt("stack of undefined", function():* { return new HTMLUncaughtScriptExceptionEvent(undefined); });
attempt("stack not an array", function():* { return new HTMLUncaughtScriptExceptionEvent({stackTrace: "text"}); });

// Required parameters, left out where the compiler cannot see them: through a class value.
attempt("soft keyboard", function():* {
  var made:Class = SoftKeyboardEvent;
  return new made("softKeyboardActivate", false, false, null);
});
attempt("browser invoke", function():* {
  var made:Class = BrowserInvokeEvent;
  return new made("browserInvoke", false, false, [], "remote");
});

// Touch samples: floats read from a byte array, written back in triples.
var samples:ByteArray = new ByteArray();
for each (var value:Number in [1.5, 2.5, 0.25, 3.5, 4.5, 0.75]) samples.writeFloat(value);
samples.position = 0;
var sampled:TouchEvent = new TouchEvent("touchMove", true, false, 1, true, 0, 0, 1, 1, 1, null, false, false, false,
                                        false, false, 0, "unknown", samples);
var out:ByteArray = new ByteArray();
out.writeByte(9);
trace("samples", sampled.getSamples(out), out.length);
out.position = 0;
var floats:Array = [];
while (out.bytesAvailable >= 4) floats.push(out.readFloat());
trace("sample floats", floats);
out.position = out.length;
trace("samples appended", sampled.getSamples(out, true), out.length);
var sampledCopy:TouchEvent = sampled.clone() as TouchEvent;
var copied:ByteArray = new ByteArray();
trace("clone samples", sampledCopy.getSamples(copied), copied.length, sampled.getSamples(new ByteArray()));
var tenBytes:ByteArray = new ByteArray();
tenBytes.length = 10;
touch.setSamples(tenBytes);
var two:ByteArray = new ByteArray();
trace("ten bytes", touch.getSamples(two), two.length);
var empty:ByteArray = new ByteArray();
trace("no samples", new TouchEvent("touchBegin").getSamples(empty), empty.length);
trace("tool buttons", touch.isToolButtonDown(0), touch.isToolButtonDown(33));
attempt("set null samples", function():* { touch.setSamples(null); return "set"; });
attempt("get into null", function():* { return touch.getSamples(null); });
var shortBytes:ByteArray = new ByteArray();
shortBytes.length = 8;
shortBytes.position = 4;
attempt("set past the end", function():* { touch.setSamples(shortBytes); return "set"; });
// The event keeps the one float read before the bytes ran out.
var afterFailure:ByteArray = new ByteArray();
trace("after the end", touch.getSamples(afterFailure), afterFailure.length);

// An event dispatched again once it has a target goes out as its clone: a class whose clone is
// Event's own reaches the listeners as a plain Event, the others as themselves with their data.
var dispatcher:EventDispatcher = new EventDispatcher();
var received:Array = [];
function record(event:Event):void {
  received.push(getQualifiedClassName(event) + (event is ProgressEvent ? " " + ProgressEvent(event).bytesLoaded : ""));
}
dispatcher.addEventListener("deviceAdded", record);
dispatcher.addEventListener("progress", record);
var game:GameInputEvent = new GameInputEvent("deviceAdded");
dispatcher.dispatchEvent(game);
dispatcher.dispatchEvent(game);
var moved:ProgressEvent = new ProgressEvent("progress", false, false, 5, 9);
dispatcher.dispatchEvent(moved);
dispatcher.dispatchEvent(moved);
trace("redispatched", received.join(", "));
// A target that is not a display object gives stage coordinates of 0.
dispatcher.addEventListener("click", function(event:MouseEvent):void {
  trace("listener sees", event.stageX, event.stageY);
});
var clicked:MouseEvent = new MouseEvent("click", false, false, 3, 4);
dispatcher.dispatchEvent(clicked);
trace("dispatched mouse", clicked.target === dispatcher, clicked.stageX, clicked.stageY);
