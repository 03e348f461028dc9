// A document class over children of bound and unbound sprites: it traces what it sees of them.
package {
  import lumio.display.MovieClip;

  public class BindingsMain extends MovieClip {
    // The children the first frame places under these names.
    public var ball:Ball;
    public var other:MovieClip;

    public function BindingsMain() {
      trace("BindingsMain constructed with " + numChildren + " children");
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      trace("ball " + ball + ", other " + other);
    }
  }
}
