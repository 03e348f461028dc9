// Every event class of lumio.events, from one table: each entry makes an event with the type alone
// (the constructor defaults) and one with a distinct explicit value for every parameter, and lists
// the event's data properties. For both events the test prints toString and every listed property;
// then it clones the explicit one and prints the clone's class and the properties whose values the
// clone does not share with its source (the ones no constructor parameter fills, or all of them
// for the classes whose clone is a plain Event).
import lumio.events.*;
import vexcore.getQualifiedClassName;
import lumio.geom.Rectangle;
import lumio.utils.ByteArray;

function same(a:*, b:*):Boolean {
  return a === b || (a is Number && b is Number && isNaN(a) && isNaN(b));
}

function shortName(value:*):String {
  var qualified:String = getQualifiedClassName(value);
  return qualified.substr(qualified.lastIndexOf(":") + 1);
}

function text(value:*):String {
  return value is String ? "\"" + value + "\"" : String(value);
}

function properties(event:Event, names:Array):String {
  var parts:Array = [];
  for each (var name:String in names) parts.push(name + "=" + text(event[name]));
  return parts.join(" ");
}

var bytes:ByteArray = new ByteArray();
var header:ByteArray = new ByteArray();
var list:Array = ["a", "b"];
var info:Object = {level: "status", code: "Some.Code"};
var numbers:Vector.<Number> = new <Number>[1.5, 2.5];
var thrown:Error = new RangeError("out of range", 2006);
var sqlError:Object = {message: "no such table", errorID: 3115};
var related:Object = {name: "related"};
var owner:Object = {name: "owner"};
var before:Rectangle = new Rectangle(1, 2, 3, 4);
var after:Rectangle = new Rectangle(5, 6, 7, 8);

const MOUSE:Array = ["localX", "localY", "stageX", "stageY", "relatedObject", "ctrlKey", "altKey", "shiftKey",
                     "buttonDown", "delta", "isRelatedObjectInaccessible", "movementX", "movementY", "commandKey",
                     "controlKey", "clickCount"];
const GESTURE:Array = ["phase", "localX", "localY", "stageX", "stageY", "ctrlKey", "altKey", "shiftKey", "commandKey",
                       "controlKey"];

