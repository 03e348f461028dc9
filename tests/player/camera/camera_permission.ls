// A profile that denies the camera: the settings and copies throw PermissionError 3800, while muted,
// index and requestPermission answer; a Video or StageVideo attaches no camera, not even none; the
// camera interface's launch throws 3800 naming CameraUI. A profile that denies the photo library: the
// camera roll's save and browse throw 3800 naming CameraRoll, its permission request answers "denied".
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.PermissionEvent;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.media.CameraRoll;
  import lumio.media.CameraUI;
  import lumio.media.StageVideo;
  import lumio.media.Video;
  import lumio.utils.ByteArray;

  public class camera_permission extends MovieClip {
    public function camera_permission() {
      trace("status:", Camera.permissionStatus);
      var camera:Camera = Camera.getCamera();
      trace("answers:", camera.muted, camera.index);
      tryCall("width", function():void { trace(camera.width); });
      tryCall("name", function():void { trace(camera.name); });
      tryCall("setMode", function():void { camera.setMode(640, 480, 15); });
      tryCall("setCursor", function():void { camera.setCursor(true); });
      tryCall("copyToByteArray", function():void { camera.copyToByteArray(new Rectangle(0, 0, 1, 1), new ByteArray()); });
      tryCall("new Camera", function():void { trace(new Camera().width); });
      var video:Video = new Video();
      tryCall("attachCamera", function():void { video.attachCamera(camera); });
      tryCall("attachCamera(null)", function():void { video.attachCamera(null); });
      var plane:StageVideo = new StageVideo();
      tryCall("StageVideo attachCamera", function():void { plane.attachCamera(camera); });
      camera.addEventListener(PermissionEvent.PERMISSION_STATUS, function(e:PermissionEvent):void {
        trace("permission:", e.status);
      });
      camera.requestPermission();
      trace("camera ui:", CameraUI.permissionStatus);
      tryCall("CameraUI launch", function():void { new CameraUI().launch("image"); });
      var roll:CameraRoll = new CameraRoll();
      trace("camera roll:", CameraRoll.permissionStatus);
      tryCall("CameraRoll save", function():void { roll.addBitmapData(new BitmapData(1, 1)); });
      tryCall("CameraRoll browse", function():void { roll.browseForImage(); });
      roll.addEventListener(PermissionEvent.PERMISSION_STATUS, function(e:PermissionEvent):void { trace("roll permission:", e.status); });
      roll.requestPermission();
    }

    private function tryCall(what:String, call:Function):void {
      try {
        call();
        trace(what, "no error");
      } catch (e:Error) {
        trace(what, e.name, e.errorID, e.message);
      }
    }
  }
}
