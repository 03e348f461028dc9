// The application object: who the application is, the system idle mode with its errors, the idle
// threshold's range, the inert desktop services, key events visiting the application first and last,
// the launch invoke heard at once and replayed to a listener added later, and "deactivate",
// "suspend", "activate" (with its plain invoke) and "exiting" from the input script's application
// lines.
package {
  import lumio.desktop.NativeApplication;
  import lumio.desktop.SystemIdleMode;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.InvokeEvent;
  import lumio.events.KeyboardEvent;

  public class native_application extends MovieClip {
    private var application:NativeApplication;

    public function native_application() {
      application = NativeApplication.nativeApplication;
      trace("one object:", application == NativeApplication.nativeApplication);
      trace("ids:", application.applicationID, "[" + application.publisherID + "]");
      trace("runtime:", application.runtimeVersion, application.runtimePatchLevel, application.isCompiledAOT);
      var descriptor:XML = application.applicationDescriptor;
      var ns:Namespace = descriptor.namespace();
      trace("descriptor:", descriptor.ns::id, descriptor.ns::versionNumber, descriptor == application.applicationDescriptor);
      attempt("construct", function():* { return new NativeApplication(); });

      trace("idle mode:", application.systemIdleMode);
      application.systemIdleMode = SystemIdleMode.KEEP_AWAKE;
      trace("idle mode:", application.systemIdleMode);
      attempt("idle mode KeepAwake", function():* { application.systemIdleMode = "KeepAwake"; });
      attempt("idle mode null", function():* { application.systemIdleMode = null; });
      trace("idle mode kept:", application.systemIdleMode);
      application.systemIdleMode = SystemIdleMode.NORMAL;
      trace("idle mode:", application.systemIdleMode);

      for each (var threshold:int in [4, 5, 86400, 86401]) {
        attempt("idleThreshold " + threshold, function():* {
          application.idleThreshold = threshold;
          return application.idleThreshold;
        });
      }
      trace("inert:", application.timeSinceLastUserInput, application.openedWindows.length, application.activeWindow,
            application.menu, application.icon, application.autoExit, application.startAtLogin,
            NativeApplication.supportsMenu, NativeApplication.supportsDefaultApplication);

      application.addEventListener(InvokeEvent.INVOKE, function(e:InvokeEvent):void {
        trace("invoke", e.reason, e.arguments.length, e.arguments.join(","));
      });
      application.addEventListener(Event.ACTIVATE, function(e:Event):void { trace("activate"); });
      application.addEventListener(Event.DEACTIVATE, function(e:Event):void { trace("deactivate"); });
      application.addEventListener(Event.SUSPEND, function(e:Event):void { trace("suspend"); });
      // Keys reach the application first, in the capture phase, and last, bubbling.
      application.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("application keyDown", e.keyCode, e.eventPhase);
      }, true);
      application.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("application keyDown", e.keyCode, e.eventPhase);
      });
      stage.addEventListener(KeyboardEvent.KEY_DOWN, function(e:KeyboardEvent):void {
        trace("stage keyDown", e.keyCode, e.eventPhase);
      });
      application.addEventListener(Event.EXITING, function(e:Event):void { trace("exiting", e.cancelable); });
      addFrameScript(0, function():void { trace("frame", currentFrame); });
      addFrameScript(2, function():void {
        trace("frame", currentFrame, "late listener");
        application.addEventListener(InvokeEvent.INVOKE, function(e:InvokeEvent):void {
          trace("late invoke", e.reason, e.arguments.length);
        });
      });
    }

    private static function attempt(what:String, action:Function):void {
      try {
        trace(what, action());
      } catch (error:Error) {
        trace(what, error.errorID, error.message);
      }
    }
  }
}