var table:Array = [
  {byType: function():Event { return new MouseEvent("click"); },
   byValues: function():Event {
     return new MouseEvent("mouseDown", false, true, 1.5, 2.5, related, true, false, true, true, -3, false, true, 2);
   },
   names: MOUSE},
  {byType: function():Event { return new ScreenMouseEvent("click"); },
   byValues: function():Event {
     return new ScreenMouseEvent("mouseUp", true, true, 10.5, 20.5, true, false, true, true, false, true);
   },
   names: MOUSE.concat(["screenX", "screenY"])},
  {byType: function():Event { return new NativeDragEvent("nativeDragOver"); },
   byValues: function():Event {
     return new NativeDragEvent("nativeDragStart", true, false, 3.5, 4.5, related, list, info, "copy", true, false,
                                true, false);
   },
   names: MOUSE.concat(["clipboard", "allowedActions", "dropAction"])},
  {byType: function():Event { return new ContextMenuEvent("menuSelect"); },
   byValues: function():Event { return new ContextMenuEvent("menuItemSelect", true, true, related, owner); },
   names: ["mouseTarget", "contextMenuOwner", "isMouseTargetInaccessible"]},
  {byType: function():Event { return new TouchEvent("touchBegin"); },
   byValues: function():Event {
     return new TouchEvent("touchMove", false, true, 7, true, 1.25, 2.25, 3.5, 4.5, 0.75, related, true, false, true,
                           false, true, 1234.5, "pen", null, true);
   },
   names: ["touchPointID", "isPrimaryTouchPoint", "localX", "localY", "stageX", "stageY", "sizeX", "sizeY",
           "pressure", "relatedObject", "ctrlKey", "altKey", "shiftKey", "isRelatedObjectInaccessible", "commandKey",
           "controlKey", "timestamp", "touchIntent", "isTouchPointCanceled"]},
  {byType: function():Event { return new GestureEvent("gestureTwoFingerTap"); },
   byValues: function():Event {
     return new GestureEvent("gestureTwoFingerTap", false, true, "begin", 5.5, 6.5, true, false, true, false, true);
   },
   names: GESTURE},
  {byType: function():Event { return new PressAndTapGestureEvent("gesturePressAndTap"); },
   byValues: function():Event {
     return new PressAndTapGestureEvent("gesturePressAndTap", false, true, "end", 1.5, 2.5, 3.5, 4.5, false, true,
                                        false, true, false);
   },
   names: GESTURE.concat(["tapLocalX", "tapLocalY", "tapStageX", "tapStageY"])},
  {byType: function():Event { return new TransformGestureEvent("gestureZoom"); },
   byValues: function():Event {
     return new TransformGestureEvent("gesturePan", false, true, "update", 1.5, 2.5, 0.5, 0.25, 45, 3, 4, true, false,
                                      true, false, true, 9.5);
   },
   names: GESTURE.concat(["scaleX", "scaleY", "rotation", "offsetX", "offsetY", "velocity"])},
  {byType: function():Event { return new KeyboardEvent("keyDown"); },
   byValues: function():Event {
     return new KeyboardEvent("keyUp", false, true, 97, 65, 1, true, false, true, false, true);
   },
   names: ["charCode", "keyCode", "keyLocation", "ctrlKey", "altKey", "shiftKey", "controlKey", "commandKey"]},
  {byType: function():Event { return new FocusEvent("focusIn"); },
   byValues: function():Event { return new FocusEvent("focusOut", false, true, related, true, 9, "top"); },
   names: ["relatedObject", "shiftKey", "keyCode", "isRelatedObjectInaccessible", "direction"]},
  {byType: function():Event { return new TextEvent("textInput"); },
   byValues: function():Event { return new TextEvent("link", true, true, "event:go"); },
   names: ["text"]},
  {byType: function():Event { return new DataEvent("data"); },
   byValues: function():Event { return new DataEvent("uploadCompleteData", true, true, "<ok/>"); },
   names: ["data", "text"]},
  {byType: function():Event { return new IMEEvent("imeComposition"); },
   byValues: function():Event { return new IMEEvent("imeStartComposition", true, true, "kana", owner); },
   names: ["text", "imeClient"]},
  {byType: function():Event { return new SoftKeyboardEvent("softKeyboardActivate", false, false, null, null); },
   byValues: function():Event {
     return new SoftKeyboardEvent("softKeyboardDeactivate", true, true, related, "userTriggered");
   },
   names: ["relatedObject", "triggerType"]},
  {byType: function():Event { return new ErrorEvent("error"); },
   byValues: function():Event { return new ErrorEvent("error", true, true, "Error #2032", 2032); },
   names: ["text", "errorID"]},
  {byType: function():Event { return new IOErrorEvent("ioError"); },
   byValues: function():Event { return new IOErrorEvent("diskError", true, true, "disk full", 3001); },
   names: ["text", "errorID"]},
  {byType: function():Event { return new SecurityErrorEvent("securityError"); },
   byValues: function():Event { return new SecurityErrorEvent("securityError", true, false, "refused", 2048); },
   names: ["text", "errorID"]},
  {byType: function():Event { return new AsyncErrorEvent("asyncError"); },
   byValues: function():Event { return new AsyncErrorEvent("asyncError", true, true, "late", thrown); },
   names: ["text", "error", "errorID"]},
  {byType: function():Event { return new SQLErrorEvent("error"); },
   byValues: function():Event { return new SQLErrorEvent("error", true, true, sqlError); },
   names: ["text", "error", "errorID"]},
  {byType: function():Event { return new UncaughtErrorEvent(); },
   byValues: function():Event { return new UncaughtErrorEvent("uncaughtError", false, false, "thrown text"); },
   names: ["text", "error", "errorID"]},
  {byType: function():Event { return new HTMLUncaughtScriptExceptionEvent({}); },
   byValues: function():Event { return new HTMLUncaughtScriptExceptionEvent(owner); },
   names: ["exceptionValue", "stackTrace"]},
  {byType: function():Event { return new ProgressEvent("progress"); },
   byValues: function():Event { return new ProgressEvent("socketData", true, true, 512, 1024); },
   names: ["bytesLoaded", "bytesTotal"]},
  {byType: function():Event { return new OutputProgressEvent("outputProgress"); },
   byValues: function():Event { return new OutputProgressEvent("outputProgress", true, true, 12, 40); },
   names: ["bytesPending", "bytesTotal"]},
  {byType: function():Event { return new StatusEvent("status"); },
   byValues: function():Event { return new StatusEvent("status", true, true, "Camera.Muted", "error"); },
   names: ["code", "level"]},
  {byType: function():Event { return new NetStatusEvent("netStatus"); },
   byValues: function():Event { return new NetStatusEvent("netStatus", true, true, info); },
   names: ["info"]},
  {byType: function():Event { return new NetDataEvent("mediaTypeData"); },
   byValues: function():Event { return new NetDataEvent("mediaTypeData", true, true, 33.5, info); },
   names: ["timestamp", "info"]},
  {byType: function():Event { return new NetMonitorEvent("netStreamCreate"); },
   byValues: function():Event { return new NetMonitorEvent("netStreamCreate", true, true, owner); },
   names: ["netStream"]},
  {byType: function():Event { return new NetFilterEvent("filter"); },
   byValues: function():Event { return new NetFilterEvent("filter", true, true, header, bytes); },
   names: ["header", "data"]},
  {byType: function():Event { return new HTTPStatusEvent("httpStatus"); },
   byValues: function():Event { return new HTTPStatusEvent("httpResponseStatus", true, true, 404, true); },
   names: ["status", "responseURL", "responseHeaders", "redirected"]},
  {byType: function():Event { return new SyncEvent("sync"); },
   byValues: function():Event { return new SyncEvent("sync", true, true, list); },
   names: ["changeList"]},
  {byType: function():Event { return new DatagramSocketDataEvent("data"); },
   byValues: function():Event {
     return new DatagramSocketDataEvent("data", true, true, "10.0.0.1", 5000, "10.0.0.2", 6000, bytes);
   },
   names: ["srcAddress", "srcPort", "dstAddress", "dstPort", "data"]},
  {byType: function():Event { return new ServerSocketConnectEvent("connect"); },
   byValues: function():Event { return new ServerSocketConnectEvent("connect", true, true, owner); },
   names: ["socket"]},
  {byType: function():Event { return new DNSResolverEvent("lookup"); },
   byValues: function():Event { return new DNSResolverEvent("lookup", true, true, "example.org", list); },
   names: ["host", "resourceRecords"]},
  {byType: function():Event { return new TimerEvent("timer"); },
   byValues: function():Event { return new TimerEvent("timerComplete", true, true); },
   names: []},
  {byType: function():Event { return new ActivityEvent("activity"); },
   byValues: function():Event { return new ActivityEvent("activity", true, true, true); },
   names: ["activating"]},
  {byType: function():Event { return new FullScreenEvent("fullScreen"); },
   byValues: function():Event { return new FullScreenEvent("fullScreenInteractiveAccepted", true, true, true, true); },
   names: ["activating", "fullScreen", "interactive"]},
  {byType: function():Event { return new AccelerometerEvent("update"); },
   byValues: function():Event { return new AccelerometerEvent("update", true, true, 100, 0.5, -0.25, 9.75); },
   names: ["timestamp", "accelerationX", "accelerationY", "accelerationZ"]},
  {byType: function():Event { return new DeviceRotationEvent("update"); },
   byValues: function():Event { return new DeviceRotationEvent("update", true, true, 200, 10, 20, 30, list); },
   names: ["timestamp", "roll", "pitch", "yaw", "quaternion"]},
  {byType: function():Event { return new GeolocationEvent("update"); },
   byValues: function():Event {
     return new GeolocationEvent("update", true, true, 52.5, 13.25, 34, 5, 6, 1.5, 270, 300);
   },
   names: ["latitude", "longitude", "altitude", "horizontalAccuracy", "verticalAccuracy", "speed", "heading",
           "timestamp"]},
  {byType: function():Event { return new StageOrientationEvent("orientationChange"); },
   byValues: function():Event {
     return new StageOrientationEvent("orientationChanging", true, true, "default", "rotatedLeft");
   },
   names: ["beforeOrientation", "afterOrientation"]},
  {byType: function():Event { return new NativeWindowBoundsEvent("resize"); },
   byValues: function():Event { return new NativeWindowBoundsEvent("moving", true, true, before, after); },
   names: ["beforeBounds", "afterBounds"]},
  {byType: function():Event { return new NativeWindowDisplayStateEvent("displayStateChange"); },
   byValues: function():Event {
     return new NativeWindowDisplayStateEvent("displayStateChanging", false, true, "normal", "maximized");
   },
   names: ["beforeDisplayState", "afterDisplayState"]},
  {byType: function():Event { return new InvokeEvent("invoke"); },
   byValues: function():Event { return new InvokeEvent("invoke", true, true, owner, list, "openUrl"); },
   names: ["currentDirectory", "arguments", "reason"]},
  {byType: function():Event { return new BrowserInvokeEvent("browserInvoke", false, false, null, null, null, false,
                                                             false); },
   byValues: function():Event {
     return new BrowserInvokeEvent("browserInvoke", true, true, list, "remote", "example.org", true, false);
   },
   names: ["arguments", "sandboxType", "securityDomain", "isHTTPS", "isUserEvent"]},
  {byType: function():Event { return new LocationChangeEvent("locationChange"); },
   byValues: function():Event { return new LocationChangeEvent("locationChanging", true, true, "http://a/"); },
   names: ["location"]},
  {byType: function():Event { return new FileListEvent("directoryListing"); },
   byValues: function():Event { return new FileListEvent("selectMultiple", true, true, list); },
   names: ["files"]},
  {byType: function():Event { return new StorageVolumeChangeEvent("storageVolumeMount"); },
   byValues: function():Event { return new StorageVolumeChangeEvent("storageVolumeUnmount", true, true, owner, related); },
   names: ["rootDirectory", "storageVolume"]},
  {byType: function():Event { return new NativeProcessExitEvent("exit"); },
   byValues: function():Event { return new NativeProcessExitEvent("exit", true, true, 3); },
   names: ["exitCode"]},
  {byType: function():Event { return new RemoteNotificationEvent("notification"); },
   byValues: function():Event { return new RemoteNotificationEvent("token", true, true, info, "abc123"); },
   names: ["data", "tokenId"]},
  {byType: function():Event { return new PermissionEvent("permissionStatus"); },
   byValues: function():Event { return new PermissionEvent("permissionStatus", true, true, "granted"); },
   names: ["status"]},
  {byType: function():Event { return new GameInputEvent("deviceAdded"); },
   byValues: function():Event { return new GameInputEvent("deviceRemoved", true, true, owner); },
   names: ["device"]},
  {byType: function():Event { return new VsyncStateChangeAvailabilityEvent("vSyncStateChangeAvailability"); },
   byValues: function():Event {
     return new VsyncStateChangeAvailabilityEvent("vSyncStateChangeAvailability", true, true, true);
   },
   names: ["available"]},
  {byType: function():Event { return new StageVideoEvent("renderState"); },
   byValues: function():Event { return new StageVideoEvent("renderState", true, true, "accelerated", "BT709"); },
   names: ["status", "colorSpace", "codecInfo"]},
  {byType: function():Event { return new StageVideoAvailabilityEvent("stageVideoAvailability"); },
   byValues: function():Event {
     return new StageVideoAvailabilityEvent("stageVideoAvailability", true, true, "available");
   },
   names: ["availability", "reason", "driver"]},
  {byType: function():Event { return new VideoEvent("renderState"); },
   byValues: function():Event { return new VideoEvent("renderState", true, true, "software"); },
   names: ["status", "codecInfo"]},
  {byType: function():Event { return new VideoTextureEvent("renderState"); },
   byValues: function():Event { return new VideoTextureEvent("renderState", true, true, "unavailable", "sRGB"); },
   names: ["status", "colorSpace", "codecInfo"]},
  {byType: function():Event { return new ThrottleEvent("throttle"); },
   byValues: function():Event { return new ThrottleEvent("throttle", true, true, "pause", 2.5); },
   names: ["state", "targetFrameRate"]},
  {byType: function():Event { return new AudioOutputChangeEvent("audioOutputChange"); },
   byValues: function():Event { return new AudioOutputChangeEvent("audioOutputChange", true, true, "deviceChange"); },
   names: ["reason"]},
  {byType: function():Event { return new SampleDataEvent("sampleData"); },
   byValues: function():Event { return new SampleDataEvent("sampleData", true, true, 8192, bytes); },
   names: ["position", "data"]},
  {byType: function():Event { return new ShaderEvent("complete"); },
   byValues: function():Event { return new ShaderEvent("complete", true, true, owner, bytes, numbers); },
   names: ["bitmapData", "byteArray", "vector"]},
  {byType: function():Event { return new MediaEvent("complete"); },
   byValues: function():Event { return new MediaEvent("select", true, true, owner); },
   names: ["data"]},
  {byType: function():Event { return new SQLEvent("open"); },
   byValues: function():Event { return new SQLEvent("result", true, true); },
   names: []},
  {byType: function():Event { return new SQLUpdateEvent("update"); },
   byValues: function():Event { return new SQLUpdateEvent("insert", true, true, "users", 42); },
   names: ["table", "rowID"]}
];

for each (var entry:Object in table) {
  var byType:Event = entry.byType();
  var byValues:Event = entry.byValues();
  trace(shortName(byType));
  trace("  defaults:", byType.toString());
  if (entry.names.length > 0) trace("           ", properties(byType, entry.names));
  trace("  values:  ", byValues.toString());
  if (entry.names.length > 0) trace("           ", properties(byValues, entry.names));
  var copy:Event = byValues.clone();
  var differing:Array = [];
  for each (var name:String in ["type", "bubbles", "cancelable"].concat(entry.names)) {
    if (!(name in copy)) differing.push(name + " (absent)");
    else if (!same(copy[name], byValues[name])) differing.push(name);
  }
  trace("  clone:   ", shortName(copy), differing.length == 0 ? "carries all" : "differs in " + differing.join(", "));
}
trace(table.length, "classes");
