// lumio.crypto.generateRandomBytes: null for 0, the bytes asked for up to 1024, Error 2004 beyond;
// two draws of 1024 bytes differ.
package {
  import lumio.crypto.generateRandomBytes;
  import lumio.display.MovieClip;
  import lumio.utils.ByteArray;

  public class random_bytes extends MovieClip {
    public function random_bytes() {
      trace("0", generateRandomBytes(0));
      var first:ByteArray = generateRandomBytes(1024);
      var second:ByteArray = generateRandomBytes(1024);
      trace("1024", first.length, first.position, second.length);
      var same:Boolean = true;
      for (var i:int = 0; i < 1024; ++i) same = same && first[i] == second[i];
      trace("draws differ", !same);
      trace("1", generateRandomBytes(1).length);
      try {
        generateRandomBytes(1025);
      } catch (e:Error) {
        trace("1025", e, e is ArgumentError);
      }
    }
  }
}
