// The hero's eyes, over whatever its animation shows: they work on the images of the player's asset
// dictionary by name. A blink squashes the eye images vertically for nine ticks and hides the pupils,
// every 183 to 230 ticks; the mood eyes show one of "cbc"/"cbe" in the place of "cba" and one of
// "cbd"/"cbf" in the place of "cbb". The eye images come in two name sets, short and long, and each
// level ticks with the set of its animations.
package pondwick.core {
  import lumio.geom.Matrix;

  import pondwick.graphics.TreeAnim;
  import quenby.utils.Console;
  import skylark.display.DisplayObject;

  public class PondwickCharacterEyes {
    // The eye images a blink closes, and those it keeps closed and reopens, of each set; the pupils.
    private static const SHORT_CLOSING:Array = ["cba", "cbb", "cbc", "cbd", "cbe", "cbf", "cbg", "cbh", "cbk", "cbl"];
    private static const SHORT_REOPENING:Array = SHORT_CLOSING.concat(["cbi", "cbj"]);
    private static const SHORT_PUPILS:Array = ["cor", "col"];
    private static const LONG_CLOSING:Array = ["bulvaR", "bulvaL", "bulva01A", "bulva01B", "bulva02A", "bulva02B", "bulva03A",
                                               "bulva03B", "bulva04A", "bulva04B", "bulva05A", "bulva05B"];
    private static const LONG_REOPENING:Array = LONG_CLOSING.concat(["bulva08A", "bulva08B"]);
    private static const LONG_PUPILS:Array = ["panenkaR", "panenkaL"];

    // Which of "cba", "cbb", "cbc", "cbd", "cbe", "cbf" each mood shows (1) or hides (0); any other
    // mood, none included, shows the two normal eyes.
    private static const MOOD_EYES:Array = ["cba", "cbb", "cbc", "cbd", "cbe", "cbf"];
    private static const MOODS:Array = [[1, 1, 0, 0, 0, 0], [1, 0, 0, 0, 0, 1], [0, 1, 0, 0, 1, 0], [0, 0, 0, 0, 1, 1],
                                        [1, 0, 0, 1, 0, 0], [0, 1, 1, 0, 0, 0], [0, 0, 1, 1, 0, 0]];

    // The squashed height of a closed eye.
    private static const CLOSED_D:Number = 0.1;

    private var _player:TreeAnim;
    public var countdown:int;
    public var blinkAllowed:Boolean = true;
    public var pupilsShown:Boolean = true;
    public var savedMatrices:Object = {};
    public var lastNames:Array;
    private var _work:Matrix = new Matrix();
    public var moodAllowed:Boolean = false;
    public var mood:int = 0;

    public function PondwickCharacterEyes(player:TreeAnim) {
      _player = player;
      countdown = nextCountdown();
    }

    private static function nextCountdown():int { return int(Math.random() * 48 + 192); }

    // One tick of the blink countdown while blinking is allowed: close at 10, keep closed from 9 to 2,
    // reopen at 1.
    public function tick(shortNames:Boolean):void {
      if (!blinkAllowed) return;
      var v:int = countdown;
      countdown = v - 1;
      if (v == 1) reopen(shortNames);
      else if (v == 10) close(shortNames);
      else if (v >= 2 && v <= 9) keepClosed(shortNames);
    }

    public function tickMood():void {
      if (mood != 0) moodUpdate();
    }

    private function image(name:String):DisplayObject { return _player.childrenDict[name] as DisplayObject; }

    private function present(name:String):DisplayObject {
      var part:DisplayObject = image(name);
      return part != null && part.parent != null ? part : null;
    }

    private function showPupils(shortNames:Boolean, shown:Boolean):void {
      for each (var name:String in shortNames ? SHORT_PUPILS : LONG_PUPILS) image(name).visible = shown;
    }

    // Saves the part's matrix, then flattens it to a tenth of its height about its pivot's row.
    private function squash(name:String, part:DisplayObject):void {
      _work = part.transformationMatrix;
      savedMatrices[name] = {"a": _work.a, "b": _work.b, "c": _work.c, "d": _work.d, "tx": _work.tx, "ty": _work.ty};
      _work.ty = _work.ty + _work.b * part.pivotX + _work.d * part.pivotY;
      _work.d = CLOSED_D;
      part.transformationMatrix = _work;
    }

    public function close(shortNames:Boolean):void {
      lastNames = shortNames ? SHORT_CLOSING : LONG_CLOSING;
      for each (var name:String in lastNames) {
        var part:DisplayObject = present(name);
        if (part == null) continue;
        squash(name, part);
        if (pupilsShown) {
          pupilsShown = false;
          showPupils(shortNames, false);
        }
      }
    }

    // Squashes again the eyes the animation has put back to full height while the blink lasts.
    private function keepClosed(shortNames:Boolean):void {
      lastNames = shortNames ? SHORT_REOPENING : LONG_REOPENING;
      for each (var name:String in lastNames) {
        var part:DisplayObject = present(name);
        if (part == null || savedMatrices[name] == undefined || part.transformationMatrix.d != 1) continue;
        squash(name, part);
        showPupils(shortNames, false);
      }
    }

    public function reopen(shortNames:Boolean):void {
      lastNames = shortNames ? SHORT_REOPENING : LONG_REOPENING;
      var first:int = 0;
      try {
        showPupils(shortNames, true);
      } catch (error:Error) {
        reportReopening(lastNames[0], error);
        first = 1;
      }
      for (var i:int = first; i < lastNames.length; ++i) {
        var name:String = lastNames[i];
        try {
          var part:DisplayObject = present(name);
          var saved:Object = savedMatrices[name];
          if (part == null || saved == null) continue;
          _work.setTo(Number(saved.a), Number(saved.b), Number(saved.c), Number(saved.d), Number(saved.tx), Number(saved.ty));
          part.transformationMatrix = _work;
        } catch (error:Error) {
          reportReopening(name, error);
        }
      }
      pupilsShown = true;
      countdown = nextCountdown();
    }

    private function reportReopening(name:String, error:Error):void {
      Console.instance.write("ERR: " + name + " / " + savedMatrices[name], -1, -1);
      Console.instance.write("ERR: " + error.getStackTrace(), -1, -1);
    }

    public function setMood(value:int):void {
      Console.instance.write("setMood:" + value, -1, -1);
      if (value == mood) return;
      mood = value;
      moodUpdate();
    }

    public function moodAllow(value:Boolean):void {
      if (value == moodAllowed) return;
      moodAllowed = value;
      moodUpdate();
    }

    private function moodUpdate():void {
      if (!moodAllowed) return;
      var shown:Array = mood >= 1 && mood < MOODS.length ? MOODS[mood] : MOODS[0];
      for (var i:int = 0; i < MOOD_EYES.length; ++i) {
        if (shown[i] == 1) showMoodEye(MOOD_EYES[i]);
        else hideMoodEye(MOOD_EYES[i]);
      }
    }

    // A mood eye takes the place (matrix and parent, below the parent's other children) of the normal
    // eye it stands for; the normal eyes are only made visible.
    private function showMoodEye(nodeName:String):void {
      var eye:DisplayObject = image(nodeName);
      if (eye == null) return;
      var left:DisplayObject = image("cba");
      var right:DisplayObject = image("cbb");
      if (left != null && right != null && left.parent != null && right.parent != null) {
        var normal:DisplayObject = nodeName == "cbc" || nodeName == "cbe" ? left : nodeName == "cbd" || nodeName == "cbf" ? right : null;
        if (normal != null) {
          eye.transformationMatrix = normal.transformationMatrix;
          normal.parent.addChildAt(eye, 0);
        }
      }
      if (eye.parent != null) eye.visible = true;
    }

    private function hideMoodEye(nodeName:String):void {
      var eye:DisplayObject = present(nodeName);
      if (eye == null) return;
      if (nodeName == "cba" || nodeName == "cbb") eye.visible = false;
      else eye.removeFromParent(false);
    }
  }
}
