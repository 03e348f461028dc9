// A stage video plane's geometry: the viewport, pan and zoom checks (non-null, finite, in range), the
// values read back, the depth, the colour spaces of a plane without a platform view, and the stage's
// list of planes.
package {
  import lumio.display.MovieClip;
  import lumio.events.EventDispatcher;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.media.StageVideo;

  public class stage_video extends MovieClip {
    public function stage_video() {
      var video:StageVideo = new StageVideo();
      trace("start:", video.viewPort, video.pan, video.zoom, video.depth, video.videoWidth, video.videoHeight,
            video is EventDispatcher);
      var viewports:Array = [new Rectangle(0, 0, 8191, 8191), new Rectangle(0, 0, 8192, 10), new Rectangle(0, 0, -1, 10),
          new Rectangle(-8192, -8192, 0, 0), new Rectangle(-8193, 0, 1, 1), new Rectangle(0, 8192, 1, 1),
          new Rectangle(0, 0, 10, -0.5), new Rectangle(NaN, 0, 1, 1), new Rectangle(0, 0, Infinity, 1),
          new Rectangle(10.5, 20.25, 300, 200), null];
      for each (var rect:Rectangle in viewports) {
        attempt("viewPort " + rect, function():void { video.viewPort = rect; }, function():String { return String(video.viewPort); });
      }
      var pans:Array = [new Point(1, -1), new Point(1.01, 0), new Point(0, -1.5), new Point(NaN, 0), new Point(0.25, 0.5), null];
      for each (var pan:Point in pans) {
        attempt("pan " + pan, function():void { video.pan = pan; }, function():String { return String(video.pan); });
      }
      var zooms:Array = [new Point(16, 1), new Point(0.5, 1), new Point(1, 16.5), new Point(1, Infinity), new Point(2, 3), null];
      for each (var zoom:Point in zooms) {
        attempt("zoom " + zoom, function():void { video.zoom = zoom; }, function():String { return String(video.zoom); });
      }
      video.depth = -4;
      trace("depth:", video.depth);
      var spaces:Vector.<String> = video.colorSpaces;
      trace("colorSpaces:", spaces.length, spaces == video.colorSpaces);
      // The host's view offers one StageVideo per plane of its display, at least one (a GL display's
      // plane slots, or a software plane where the display has none), in one kept Vector; each plane's
      // StageVideo reports the colour spaces the plane converts with.
      var planes:Vector.<StageVideo> = stage.stageVideos;
      trace("stageVideos:", planes.length >= 1, planes == stage.stageVideos, planes is Vector.<StageVideo>);
      var firstSpaces:String = planes[0].colorSpaces.join(",");
      var everyPlane:Boolean = true;
      for each (var plane:StageVideo in planes) everyPlane = everyPlane && plane.colorSpaces.join(",") == firstSpaces;
      trace("plane colorSpaces:", firstSpaces, "on every plane:", everyPlane);
    }

    private static function attempt(name:String, action:Function, readBack:Function):void {
      try {
        action();
        trace(name, "->", readBack());
      } catch (e:Error) {
        trace(name, "throws", e.name, e.errorID, e.message);
      }
    }
  }
}
