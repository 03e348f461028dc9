// The hero's idle batches: the twenty idle animations in a fresh random order, each after its own
// sound and followed by the stand animation and a pause of 120 to 239 animation frames, after an
// opening pause of 210 frames. The two kinds of hero animations name and play their idles apart.
package pondwick.core {
  public class IdleQueues {
    public static const IDLE_COUNT:int = 20;

    // The hero whose idle animations are "s00p<n>", shown by "setAnim" from frame 0 to the end.
    public static const SET_ANIM:Object = {stand: "pondo_sn_stoj", idle: function(n:int):Array {
      return ["setAnim", "s00p" + n, 0, -1];
    }};
    // The hero whose idle animations are "s00pu<n>", played to the end.
    public static const PLAY:Object = {stand: "stoj", idle: function(n:int):Array {
      return ["play", "s00pu" + n, -1];
    }};

    // A random order of the numbers 1 to 20: each drawn from those left.
    public static function shuffled():Array {
      var left:Array = [];
      for (var n:int = 1; n <= IDLE_COUNT; ++n) left.push(n);
      var order:Array = [];
      while (left.length > 0) order.push(left.splice(int(Math.random() * left.length), 1)[0]);
      return order;
    }

    // The batch's command records of one kind; `pan` places the idle sounds where the hero stands.
    public static function batch(kind:Object, pan:Number):Array {
      var records:Array = [["setPlaying", 1, 0], ["setAnim", kind.stand, 0, 1], ["wait", 210]];
      var sounds:SoundManager = SoundManager.instance;
      for each (var n:int in shuffled()) {
        records.push(["function", sounds.playSoundOnce, 0, ["00postavani" + n, 1, 0, SoundManager.d, 1, pan]]);
        records.push(kind.idle(n));
        records.push(["setAnim", kind.stand, 0, 1]);
        records.push(["wait", int(Math.random() * 120) + 120]);
      }
      return records;
    }
  }
}
