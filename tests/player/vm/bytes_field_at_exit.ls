// A byte array that script still holds when the player ends: the heap finalizes it after the VM core
// has gone, and it uncounts its bytes without reaching the core (the run used to crash at its end).
package {
  import lumio.display.MovieClip;
  import lumio.utils.ByteArray;

  public class bytes_field_at_exit extends MovieClip {
    private var kept:ByteArray = new ByteArray();

    public function bytes_field_at_exit() {
      kept.writeUTFBytes("kept until the end");
      trace("kept", kept.length);
    }
  }
}
