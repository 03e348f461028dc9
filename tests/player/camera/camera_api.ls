// Cameras of the default device profile (a back and a front camera): their names, the default camera
// and cameras by index text, a Camera made with new, the settings a camera keeps and their clamps, and
// the copies, which need a frame (no Video shows this camera, so none was captured) and their arguments.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.PermissionEvent;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.media.CameraPosition;
  import lumio.utils.ByteArray;

  public class camera_api extends MovieClip {
    public function camera_api() {
      trace("names:", Camera.names.length, Camera.names.join("|"));
      trace("supported:", Camera.isSupported, Camera.permissionStatus);
      trace("positions:", CameraPosition.FRONT, CameraPosition.BACK, CameraPosition.UNKNOWN);

      var camera:Camera = Camera.getCamera();
      trace("default:", camera.name, camera.index, camera.position, camera.muted);
      // Each call makes a new Camera, over the same camera instance.
      trace("again:", Camera.getCamera() == camera, Camera.getCamera().index);
      var front:Camera = Camera.getCamera("1");
      trace("by index:", front.name, front.index, front.position);
      trace("missing:", Camera.getCamera("5"), Camera.getCamera("front"));

      trace("defaults:", camera.width, camera.height, camera.fps, camera.bandwidth, camera.quality,
            camera.motionLevel, camera.motionTimeout, camera.keyFrameInterval, camera.loopback,
            camera.activityLevel, camera.currentFPS);
      camera.setMode(320, 240, 90);
      trace("320x240 at 90:", camera.width, camera.height, camera.fps);
      camera.setMode(2000, 1000, 15, true);
      trace("2000x1000:", camera.width, camera.height, camera.fps);
      camera.setQuality(-1, 50);
      camera.setMotionLevel(150);
      camera.setKeyFrameInterval(500);
      camera.setLoopback(true);
      trace("clamped:", camera.bandwidth, camera.quality, camera.motionLevel, camera.motionTimeout,
            camera.keyFrameInterval, camera.loopback);
      camera.setMotionLevel(10, -7);
      trace("timeout:", camera.motionTimeout);
      // Settings belong to the camera: another Camera of it reads them.
      trace("shared:", Camera.getCamera("0").width, Camera.getCamera("0").motionLevel);

      var blank:Camera = new Camera();
      trace("new Camera:", blank.width, blank.name, blank.position, blank.loopback, blank.index);
      blank.setMode(640, 480, 30);
      trace("new Camera after setMode:", blank.width);

      var bytes:ByteArray = new ByteArray();
      camera.copyToByteArray(new Rectangle(0, 0, 4, 2), bytes);
      trace("no frame yet:", bytes.length, bytes.position);
      var vector:Vector.<uint> = new Vector.<uint>(3);
      camera.copyToVector(new Rectangle(0, 0, 4, 4), vector);
      trace("vector kept:", vector.length);
      camera.drawToBitmapData(new BitmapData(4, 4));
      tryCall("rect", function():void { camera.copyToByteArray(null, bytes); });
      tryCall("destination", function():void { camera.copyToByteArray(new Rectangle(), null); });
      tryCall("vector", function():void { camera.copyToVector(new Rectangle(), null); });
      tryCall("bitmap", function():void { camera.drawToBitmapData(null); });

      camera.addEventListener(PermissionEvent.PERMISSION_STATUS, function(e:PermissionEvent):void {
        trace("permission:", e.type, e.status);
      });
      camera.requestPermission();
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
