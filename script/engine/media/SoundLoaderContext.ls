// How a Sound loads from a URL: the milliseconds of data it wants ahead before it plays on after
// running dry, and whether it asks for the server's policy file.
package lumio.media {
  public class SoundLoaderContext {
    public var bufferTime:Number = 1000;
    public var checkPolicyFile:Boolean = false;

    public function SoundLoaderContext(bufferTime:Number = 1000, checkPolicyFile:Boolean = false) {
      super();
      this.bufferTime = bufferTime;
      this.checkPolicyFile = checkPolicyFile;
    }
  }
}
