// MovieClip timelines driven by script: gotos by frame number, number text and label, with and
// without scenes (the root timeline has two scenes, its sprite child none), the errors of unknown
// scenes and labels, stepping at the ends, scene and label queries, frame scripts (a goto inside one
// waits for its end; one added for a frame runs when a goto reaches it), and the legacy flags.
package {
  import lumio.display.FrameLabel;
  import lumio.display.MovieClip;
  import lumio.display.Scene;
  import lumio.events.Event;

  public class movieclip_timeline extends MovieClip {
    private var ran:Boolean = false;

    public function movieclip_timeline() {
      addFrameScript(0, firstFrame);
    }

    private static function describe(clip:MovieClip):String {
      return "frame " + clip.currentFrame + ", scene \"" + clip.currentScene.name + "\", label " + clip.currentLabel +
             ", frame label " + clip.currentFrameLabel + ", playing " + clip.isPlaying;
    }

    private static function labelList(labels:Array):String {
      var parts:Array = [];
      for (var i:int = 0; i < labels.length; i++) {
        var label:FrameLabel = labels[i];
        parts.push(label.name + "@" + label.frame);
      }
      return parts.join(" ");
    }

    // Each row: the goto, its frame argument, its scene argument.
    private static function runGotos(title:String, clip:MovieClip, rows:Array):void {
      trace("-- " + title);
      for (var i:int = 0; i < rows.length; i++) {
        var row:Array = rows[i];
        var call:String = row[0] + "(" + row[1] + ", " + row[2] + ")";
        try {
          if (row[0] == "gotoAndPlay") {
            clip.gotoAndPlay(row[1], row[2]);
          } else {
            clip.gotoAndStop(row[1], row[2]);
          }
          trace(call + ": " + describe(clip));
        } catch (e:Error) {
          trace(call + ": " + e);
        }
      }
    }

    private function firstFrame():void {
      if (ran) return;
      ran = true;
      var clip:MovieClip = MovieClip(getChildAt(0));
      var still:MovieClip = MovieClip(getChildAt(1));

      runGotos("a sprite without scenes, 6 frames, labels a at 2 and b at 4", clip, [
        ["gotoAndStop", 3, null],
        ["gotoAndStop", "b", null],
        ["gotoAndStop", "2", null],
        ["gotoAndPlay", 5, null],
        ["gotoAndStop", 2.9, null],
        ["gotoAndStop", "nosuch", null],
        ["gotoAndStop", 100, null],
        ["gotoAndStop", "a", "Main"]]);

      trace("-- stepping at the ends");
      clip.gotoAndStop(6);
      clip.nextFrame();
      trace("nextFrame at the last frame: " + describe(clip));
      clip.gotoAndStop(1);
      clip.prevFrame();
      trace("prevFrame at the first frame: " + describe(clip));
      clip.nextFrame();
      trace("nextFrame: " + describe(clip));
      clip.gotoAndPlay(4);
      clip.prevFrame();
      trace("prevFrame: " + describe(clip));
      clip.nextScene();
      trace("nextScene without scenes: " + describe(clip));
      clip.prevScene();
      trace("prevScene without scenes: " + describe(clip));
      clip.stop();

      trace("-- scenes of the sprite");
      var scenes:Array = clip.scenes;
      for (var i:int = 0; i < scenes.length; i++) {
        var scene:Scene = scenes[i];
        trace("\"" + scene.name + "\" " + scene.numFrames + ": " + labelList(scene.labels));
      }
      trace("currentLabels: " + labelList(clip.currentLabels));
      trace("totalFrames " + clip.totalFrames + ", framesLoaded " + clip.framesLoaded);

      trace("-- frame scripts");
      clip.addFrameScript(2, function():void { trace("clip's script of frame 3 runs at frame " + clip.currentFrame); });
      clip.gotoAndStop(3);
      trace("after the goto: frame " + clip.currentFrame);
      clip.addFrameScript(2, null);
      clip.gotoAndStop(1);
      clip.gotoAndStop(3);
      trace("removed script, after the goto: frame " + clip.currentFrame);
      var argumentRows:Array = [[0], [0, null, 1]];
      for (var r:int = 0; r < argumentRows.length; r++) {
        try {
          clip.addFrameScript.apply(clip, argumentRows[r]);
        } catch (e:Error) {
          trace("addFrameScript with " + argumentRows[r].length + " arguments: " + e);
        }
      }

      trace("-- a one-frame clip");
      still.play();
      trace("playing after play(): " + still.isPlaying + ", totalFrames " + still.totalFrames);

      trace("-- legacy flags");
      trace("enabled " + clip.enabled + ", trackAsMenu " + clip.trackAsMenu);
      clip.enabled = false;
      clip.trackAsMenu = true;
      trace("enabled " + clip.enabled + ", trackAsMenu " + clip.trackAsMenu);
      clip.enabled = true;
      trace("enabled " + clip.enabled);

      // A goto inside a frame script waits until the script returns.
      gotoAndStop(3);
      trace("-- the root's goto inside its frame script: frame " + currentFrame);
      addEventListener(Event.ENTER_FRAME, rootTable);
    }

    private function rootTable(e:Event):void {
      removeEventListener(Event.ENTER_FRAME, rootTable);
      trace("after the frame script: " + describe(this));
      runGotos("the root: scenes Intro (frames 1-4) and Main (frames 5-8)", this, [
        ["gotoAndStop", 3, "Main"],
        ["gotoAndStop", "start", null],
        ["gotoAndStop", "start", "Intro"],
        ["gotoAndStop", "mid", null],
        ["gotoAndStop", "mid", "Main"],
        ["gotoAndStop", 1, "Nope"],
        ["gotoAndStop", "4", null],
        ["gotoAndPlay", 3, "Main"]]);

      trace("-- scene steps");
      gotoAndStop(1, "Intro");
      nextScene();
      trace("nextScene: " + describe(this));
      nextScene();
      trace("nextScene in the last scene: " + describe(this));
      prevScene();
      trace("prevScene: " + describe(this));
      prevScene();
      trace("prevScene in the first scene: " + describe(this));
      stop();

      trace("-- scenes of the root");
      var all:Array = scenes;
      for (var i:int = 0; i < all.length; i++) {
        var scene:Scene = all[i];
        trace(scene.name + " " + scene.numFrames + ": " + labelList(scene.labels));
      }
      trace("currentLabels: " + labelList(currentLabels));
      trace("totalFrames " + totalFrames + ", framesLoaded " + framesLoaded);
    }
  }
}
