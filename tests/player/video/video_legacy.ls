// Content of version 9 shares one video character among its script-made videos: the first one's
// size and every video's drawing flags are common to all.
package {
  import lumio.display.MovieClip;
  import lumio.media.Video;

  public class video_legacy extends MovieClip {
    public function video_legacy() {
      var first:Video = new Video(50, 40);
      var second:Video = new Video(10, 10);
      first.deblocking = 3;
      second.smoothing = true;
      trace(first.width, first.height, second.width, second.height, second.deblocking, first.smoothing);
    }
  }
}
