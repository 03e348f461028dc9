// Plays the microphone back on this movie's timeline (microphone_loopback_unload loads it).
package {
  import lumio.display.MovieClip;
  import lumio.media.Microphone;

  public class microphone_loopback_unload_child extends MovieClip {
    public function microphone_loopback_unload_child() {
      var mic:Microphone = Microphone.getMicrophone();
      mic.setSilenceLevel(0);
      mic.setLoopBack(true);
      trace("child plays the microphone back");
    }
  }
}
