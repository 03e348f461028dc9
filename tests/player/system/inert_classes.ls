// The classes that answer as the device does without acting: XML signature validation, the product
// manager's name checks and download paths, printing, automation and stage capture, and the remote
// notification options.
package {
  import lumio.automation.ActionGenerator;
  import lumio.automation.Configuration;
  import lumio.automation.KeyboardAutomationAction;
  import lumio.automation.MouseAutomationAction;
  import lumio.automation.StageCapture;
  import lumio.automation.StageCaptureEvent;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.net.LocalConnection;
  import lumio.notifications.NotificationStyle;
  import lumio.notifications.RemoteNotifierSubscribeOptions;
  import lumio.printing.PrintJob;
  import lumio.printing.PrintJobOptions;
  import lumio.printing.PrintMethod;
  import lumio.security.XMLSignatureValidator;
  import qorvane.utils.ProductManager;

  public class inert_classes extends MovieClip {
    public function inert_classes() {
      var validator:XMLSignatureValidator = new XMLSignatureValidator();
      trace("validator:", XMLSignatureValidator.isSupported, validator.uriDereferencer, validator.useSystemTrustStore,
            validator.revocationCheckSetting, validator.referencesValidationSetting, validator.signerCN,
            validator.signerDN, validator.signerExtendedKeyUsages, validator.signerTrustSettings);
      validator.revocationCheckSetting = "sometimes";
      validator.useSystemTrustStore = true;
      var events:int = 0;
      validator.addEventListener(Event.COMPLETE, function(e:Event):void { ++events; });
      validator.verify(<Signature/>);
      trace("after verify:", validator.revocationCheckSetting, validator.useSystemTrustStore, validator.validityStatus,
            validator.identityStatus, validator.digestStatus, validator.referencesStatus, events,
            validator.getStubProperty("revocationCheckSetting"));

      var product:ProductManager = new ProductManager("game-addon", true);
      trace("product:", ProductManager.isAllowed, product.running, product.installed, product.installedVersion,
            product.launch("x"), product.doSelfUpgrade("ios"), product.download());
      // File name, folders and label: the names are checked (an undefined folder like a null one), the
      // label never, and the folders only when there is a file name.
      var downloads:Array = [["level", ["maps", "set_2"]], ["level", []], ["", ["maps"]], ["level0", [7]],
                             ["level", [null]], ["level", ["maps", undefined]], ["lev el", null],
                             ["level.bin", null], ["level", ["a/b"]], ["l\u00E9vel", null], [null, ["maps"]],
                             [null, ["a b"]], ["level", null, "a label/with.marks"]];
      for each (var download:Array in downloads) {
        var label:String = download.length > 2 ? download[2] : "label";
        attempt("download " + download[0] + " in " + download[1] + " as " + label, function():* {
          return product.download(label, download[0], download[1]);
        });
      }

      trace("print job:", PrintJob.isSupported, PrintJob.printers, PrintJob.active, PrintJob.supportsPageSetupDialog);
      var job:PrintJob = new PrintJob();
      trace("job:", job.jobName, job.printer, job.orientation, job.copies, job.pageWidth, job.isColor, job.paperArea,
            job.maxPixelsPerInch);
      job.jobName = "scores";
      job.copies = 3;
      trace("job set:", job.jobName, job.copies);
      attempt("start", function():* { return job.start(); });
      attempt("start2", function():* { return job.start2(); });
      attempt("send", function():* { job.send(); });
      attempt("addPage", function():* { job.addPage(new Sprite()); });
      attempt("showPageSetupDialog", function():* { return job.showPageSetupDialog(); });
      job.terminate();
      var options:PrintJobOptions = new PrintJobOptions(true);
      trace("options:", options.printAsBitmap, options.pixelsPerInch, options.printMethod);
      options.printMethod = PrintMethod.VECTOR;
      attempt("printMethod raster", function():* { options.printMethod = "raster"; });
      trace("printMethod after:", options.printMethod);

      var press:MouseAutomationAction = new MouseAutomationAction(MouseAutomationAction.MOUSE_DOWN, 10, 20);
      var key:KeyboardAutomationAction = new KeyboardAutomationAction(KeyboardAutomationAction.KEY_UP, 65);
      trace("actions:", press.type, press.stageX, press.stageY, press.delta, key.type, key.keyCode);
      var pressed:int = 0;
      stage.addEventListener(MouseEvent.MOUSE_DOWN, function(e:Event):void { ++pressed; });
      new ActionGenerator().generateAction(press);
      new ActionGenerator().generateActions([press, key]);
      trace("generated:", pressed, "[" + Configuration.testAutomationConfiguration + "]", Configuration.deviceConfiguration);
      var capture:StageCapture = new StageCapture();
      capture.capturePTS = 5;
      capture.fileNameBase = "shot";
      capture.capture(StageCapture.CURRENT);
      trace("capture:", capture.captureBitmapData(), capture.capturePTS, capture.fileNameBase, capture.clipRect);
      var captured:StageCaptureEvent = new StageCaptureEvent(StageCaptureEvent.CAPTURE, true, false, "file.png", 42, 3.5);
      var copy:StageCaptureEvent = StageCaptureEvent(captured.clone());
      trace("capture event:", captured.pts, copy.pts, copy.url, copy.checksum, copy.bubbles);
      trace(copy);
      var heard:String = null;
      capture.addEventListener(StageCaptureEvent.CAPTURE, function(e:StageCaptureEvent):void { heard = e.url; });
      capture.dispatchEvent(captured);
      trace("dispatched:", heard);

      var connection:LocalConnection = new LocalConnection();
      var calls:int = 0;
      connection.addEventListener("status", function(e:Event):void { ++calls; });
      trace("local connection:", LocalConnection.isSupported, connection.client, connection.client === connection,
            connection.domain, connection.isPerUser, connection.getStubProperty("client"));
      var client:Object = {onMessage: function():void { ++calls; }};
      connection.client = client;
      connection.isPerUser = true;
      connection.connect("_chat");
      connection.send("_chat", "onMessage", 1, 2);
      connection.allowDomain("*", "site.lan");
      connection.allowInsecureDomain();
      connection.close();
      trace("local connection used:", connection.client === client, connection.isPerUser, calls);

      var subscribe:RemoteNotifierSubscribeOptions = new RemoteNotifierSubscribeOptions();
      trace("styles:", subscribe.notificationStyles.length);
      subscribe.notificationStyles = Vector.<String>([NotificationStyle.SOUND, "vibrate", "alert"]);
      trace("styles:", subscribe.notificationStyles.join());
      subscribe.notificationStyles.push(NotificationStyle.BADGE);
      trace("styles:", subscribe.notificationStyles.join());
      subscribe.notificationStyles = null;
      trace("styles:", subscribe.notificationStyles.length);
    }

    private static function attempt(what:String, body:Function):void {
      try {
        trace(what, "answers", body());
      } catch (e:Error) {
        trace(what, Object(e).constructor, e.errorID, e.message);
      }
    }
  }
}
