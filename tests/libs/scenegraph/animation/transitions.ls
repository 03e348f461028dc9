// Every registered transition at the ratios 0, 0.25, 0.5, 0.75 and 1, as data lines the wrapper
// checks against its closed forms: 0 through the registry, the others as the value a tween from 0
// to 1 writes into its target after steps of 0.25 s of a 1 s cycle, and the whole numbers a tween
// from 0 to 10 with roundToInt writes.
package {
  import lumio.display.Sprite;

  import skylark.animation.Transitions;
  import skylark.animation.Tween;

  public class transitions extends lumio.display.Sprite {
    private static const NAMES:Array = [
      Transitions.LINEAR, Transitions.EASE_IN, Transitions.EASE_OUT, Transitions.EASE_IN_OUT,
      Transitions.EASE_OUT_IN, Transitions.EASE_IN_BACK, Transitions.EASE_OUT_BACK,
      Transitions.EASE_IN_OUT_BACK, Transitions.EASE_OUT_IN_BACK, Transitions.EASE_IN_ELASTIC,
      Transitions.EASE_OUT_ELASTIC, Transitions.EASE_IN_OUT_ELASTIC, Transitions.EASE_OUT_IN_ELASTIC,
      Transitions.EASE_IN_BOUNCE, Transitions.EASE_OUT_BOUNCE, Transitions.EASE_IN_OUT_BOUNCE,
      Transitions.EASE_OUT_IN_BOUNCE];

    public function transitions() {
      for each (var name:String in NAMES) {
        trace(["ease", name, 0, Transitions.getTransition(name)(0)].join("|"));
        var eased:Object = {value: 0};
        var rounded:Object = {value: 0};
        var tween:Tween = new Tween(eased, 1, name);
        tween.animate("value", 1);
        var whole:Tween = new Tween(rounded, 1, name);
        whole.roundToInt = true;
        whole.animate("value", 10);
        for each (var ratio:Number in [0.25, 0.5, 0.75, 1]) {
          tween.advanceTime(0.25);
          whole.advanceTime(0.25);
          trace(["ease", name, ratio, eased.value].join("|"));
          trace(["round", name, ratio, rounded.value].join("|"));
        }
      }
    }
  }
}
