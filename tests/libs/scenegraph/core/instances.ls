// The current instance and the static accessors: their values with no instance, the last one made
// is current until another makes itself current, disposing the current one leaves none, and the
// touch mode may only be chosen before any instance exists (even to the mode it has).
package {
  import lumio.display.Sprite;

  import skylark.core.Skylark;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  import testsupport.attempt;

  public class instances extends Sprite {
    public function instances() {
      statics("none made");
      attempt("multitouchEnabled = true before any instance", function():* {
        Skylark.multitouchEnabled = true;
        return Skylark.multitouchEnabled;
      });
      Skylark.multitouchEnabled = false;

      var first:Skylark = Skylark.withPainter(new Stage(100, 100), new Painter(stage.stage3Ds[0]));
      first.frameID = 7;
      var second:Skylark = Skylark.withPainter(new Stage(200, 100), new Painter(stage.stage3Ds[0]));
      second.frameID = 11;
      trace("current is the second", Skylark.current == second, "of", Skylark.all.length);
      statics("second current");
      first.makeCurrent();
      trace("current is the first", Skylark.current == first, "painter", Skylark.painter == first.painter);
      statics("first current");
      attempt("multitouchEnabled = false with an instance", function():* { Skylark.multitouchEnabled = false; });
      first.dispose();
      trace("first disposed: current", Skylark.current, "left", Skylark.all.length, Skylark.all[0] == second);
      statics("none current");
      second.dispose();
      trace("all disposed", Skylark.all.length);
      second.dispose();
      trace("disposed twice", Skylark.all.length, Skylark.current);
    }

    private static function statics(label:String):void {
      trace(label + ":", "context", Skylark.context, "juggler", Skylark.juggler, "painter", Skylark.painter != null,
            "contentScaleFactor", Skylark.contentScaleFactor, "frameID", Skylark.frameID);
    }
  }
}
