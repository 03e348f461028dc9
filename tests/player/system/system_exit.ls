// With the host's permission (LUMIO_ENABLE_EXIT, see system_exit.env) System.exit ends the process
// with the given status, before the next line runs.
package {
  import lumio.display.MovieClip;
  import lumio.system.System;

  public class system_exit extends MovieClip {
    public function system_exit() {
      trace("exiting");
      System.exit(7);
      trace("not reached");
    }
  }
}
