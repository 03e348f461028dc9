// The application object hears the launch invoke (the arguments after "--"; none here), an invoke for a
// URL opened while it runs, and "exiting" when the application is told to terminate.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.InvokeEvent;

  public class launch_invoke extends MovieClip {
    public function launch_invoke() {
      var application:NativeApplication = NativeApplication.nativeApplication;
      trace("one object:", application == NativeApplication.nativeApplication);
      application.addEventListener(InvokeEvent.INVOKE, function(e:InvokeEvent):void {
        trace("invoke", e.reason, e.arguments.length, e.arguments.join(","), e.currentDirectory);
      });
      application.addEventListener("exiting", function(e:Event):void {
        trace("exiting, cancelable:", e.cancelable);
      });
      addFrameScript(0, function():void { trace("frame", currentFrame); });
    }
  }
}
