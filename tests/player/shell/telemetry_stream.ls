// A player whose companion settings name a telemetry client: the stream the client reads starts with
// the session's header and the player's announcement, then the movie's start.
package {
  import lumio.display.MovieClip;

  public class telemetry_stream extends MovieClip {
    public function telemetry_stream() {
      trace("playing");
    }
  }
}
