// "frame" and "frameLabel" on a movie clip of the movie (ten frames, labels "middle" on 3 and "late"
// on 8): frame numbers rounded to whole frames (5.5 shows 6), labels looked up in the current scene, a
// missing label leaving the clip where it is, and both declined on an object that is no clip.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;
  import com.glidekit.plugins.FrameLabelPlugin;
  import com.glidekit.plugins.FramePlugin;
  import com.glidekit.plugins.TweenPlugin;

  public class frames extends Sprite {
    public function frames() {
      TweenPlugin.activate([FramePlugin, FrameLabelPlugin]);
      addEventListener(Event.ENTER_FRAME, firstFrame);
    }

    private function firstFrame(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, firstFrame);
      var clip:MovieClip = MovieClip(getChildAt(0));
      clip.gotoAndStop(1);
      var tl:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(tl, true);
      tl._timeline = null;
      tl.autoRemoveChildren = false;
      var steps:Array = [[{frame: 10}, [0.45, 0.5, 1]], [{frameLabel: "middle"}, [0.5, 1]],
                         [{frameLabel: "late"}, [0.25, 1]], [{frameLabel: "nowhere"}, [1]], [{frame: 1}, [0.5, 1]]];
      for each (var step:Array in steps) {
        var vars:Object = step[0];
        var name:String = vars.frame != undefined ? "frame " + vars.frame : "frameLabel " + vars.frameLabel;
        vars.ease = Linear.ease;
        var tween:GlideLite = new GlideLite(clip, 1, vars);
        tl.add(tween, 0);
        var shown:Array = [];
        for each (var t:Number in step[1]) {
          tween.render(t);
          shown.push(t + ": " + clip.currentFrame);
        }
        trace(name, "at", shown.join(" | "));
      }
      var plain:Object = {frame: 0, frameLabel: 0};
      new GlideLite(plain, 0, {frame: 4});
      trace("on an object that is no clip, frame is a member:", plain.frame);
    }
  }
}
