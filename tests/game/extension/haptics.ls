// The haptic-feedback extension: generators of the three styles prepared, fired and released (each
// logged while the extension's logging is on), a released generator refusing further use, and a
// style that does not exist.
package {
  import lumio.display.Sprite;

  import net.fernmossdesign.HapticFeedback.ImpactGenerator;

  import testsupport.attempt;

  public class haptics extends Sprite {
    public function haptics() {
      var light:ImpactGenerator = new ImpactGenerator(0);
      trace("unlogged impact:", light.impact());
      ImpactGenerator.logging = true;
      var generators:Array = [light, new ImpactGenerator(1), new ImpactGenerator(2)];
      for each (var generator:ImpactGenerator in generators) trace("prepared", generator.prepare(), "impact", generator.impact());
      for each (generator in generators) trace("released", generator.release());
      trace("after release:", light.prepare(), light.impact(), light.release());
      attempt("style 3", function():* { return new ImpactGenerator(3); });
      attempt("style -1", function():* { return new ImpactGenerator(-1); });
    }
  }
}
