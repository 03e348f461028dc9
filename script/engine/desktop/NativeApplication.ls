// The application as scripts see it: who it is (ids, descriptor, runtime version), the target of the
// application-level events the shell drives ("invoke", "activate", "deactivate", "suspend", "exiting"),
// the system idle mode, its one window, and the desktop services of the API, which are inert on this
// platform. The natives read what the platform told the player at start-up; the invoke queue,
// user-idle polling, network-change coalescing and key equivalents are written here.
package lumio.desktop {
  import lumio.display.NativeMenu;
  import lumio.display.NativeWindow;
  import lumio.events.BrowserInvokeEvent;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.InvokeEvent;
  import lumio.events.KeyboardEvent;
  import lumio.events.TimerEvent;
  import lumio.system.Worker;
  import lumio.utils.Timer;

  [native(cls="NativeApplicationClass", instance="NativeApplicationObject", methods="auto", construct="none")]
  public final class NativeApplication extends EventDispatcher {
    private static const kInvalidParamError:uint = 2004;
    // The runtime's own package extension, which no application may claim.
    private static const kRuntimePackageExtension:String = "nimbra";
    private static var _instance:NativeApplication;

    // Every invoke event ever dispatched, replayed to each listener added later.
    private var queuedEvents:Array = [];
    // Keeps the one-shot replay timers alive, keyed by the timer itself.
    private var timers:Object = {};
    private var networkChangeTimer:Timer;
    private var presenceChangeTimer:Timer;
    private var nPresenceListeners:int = 0;
    private var nPresenceIdleThreshold:int = 300;
    private var bPresenceUserIsIdle:Boolean = false;
    // True while a queued invoke event is being replayed.
    private var inDispatchInvokeEvent:Boolean = false;
    private var descriptor:XML;

    // Made once, by the getter; scripts cannot construct the class.
    public function NativeApplication() {
      super();
      registerClosures(onNetworkChange);
      addEventListener(KeyboardEvent.KEY_DOWN, _onKeyDownCapture, true, int.MIN_VALUE);
      addEventListener(KeyboardEvent.KEY_DOWN, _onKeyDownBubble, false, int.MIN_VALUE);
    }

    // Only application and runtime content reaches the object.
    public static function get nativeApplication():NativeApplication {
      if (!isApplicationContent()) {
        throw new Error("Only Application content can access the NativeApplication object.", 0);
      }
      if (_instance == null) _instance = _createSingleton();
      return _instance;
    }

    private static native function isApplicationContent():Boolean;
    private static native function _createSingleton():NativeApplication;

    public static function get supportsMenu():Boolean { return false; }
    public static function get supportsDockIcon():Boolean { return false; }
    public static function get supportsSystemTrayIcon():Boolean { return false; }
    public static function get supportsDefaultApplication():Boolean { return false; }
    public static function get supportsStartAtLogin():Boolean { return false; }

    public function get runtimeVersion():String { return "33.1.1.86"; }
    public function get runtimePatchLevel():uint { return 86; }
    public native function get applicationID():String;
    public native function get publisherID():String;
    private native function get descriptorText():String;
    public native function get _isRootPlayer():Boolean;

    // The descriptor the platform installed, parsed once; null without one.
    public function get applicationDescriptor():XML {
      if (descriptor == null) {
        var text:String = descriptorText;
        if (text != null) descriptor = new XML(text);
      }
      return descriptor;
    }

    // Outside the main player the calling worker ends; the main player cannot end itself here.
    public function exit(errorCode:int = 0):void {
      if (!_isRootPlayer) Worker.current.terminate();
    }

    // The platform has no application menu, icon, windows or start at login.
    public function get menu():NativeMenu { return null; }
    public function set menu(value:NativeMenu):void {}
    public function get icon():InteractiveIcon { return null; }
    public function get autoExit():Boolean { return true; }
    public function set autoExit(value:Boolean):void {}
    public function get startAtLogin():Boolean { return false; }
    public function set startAtLogin(value:Boolean):void {}
    // The application's one window, once the platform bound it to the main stage, while it is open.
    public function get activeWindow():NativeWindow {
      var window:NativeWindow = boundWindow;
      return window != null && window.active ? window : null;
    }
    public function get openedWindows():Array {
      var window:NativeWindow = boundWindow;
      return window != null ? [window] : [];
    }
    private function get boundWindow():NativeWindow {
      if (!_isRootPlayer) return null;
      var window:NativeWindow = _primordialWindow;
      return window != null && window.stage != null && !window.closed ? window : null;
    }
    private native function get _primordialWindow():NativeWindow;
    public function get timeSinceLastUserInput():int { return -1; }
    public function get isCompiledAOT():Boolean { return true; }

    public native function get systemIdleMode():String;
    public native function set systemIdleMode(value:String):void;
    public native function get executeInBackground():Boolean;
    public native function set executeInBackground(value:Boolean):void;

    // The visible window to activate: the last opened one when none is given.
    public function activate(window:NativeWindow = null):void {
      if (!_isRootPlayer) return;
      var visible:Array = openedWindows.filter(function(w:NativeWindow, i:int, a:Array):Boolean { return w.visible; });
      if (window == null && visible.length > 0) window = visible[visible.length - 1];
      _activate(window);
    }

    private function _activate(window:NativeWindow):void {}

    public function get idleThreshold():int { return nPresenceIdleThreshold; }

    public function set idleThreshold(value:int):void {
      if (!_isRootPlayer) return;
      if (value < 5 || value > 86400) Error.throwError(ArgumentError, kInvalidParamError);
      nPresenceIdleThreshold = value;
    }

    // Without menus no key equivalent is performed.
    public function performKeyEquivalent(event:KeyboardEvent):Boolean { return false; }

    // The edit commands go to the stage's focused text field as their keys would (copy 10, cut 9,
    // paste 11, forward delete 6, select all 12); false without one or when the command did nothing.
    public function copy():Boolean { return _isRootPlayer && sendEditKey(10); }
    public function cut():Boolean { return _isRootPlayer && sendEditKey(9); }
    public function paste():Boolean { return _isRootPlayer && sendEditKey(11); }
    public function clear():Boolean { return _isRootPlayer && sendEditKey(6); }
    public function selectAll():Boolean { return _isRootPlayer && sendEditKey(12); }
    private native function sendEditKey(keyId:int):Boolean;

    // The file-type queries read the descriptor's fileTypes.
    private function verifyKnownExtension(extension:String):void {
      var xml:XML = applicationDescriptor;
      if (extension.toLowerCase() == kRuntimePackageExtension) Error.throwError(ArgumentError, kInvalidParamError);
      if (fileTypeOf(xml, extension) == null) Error.throwError(ArgumentError, kInvalidParamError);
    }

    private static function fileTypeOf(xml:XML, extension:String):XML {
      if (xml == null) return null;
      var ns:Namespace = xml.namespace();
      for each (var type:XML in xml.ns::fileTypes.ns::fileType) {
        if (String(type.ns::extension).toLowerCase() == extension) return type;
      }
      return null;
    }

    private function knownFileType(extension:String):XML {
      var type:XML = fileTypeOf(applicationDescriptor, extension);
      if (type == null) Error.throwError(ArgumentError, kInvalidParamError);
      return type;
    }

    public function getKnownExtensionName(extension:String):String {
      var type:XML = knownFileType(extension);
      return String(type.child(new QName(type.namespace(), "name")));
    }

    public function getKnownExtensionContentType(extension:String):String {
      var type:XML = knownFileType(extension);
      return String(type.child(new QName(type.namespace(), "contentType")));
    }

    public function getKnownExtensionIcons(extension:String):Array {
      var type:XML = knownFileType(extension);
      var icons:Array = [];
      for each (var icon:XML in type.child(new QName(type.namespace(), "icon")).children()) icons.push(String(icon));
      return icons;
    }

    // No default applications on this platform.
    public function getDefaultApplication(extension:String):String { return null; }
    public function isSetAsDefaultApplication(extension:String):Boolean { return false; }
    public function setAsDefaultApplication(extension:String):void {}
    public function removeAsDefaultApplication(extension:String):void {}

    // Every invoke event is queued for the listeners added later.
    override public function dispatchEvent(event:Event):Boolean {
      if (!inDispatchInvokeEvent && isInvokeType(event.type)) queuedEvents.push(event);
      return Boolean(super.dispatchEvent(event));
    }

    // An invoke listener hears, on the next timer tick and alone, every invoke dispatched so far; a
    // "userIdle" listener starts the idle polling.
    override public function addEventListener(type:String, listener:Function, useCapture:Boolean = false,
                                              priority:int = 0, useWeakReference:Boolean = false):void {
      if (isInvokeType(type)) replayQueuedEvents(type, listener, useCapture, priority, useWeakReference);
      if (type == Event.USER_IDLE) {
        if (nPresenceListeners == 0) {
          presenceChangeTimer = new Timer(idleThreshold * 1000);
          presenceChangeTimer.addEventListener(TimerEvent.TIMER, onCheckForPresenceChange);
          presenceChangeTimer.start();
        }
        ++nPresenceListeners;
      }
      super.addEventListener(type, listener, useCapture, priority, useWeakReference);
    }

    override public function removeEventListener(type:String, listener:Function, useCapture:Boolean = false):void {
      if (type == Event.USER_IDLE) {
        if (nPresenceListeners == 1) {
          presenceChangeTimer.stop();
          presenceChangeTimer = null;
        }
        if (--nPresenceListeners < 0) nPresenceListeners = 0;
      }
      super.removeEventListener(type, listener, useCapture);
    }

    private static function isInvokeType(type:String):Boolean {
      return type == InvokeEvent.INVOKE || type == BrowserInvokeEvent.BROWSER_INVOKE;
    }

    private function replayQueuedEvents(type:String, listener:Function, useCapture:Boolean, priority:int,
                                        useWeakReference:Boolean):void {
      var events:Array = queuedEvents.concat();
      var timer:Timer = new Timer(0, 1);
      timers[timer] = timer;
      var application:NativeApplication = this;
      timer.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        var replay:EventDispatcher = new EventDispatcher(application);
        replay.addEventListener(type, listener, useCapture, priority, useWeakReference);
        for each (var event:Event in events) {
          inDispatchInvokeEvent = true;
          try {
            replay.dispatchEvent(event);
          } finally {
            inDispatchInvokeEvent = false;
          }
        }
        replay.removeEventListener(type, listener, useCapture);
        timers[timer] = null;
      });
      timer.start();
    }

    // The user is never idle here: the time since the last input is unknown (-1).
    private function onCheckForPresenceChange(e:TimerEvent):void {
      var threshold:int = idleThreshold;
      var sinceInput:int = timeSinceLastUserInput;
      var next:int = int((threshold - sinceInput) * 1000);
      if (bPresenceUserIsIdle) {
        if (sinceInput < threshold) {
          bPresenceUserIsIdle = false;
          dispatchEvent(new Event(Event.USER_PRESENT));
        } else {
          next = 500;
        }
      } else if (sinceInput >= threshold) {
        bPresenceUserIsIdle = true;
        dispatchEvent(new Event(Event.USER_IDLE));
        next = 500;
      }
      if (presenceChangeTimer != null) {
        if (next < 0) next = threshold * 1000;
        presenceChangeTimer.delay = next;
      }
    }

    // A burst of network notices gives one "networkChange", 2 s after the last.
    private function onNetworkChange():void {
      if (networkChangeTimer != null) {
        networkChangeTimer.delay = 2000;
        return;
      }
      networkChangeTimer = new Timer(2000, 1);
      networkChangeTimer.addEventListener(TimerEvent.TIMER, function(e:TimerEvent):void {
        networkChangeTimer = null;
        dispatchEvent(new Event(Event.NETWORK_CHANGE));
      });
      networkChangeTimer.start();
    }

    private native function registerClosures(networkChange:Function):void;

    // Key equivalents reach the menus first in capture and last in bubble; no menu takes one here.
    private function _onKeyDownCapture(event:KeyboardEvent):void {
      if (event.isDefaultPrevented()) return;
      var found:NativeMenu = supportsMenu ? menu : null;
      if (found != null && _menuPerformKeyEquivalent(found, event)) {
        event.preventDefault();
        event.stopPropagation();
      }
    }

    private function _onKeyDownBubble(event:KeyboardEvent):void {
      if (!event.isDefaultPrevented()) performKeyEquivalent(event);
    }

    private function _menuPerformKeyEquivalent(menu:NativeMenu, event:KeyboardEvent):Boolean {
      try {
        return menu.performKeyEquivalent(event, -1);
      } catch (e:Error) {
      }
      return false;
    }
  }

  public final class SystemIdleMode {
    public static const NORMAL:String = "normal";
    public static const KEEP_AWAKE:String = "keepAwake";
  }

  public final class InvokeEventReason {
    public static const LOGIN:String = "login";
    public static const NOTIFICATION:String = "notification";
    public static const OPEN_URL:String = "openUrl";
    public static const STANDARD:String = "standard";
  }

  public final class NotificationType {
    public static const INFORMATIONAL:String = "informational";
    public static const CRITICAL:String = "critical";
  }
}
