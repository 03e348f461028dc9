// Content of version 12 gets ArgumentError where later content gets RangeError.
package {
  import lumio.display.MovieClip;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.media.StageVideo;

  public class stage_video_legacy extends MovieClip {
    public function stage_video_legacy() {
      var video:StageVideo = new StageVideo();
      var actions:Array = [
        function():void { video.viewPort = new Rectangle(0, 0, 9000, 1); },
        function():void { video.viewPort = new Rectangle(0, 0, -1, 1); },
        function():void { video.zoom = new Point(0, 1); }];
      for each (var action:Function in actions) {
        try {
          action();
        } catch (e:Error) {
          trace(e.name, e.errorID);
        }
      }
    }
  }
}
