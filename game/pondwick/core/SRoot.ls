// The game's Skylark root sprite, reduced to the number of the current or next scene, which the
// direct-entry start states of the saves read.
package pondwick.core {
  import skylark.display.Sprite;

  public class SRoot extends Sprite {
    public var sceneId:int = 0;

    public function SRoot() {
      super();
      AppBase.instance.sRoot = this;
    }
  }
}
