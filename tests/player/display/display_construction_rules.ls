// Display objects only the player makes, and buttons whose characters cannot be buttons: a morph
// shape placed by the timeline has its MorphShape object, while script construction of MorphShape and
// VEX1Movie is refused; a button class bound to truncated button records fails verification; one
// bound to a sprite marks the movie invalid and asks the player to shut down, after which no button
// is made at all.
package {
  import lumio.display.MorphShape;
  import lumio.display.MovieClip;
  import lumio.display.SimpleButton;
  import lumio.display.VEX1Movie;

  public class display_construction_rules extends MovieClip {
    public function display_construction_rules() {
      addFrameScript(0, firstFrame);
    }

    private function firstFrame():void {
      trace("the placed morph shape is a MorphShape: " + (getChildAt(0) is MorphShape));
      var makers:Array = [
        function():Object { return new MorphShape(); },
        function():Object { return new VEX1Movie(); },
        function():Object { return new TruncatedButton(); },
        function():Object { return new ButtonOnASprite(); },
        function():Object { return new SimpleButton(); }];
      for (var i:int = 0; i < makers.length; i++) {
        try {
          trace("made " + makers[i]());
        } catch (e:Error) {
          trace(e);
        }
      }
    }
  }
}

package {
  import lumio.display.SimpleButton;

  public class TruncatedButton extends SimpleButton {}
}

package {
  import lumio.display.SimpleButton;

  public class ButtonOnASprite extends SimpleButton {}
}
