// A tree-animation player whose queue only gathers while it is held: a test reads every command a
// level queued for it, also those a running queue would have started and dropped at once.
package pondwicksupport {
  import pondwick.graphics.TreeAnim;

  public class HeldTree extends TreeAnim {
    public var held:Boolean = true;

    override public function runQueue():void {
      if (!held) super.runQueue();
    }
  }
}
