// A frame script that sums a 1 MiB domain memory in a counted loop, endlessly, under the bundle's
// one-second script limit (zqs.cfg beside the movie): the loop reads its whole range without a
// bounds test per access, yet the time-out still ends it, as an error the script catches.
package {
  import lumio.display.MovieClip;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import vex2.intrinsics.memory.*;

  public class memory_spin extends MovieClip {
    public function memory_spin() {
      addFrameScript(1, spinFrame);
    }

    private function spinFrame():void {
      var bytes:ByteArray = new ByteArray();
      bytes.length = 1 << 20;
      ApplicationDomain.currentDomain.domainMemory = bytes;
      try {
        spin(bytes.length);
      } catch (error:Error) {
        trace("caught", error.errorID, error.message);
      }
      ApplicationDomain.currentDomain.domainMemory = null;
    }

    // Outside the try, so that the loop's registers stay ints.
    private function spin(n:int):int {
      var sum:int = 0;
      while (true) {
        for (var at:int = 0; at < n; at += 4) sum += li32(at);
      }
      return sum;
    }
  }
}
