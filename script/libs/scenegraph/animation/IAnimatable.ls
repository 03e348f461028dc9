// Anything a juggler moves on: it is told, once a frame, how many seconds passed.
package skylark.animation {
  public interface IAnimatable {
    function advanceTime(time:Number):void;
  }
}
