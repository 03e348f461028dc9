// The type constants of every event class and the four constants classes, from one table of class
// and constant names: each prints its string. Several classes repeat another's string (listeners
// match on the string alone), which the last lines check by identity.
import lumio.events.*;
import vexcore.getQualifiedClassName;

var table:Array = [
  [MouseEvent, "CLICK", "DOUBLE_CLICK", "MOUSE_DOWN", "MOUSE_MOVE", "MOUSE_OUT", "MOUSE_OVER", "MOUSE_UP",
   "RELEASE_OUTSIDE", "MOUSE_WHEEL", "ROLL_OUT", "ROLL_OVER", "MIDDLE_CLICK", "MIDDLE_MOUSE_DOWN", "MIDDLE_MOUSE_UP",
   "RIGHT_CLICK", "RIGHT_MOUSE_DOWN", "RIGHT_MOUSE_UP", "CONTEXT_MENU"],
  [ScreenMouseEvent, "CLICK", "MOUSE_DOWN", "MOUSE_UP", "RIGHT_CLICK", "RIGHT_MOUSE_DOWN", "RIGHT_MOUSE_UP"],
  [NativeDragEvent, "NATIVE_DRAG_ENTER", "NATIVE_DRAG_OVER", "NATIVE_DRAG_DROP", "NATIVE_DRAG_EXIT",
   "NATIVE_DRAG_START", "NATIVE_DRAG_UPDATE", "NATIVE_DRAG_COMPLETE"],
  [ContextMenuEvent, "MENU_ITEM_SELECT", "MENU_SELECT"],
  [TouchEvent, "TOUCH_BEGIN", "TOUCH_END", "TOUCH_MOVE", "TOUCH_OVER", "TOUCH_OUT", "TOUCH_ROLL_OVER",
   "TOUCH_ROLL_OUT", "TOUCH_TAP", "PROXIMITY_BEGIN", "PROXIMITY_END", "PROXIMITY_MOVE", "PROXIMITY_OUT",
   "PROXIMITY_OVER", "PROXIMITY_ROLL_OUT", "PROXIMITY_ROLL_OVER"],
  [GestureEvent, "GESTURE_TWO_FINGER_TAP"],
  [PressAndTapGestureEvent, "GESTURE_PRESS_AND_TAP"],
  [TransformGestureEvent, "GESTURE_ZOOM", "GESTURE_PAN", "GESTURE_ROTATE", "GESTURE_DIRECTIONAL_TAP",
   "GESTURE_SWIPE"],
  [TouchEventIntent, "UNKNOWN", "PEN", "ERASER"],
  [GesturePhase, "BEGIN", "UPDATE", "END", "ALL"],
  [KeyboardEvent, "KEY_DOWN", "KEY_UP"],
  [FocusEvent, "FOCUS_IN", "FOCUS_OUT", "KEY_FOCUS_CHANGE", "MOUSE_FOCUS_CHANGE"],
  [TextEvent, "LINK", "TEXT_INPUT"],
  [DataEvent, "DATA", "UPLOAD_COMPLETE_DATA"],
  [IMEEvent, "IME_COMPOSITION", "IME_START_COMPOSITION"],
  [SoftKeyboardEvent, "SOFT_KEYBOARD_ACTIVATE", "SOFT_KEYBOARD_DEACTIVATE", "SOFT_KEYBOARD_ACTIVATING"],
  [SoftKeyboardTrigger, "CONTENT_TRIGGERED", "USER_TRIGGERED"],
  [ErrorEvent, "ERROR"],
  [IOErrorEvent, "IO_ERROR", "NETWORK_ERROR", "DISK_ERROR", "VERIFY_ERROR", "STANDARD_INPUT_IO_ERROR",
   "STANDARD_OUTPUT_IO_ERROR", "STANDARD_ERROR_IO_ERROR"],
  [SecurityErrorEvent, "SECURITY_ERROR"],
  [AsyncErrorEvent, "ASYNC_ERROR"],
  [SQLErrorEvent, "ERROR"],
  [UncaughtErrorEvent, "UNCAUGHT_ERROR"],
  [HTMLUncaughtScriptExceptionEvent, "UNCAUGHT_SCRIPT_EXCEPTION"],
  [ProgressEvent, "PROGRESS", "SOCKET_DATA", "STANDARD_OUTPUT_DATA", "STANDARD_ERROR_DATA",
   "STANDARD_INPUT_PROGRESS"],
  [OutputProgressEvent, "OUTPUT_PROGRESS"],
  [StatusEvent, "STATUS"],
  [NetStatusEvent, "NET_STATUS"],
  [NetDataEvent, "MEDIA_TYPE_DATA"],
  [NetMonitorEvent, "NET_STREAM_CREATE"],
  [HTTPStatusEvent, "HTTP_STATUS", "HTTP_RESPONSE_STATUS"],
  [SyncEvent, "SYNC"],
  [DatagramSocketDataEvent, "DATA"],
  [ServerSocketConnectEvent, "CONNECT"],
  [DNSResolverEvent, "LOOKUP"],
  [TimerEvent, "TIMER", "TIMER_COMPLETE"],
  [ActivityEvent, "ACTIVITY"],
  [FullScreenEvent, "FULL_SCREEN", "FULL_SCREEN_INTERACTIVE_ACCEPTED"],
  [AccelerometerEvent, "UPDATE"],
  [DeviceRotationEvent, "UPDATE"],
  [GeolocationEvent, "UPDATE"],
  [StageOrientationEvent, "ORIENTATION_CHANGING", "ORIENTATION_CHANGE"],
  [NativeWindowBoundsEvent, "MOVING", "MOVE", "RESIZING", "RESIZE"],
  [NativeWindowDisplayStateEvent, "DISPLAY_STATE_CHANGING", "DISPLAY_STATE_CHANGE"],
  [InvokeEvent, "INVOKE"],
  [BrowserInvokeEvent, "BROWSER_INVOKE"],
  [LocationChangeEvent, "LOCATION_CHANGE", "LOCATION_CHANGING"],
  [FileListEvent, "DIRECTORY_LISTING", "SELECT_MULTIPLE"],
  [StorageVolumeChangeEvent, "STORAGE_VOLUME_MOUNT", "STORAGE_VOLUME_UNMOUNT"],
  [NativeProcessExitEvent, "EXIT"],
  [RemoteNotificationEvent, "NOTIFICATION", "TOKEN"],
  [PermissionEvent, "PERMISSION_STATUS"],
  [GameInputEvent, "DEVICE_ADDED", "DEVICE_REMOVED", "DEVICE_UNUSABLE"],
  [VsyncStateChangeAvailabilityEvent, "VSYNC_STATE_CHANGE_AVAILABILITY"],
  [StageVideoEvent, "RENDER_STATE", "RENDER_STATUS_UNAVAILABLE", "RENDER_STATUS_SOFTWARE",
   "RENDER_STATUS_ACCELERATED"],
  [StageVideoAvailabilityEvent, "STAGE_VIDEO_AVAILABILITY"],
  [VideoEvent, "RENDER_STATE", "RENDER_STATUS_UNAVAILABLE", "RENDER_STATUS_SOFTWARE", "RENDER_STATUS_ACCELERATED"],
  [VideoTextureEvent, "RENDER_STATE"],
  [ThrottleEvent, "THROTTLE"],
  [ThrottleType, "THROTTLE", "PAUSE", "RESUME"],
  [AudioOutputChangeEvent, "AUDIO_OUTPUT_CHANGE"],
  [SampleDataEvent, "SAMPLE_DATA"],
  [ShaderEvent, "COMPLETE"],
  [MediaEvent, "COMPLETE", "SELECT"],
  [SQLEvent, "ANALYZE", "ATTACH", "BEGIN", "CANCEL", "COMPACT", "CLOSE", "COMMIT", "DEANALYZE", "DETACH", "OPEN",
   "REENCRYPT", "ROLLBACK", "RESULT", "RELEASE_SAVEPOINT", "ROLLBACK_TO_SAVEPOINT", "SCHEMA", "SET_SAVEPOINT"],
  [SQLUpdateEvent, "UPDATE", "INSERT", "DELETE"]
];

for each (var row:Array in table) {
  var owner:Class = row[0];
  var line:Array = [];
  for (var i:int = 1; i < row.length; i++) line.push(row[i] + "=" + owner[row[i]]);
  trace(getQualifiedClassName(owner) + ":", line.join(" "));
}

// The strings shared between classes are the same strings.
trace(SQLEvent.CANCEL === Event.CANCEL, SQLEvent.OPEN === Event.OPEN, ScreenMouseEvent.CLICK === MouseEvent.CLICK,
      SQLUpdateEvent.UPDATE === AccelerometerEvent.UPDATE, DataEvent.DATA === DatagramSocketDataEvent.DATA,
      SQLErrorEvent.ERROR === ErrorEvent.ERROR);
// The constants are read-only.
try {
  ProgressEvent["PROGRESS"] = "changed";
} catch (e:ReferenceError) {
  trace("ReferenceError", e.errorID);
}
trace(ProgressEvent.PROGRESS);
