// The per-frame event: the data is the time passed since the last frame, in seconds.
package skylark.events {
  public class EnterFrameEvent extends Event {
    public static const ENTER_FRAME:String = "enterFrame";

    public function EnterFrameEvent(type:String, passedTime:Number, bubbles:Boolean = false) {
      super(type, bubbles, passedTime);
    }

    public function get passedTime():Number { return data as Number; }
  }
}
