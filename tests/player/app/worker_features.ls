// Features only the main player offers: a background worker cannot make windows, menus, clipboards or
// camera interfaces, camera rolls or web views (IllegalOperationError 3731; they read unsupported, and
// the camera ones denied, there), reaches no camera, has a stage without a window (its display state
// cannot change: 3200; it keeps no orientation and lists no Stage3D) and no general clipboard, its
// application object's setters change nothing and its exit() ends the worker. The worker answers over a
// channel; the main worker waits for the answer.
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.NativeApplication;
  import lumio.display.MovieClip;
  import lumio.display.NativeMenu;
  import lumio.display.NativeWindow;
  import lumio.display.NativeWindowInitOptions;
  import lumio.media.Camera;
  import lumio.media.CameraRoll;
  import lumio.media.CameraUI;
  import lumio.media.StageWebView;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;
  import lumio.ui.ContextMenu;

  public class worker_features extends MovieClip {
    public function worker_features() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      var worker:Worker = WorkerDomain.current.createWorker(new WorkerFeatureBytes());
      var answers:MessageChannel = worker.createMessageChannel(Worker.current);
      worker.setSharedProperty("answers", answers);
      worker.start();
      for (var i:int = 0; i < 18; ++i) trace(answers.receive(true));
      // The worker's exit() ends it: its state reads "terminated" once its listeners were told.
      while (worker.state != "terminated") {}
      trace("worker", worker.state, "pending", answers.messageAvailable);
      trace("main menu:", new NativeMenu() != null, "main window:", new NativeWindow(new NativeWindowInitOptions()) != null);
      trace("main camera:", Camera.isSupported, Camera.permissionStatus, Camera.names.length);
    }

    private function runWorker():void {
      var answers:MessageChannel = Worker.current.getSharedProperty("answers");
      answers.send(attempt("worker menu", function():* { return new NativeMenu(); }));
      answers.send(attempt("worker context menu", function():* { return new ContextMenu(); }));
      answers.send(attempt("worker window", function():* { return new NativeWindow(new NativeWindowInitOptions()); }));
      answers.send(attempt("worker clipboard", function():* { return new Clipboard(); }));
      answers.send("worker general clipboard: " + Clipboard.generalClipboard);
      answers.send(attempt("worker camera ui", function():* { return new CameraUI(); }));
      answers.send("worker camera ui: " + CameraUI.isSupported + " " + CameraUI.permissionStatus);
      answers.send(attempt("worker camera roll", function():* { return new CameraRoll(); }));
      answers.send("worker camera roll: " + CameraRoll.supportsAddBitmapData + " " + CameraRoll.supportsBrowseForImage + " " +
                   CameraRoll.permissionStatus);
      answers.send("worker camera: " + Camera.isSupported + " " + Camera.permissionStatus + " " + Camera.names.length + " " +
                   Camera.getCamera());
      answers.send(attempt("worker web view", function():* { return new StageWebView(); }));
      answers.send("worker web view: " + StageWebView.isSupported);
      // A worker's stage has no window: its display state cannot change, and it has no full-screen size.
      answers.send(attempt("worker display state", function():* { stage.displayState = "normal"; }));
      answers.send("worker full-screen size: " + stage.fullScreenWidth + "x" + stage.fullScreenHeight + " " + stage.displayState);
      stage.setOrientation("rotatedLeft");
      stage.autoOrients = true;
      answers.send("worker orientation: " + stage.orientation + " " + stage.deviceOrientation + " " + stage.autoOrients + " " +
                   stage.supportedOrientations);
      answers.send("worker stage3Ds: " + stage.stage3Ds.length + " " + (stage.stage3Ds == stage.stage3Ds));
      answers.send("worker stageVideos: " + stage.stageVideos.length + " " + (stage.stageVideos == stage.stageVideos));
      var application:NativeApplication = NativeApplication.nativeApplication;
      application.systemIdleMode = "keepAwake";
      application.idleThreshold = 1;
      answers.send("worker application: " + application.systemIdleMode + " " + application.idleThreshold);
      // The worker ends at once: its script unwinds with error 1513, caught here so that it is not
      // reported, and nothing after the call is sent.
      try {
        application.exit();
        answers.send("after exit");
      } catch (error:Error) {
      }
    }

    private static function attempt(what:String, action:Function):String {
      try {
        return what + " " + action();
      } catch (error:Error) {
        return what + " " + error.errorID + " " + error.message;
      }
      return null;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class WorkerFeatureBytes extends ByteArray {}
}
