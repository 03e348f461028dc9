// A document class over children of bound and unbound sprites: it traces what it sees of them.
package {
  import lumio.display.MovieClip;

  public class BindingsMain extends MovieClip {
    // The children the first frame places under these names.
    public var ball:Ball;
    public var other:MovieClip;
    public var byClass:Ball;
    // Placed with metadata: an object, a value that is no object, and a damaged value.
    public var meta:MovieClip;
    public var plain:MovieClip;
    public var bad:MovieClip;

    public function BindingsMain() {
      trace("BindingsMain constructed with " + numChildren + " children");
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      trace("ball " + ball + ", other " + other);
      trace("metadata " + meta.metaData.tag + ", " + plain.metaData + ", " + bad.metaData);
    }
  }
}
