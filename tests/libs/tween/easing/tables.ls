// The eases at the quarter points: power eases (in-out switching at exactly 0.5), Linear's last-bit
// difference, the elastic defaults and values (above 1 and not exactly 1 at the end), the amplitude
// below 1 without a phase shift, config, custom functions called as unit tweens, and which static
// fields share one object.
package {
  import lumio.display.Sprite;

  import com.glidekit.GlideLite;
  import com.glidekit.easing.Ease;
  import com.glidekit.easing.Elastic;
  import com.glidekit.easing.ElasticIn;
  import com.glidekit.easing.ElasticInOut;
  import com.glidekit.easing.ElasticOut;
  import com.glidekit.easing.Linear;
  import com.glidekit.easing.Power0;
  import com.glidekit.easing.Power1;
  import com.glidekit.easing.Power2;

  public class tables extends Sprite {
    public function tables() {
      var points:Array = [0, 0.25, 0.5, 0.75, 1];
      var rows:Array = [
        ["Power1.easeOut", Power1.easeOut], ["Power1.easeIn", Power1.easeIn], ["Power1.easeInOut", Power1.easeInOut],
        ["Power2.easeOut", Power2.easeOut], ["Power2.easeIn", Power2.easeIn], ["Power2.easeInOut", Power2.easeInOut],
        ["Power0.easeOut", Power0.easeOut], ["Power0.easeIn", Power0.easeIn], ["Power0.easeInOut", Power0.easeInOut],
        ["Linear.ease", Linear.ease], ["GlideLite.defaultEase", GlideLite.defaultEase]];
      for each (var row:Array in rows) trace(row[0], values(row[1], points, -1));
      trace("Linear at 0.1", Linear.ease.getRatio(0.1));
      var elastic:Array = [["ElasticOut.ease", ElasticOut.ease], ["ElasticIn.ease", ElasticIn.ease],
                           ["ElasticInOut.ease", ElasticInOut.ease]];
      for each (row in elastic) {
        var e:Ease = row[1];
        trace(row[0], "p1", e._p1, "p2", e._p2, "p3", e._p3.toFixed(6), values(e, points, 6));
      }
      trace("amplitude 0.5: p3", new ElasticOut(0.5)._p3);
      for each (var made:Ease in [ElasticOut.ease.config(0, 0), ElasticIn.ease.config(0, 0),
                                  ElasticInOut.ease.config(0, 0), ElasticOut.ease.config(2, 0.5)]) {
        trace("config", made is ElasticOut ? "out" : made is ElasticIn ? "in" : "inOut", "p1", made._p1, "p2", made._p2,
              "p3", made._p3.toFixed(6), "a new object", made != ElasticOut.ease && made != ElasticIn.ease);
      }
      trace("Linear's names share one object", Linear.easeNone == Linear.ease && Linear.ease == Linear.easeInOut,
            "Power0's are apart", Power0.easeNone != Power0.easeOut, "Elastic's are apart from the classes'",
            Elastic.easeOut != ElasticOut.ease, Elastic.easeOut is ElasticOut, "types", Linear.ease._type,
            Linear.ease._power, GlideLite.defaultEase._type, GlideLite.defaultEase._power);

      var calls:Array = [];
      var custom:Ease = new Ease(function(...args):Number { calls.push(args.join(" ")); return args[0] * 2; }, [7, 8]);
      var bare:Ease = new Ease(function(...args):Number { calls.push(args.join(" ")); return 1; });
      trace("custom eases", custom.getRatio(0.25), bare.getRatio(0.5), "called with:", calls.join(" / "),
            "type", custom._type);
    }

    private static function values(ease:Ease, points:Array, digits:int):String {
      var out:Array = [];
      for each (var p:Number in points) {
        var r:Number = ease.getRatio(p);
        out.push(digits < 0 ? String(r) : r.toFixed(digits));
      }
      return out.join(" ");
    }
  }
}
