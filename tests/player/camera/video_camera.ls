// A Video showing the default camera at 194 x 144: its frame size before and after frames arrive, the
// pixels of the Video drawn into a bitmap and of the camera's copies (byte array, vector and bitmap,
// each clipped to the picture) equal to a frame of the test pattern Pillow drew, activity at motion
// levels 100 and 50, a second Video at half the size, and detaching (attachCamera(null), clear)
// ending the capture and its activity.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.ActivityEvent;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.media.Camera;
  import lumio.media.StageVideo;
  import lumio.media.Video;
  import lumio.net.URLLoader;
  import lumio.net.URLLoaderDataFormat;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  public class video_camera extends MovieClip {
    private static const W:int = 194;
    private static const H:int = 144;
    private var camera:Camera;
    private var video:Video;
    private var half:Video;
    private var pattern:ByteArray;
    private static const LAST_FRAME:int = 40;
    private var frame:int = 0;
    private var checkedAt:int = -1;
    private var active:Boolean = false;

    public function video_camera() {
      camera = Camera.getCamera();
      camera.setMode(W, H, 30);
      camera.setMotionLevel(100);
      video = new Video(W, H);
      trace("before:", video.videoWidth, video.videoHeight);
      video.attachCamera(camera);
      video.attachCamera(camera);
      addChild(video);
      // A plane takes the camera too; without video planes it has no picture size.
      var plane:StageVideo = new StageVideo();
      plane.attachCamera(camera);
      trace("stage video:", plane.videoWidth, plane.videoHeight);
      camera.addEventListener(ActivityEvent.ACTIVITY, function(e:ActivityEvent):void {
        active = e.activating;
        trace("activity:", e.activating, "level at least 50:", camera.activityLevel >= 50);
      });
      var loader:URLLoader = new URLLoader();
      loader.dataFormat = URLLoaderDataFormat.BINARY;
      loader.addEventListener(Event.COMPLETE, function(e:Event):void { pattern = loader.data; });
      loader.load(new URLRequest("camera_pattern.rgb"));
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // Frames arrive on the camera's own clock: the checks wait for the first one shown, then for
    // motion to be seen at level 50.
    private function onFrame(e:Event):void {
      ++frame;
      if (checkedAt < 0 && video.videoWidth > 0) {
        checkedAt = frame;
        trace("shown:", video.videoWidth, video.videoHeight, "motion 100 level", camera.activityLevel);
        checkPixels();
        camera.setMotionLevel(50, 2000);
      } else if (checkedAt >= 0 && (active || frame == LAST_FRAME)) {
        // A second Video of the camera, at half the size, shows the picture scaled down.
        var scaled:BitmapData = new BitmapData(W / 2, H / 2, false, 0);
        scaled.draw(half);
        trace("half size:", half.videoWidth, half.videoHeight, hex(scaled.getPixel32(20, 15)), hex(scaled.getPixel32(77, 15)),
              hex(scaled.getPixel32(20, 57)), hex(scaled.getPixel32(77, 57)));
        half.attachCamera(null);
        video.attachCamera(null);
        trace("detached:", video.videoWidth, video.videoHeight, camera.activityLevel);
        video.clear();
        var after:BitmapData = new BitmapData(W, H, false, 0x123456);
        after.draw(video);
        trace("cleared draws nothing:", hex(after.getPixel32(5, 5)));
        removeEventListener(Event.ENTER_FRAME, onFrame);
      } else if (frame == LAST_FRAME) {
        trace("no frame shown");
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }

    // The Pillow frame whose pixels are the Video's, or -1.
    private function patternFrame(pixels:ByteArray):int {
      var count:int = pattern.length / (W * H * 3);
      for (var f:int = 0; f < count; ++f) {
        if (differing(pixels, new Rectangle(0, 0, W, H), f, new Rectangle(0, 0, W, H)) == 0) return f;
      }
      return -1;
    }

    // How many pixels of argb (the pixels of rect, row after row, 4 bytes each) differ from Pillow's
    // frame f there.
    private function differing(argb:ByteArray, rect:Rectangle, f:int, whole:Rectangle):int {
      var count:int = 0;
      argb.position = 0;
      for (var y:int = rect.y; y < rect.bottom; ++y) {
        for (var x:int = rect.x; x < rect.right; ++x) {
          var colour:uint = argb.readUnsignedInt();
          var at:int = f * W * H * 3 + (y * W + x) * 3;
          var want:uint = 0xFF000000 | pattern[at] << 16 | pattern[at + 1] << 8 | pattern[at + 2];
          if (colour != want) ++count;
        }
      }
      return count;
    }

    private function checkPixels():void {
      var drawn:BitmapData = new BitmapData(W, H, false, 0);
      drawn.draw(video);
      var f:int = patternFrame(drawn.getPixels(drawn.rect));
      trace("video equals a Pillow frame:", f >= 0);
      if (f < 0) return;

      // Each copy is clipped to the picture.
      var bytes:ByteArray = new ByteArray();
      camera.copyToByteArray(new Rectangle(184, 134, 20, 20), bytes);
      trace("byte array:", bytes.length, differing(bytes, new Rectangle(184, 134, 10, 10), f, null));
      var vector:Vector.<uint> = new Vector.<uint>();
      camera.copyToVector(new Rectangle(-5, 50, 40, 30), vector);
      var fromVector:ByteArray = new ByteArray();
      for each (var word:uint in vector) fromVector.writeUnsignedInt(word);
      trace("vector:", vector.length, differing(fromVector, new Rectangle(0, 50, 35, 30), f, null));
      var small:BitmapData = new BitmapData(W + 40, 50, false, 0x123456);
      camera.drawToBitmapData(small);
      trace("bitmap:", differing(small.getPixels(new Rectangle(0, 0, W, 50)), new Rectangle(0, 0, W, 50), f, null),
            "beyond the picture", hex(small.getPixel32(W + 10, 10)));
      half = new Video(W / 2, H / 2);
      half.attachCamera(camera);
      addChild(half);
    }

    private function hex(value:uint):String { return value.toString(16); }
  }
}
