// A sound's volume and pan: five amounts where 1 is 100 %. The natives read and write the five
// Numbers in declaration order.
package lumio.media {
  public final class SoundTransform {
    public var volume:Number;
    public var leftToLeft:Number;
    public var leftToRight:Number;
    public var rightToRight:Number;
    public var rightToLeft:Number;

    public function SoundTransform(vol:Number = 1, panning:Number = 0) {
      super();
      volume = vol;
      pan = panning;
    }

    // The pan that leftToLeft stands for; 0 once a channel is mixed into the other.
    public function get pan():Number {
      if (leftToRight == 0 && rightToLeft == 0) return 1 - leftToLeft * leftToLeft;
      return 0;
    }

    public function set pan(panning:Number):void {
      leftToLeft = Math.sqrt(1 - panning);
      leftToRight = 0;
      rightToRight = Math.sqrt(1 + panning);
      rightToLeft = 0;
    }
  }
}
