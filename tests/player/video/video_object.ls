// Video objects made by script: their sizes (defaults, a zero side, sizes the player refuses), the
// deblocking level kept in 0 to 7, smoothing set and cleared, and no decoded size before a source.
package {
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.media.Video;

  public class video_object extends MovieClip {
    public function video_object() {
      sizes();
      drawingFlags();
    }

    private static function attempt(name:String, action:Function):void {
      try {
        action();
      } catch (e:Error) {
        trace(name, "throws", e.name, e.errorID);
      }
    }

    private function sizes():void {
      var cases:Array = [[], [0, 100], [64, 0], [1, 1], [-1, 5], [30000, 30000]];
      for each (var size:Array in cases) {
        attempt("new Video(" + size + ")", function():void {
          var video:Video = size.length == 0 ? new Video() : new Video(size[0], size[1]);
          trace("new Video(" + size + "):", video.width, video.height, video.videoWidth, video.videoHeight,
                video is DisplayObject);
        });
      }
      var shown:Video = new Video(40, 30);
      addChild(shown);
      shown.clear();
      trace("child:", numChildren, getChildAt(0) == shown, shown.getBounds(this));
    }

    private function drawingFlags():void {
      var video:Video = new Video();
      trace("start:", video.deblocking, video.smoothing);
      for each (var level:int in [9, -3, 4, 7, 0]) {
        video.deblocking = level;
        trace("deblocking", level, "->", video.deblocking);
      }
      video.smoothing = true;
      video.deblocking = 5;
      trace("smoothing set:", video.smoothing, video.deblocking);
      video.smoothing = false;
      trace("smoothing cleared:", video.smoothing, video.deblocking);
      trace("another video keeps its own flags:", new Video().smoothing);
    }
  }
}
