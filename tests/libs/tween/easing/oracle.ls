// Every ease against its closed form computed by Python at 1,000 random points (ease_points.txt,
// made by make_ease_points.py): getRatio within 1e-12, and for the power eases also the ratio a tween
// computes inline in its render.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Ease;
  import com.glidekit.easing.ElasticIn;
  import com.glidekit.easing.ElasticInOut;
  import com.glidekit.easing.ElasticOut;
  import com.glidekit.easing.Linear;
  import com.glidekit.easing.Power0;
  import com.glidekit.easing.Power1;
  import com.glidekit.easing.Power2;

  public class oracle extends Sprite {
    private var eases:Object = {
      "Linear.ease": Linear.ease,
      "Power0.easeOut": Power0.easeOut, "Power0.easeIn": Power0.easeIn, "Power0.easeInOut": Power0.easeInOut,
      "Power1.easeOut": Power1.easeOut, "Power1.easeIn": Power1.easeIn, "Power1.easeInOut": Power1.easeInOut,
      "Power2.easeOut": Power2.easeOut, "Power2.easeIn": Power2.easeIn, "Power2.easeInOut": Power2.easeInOut,
      "ElasticIn.ease": ElasticIn.ease, "ElasticOut.ease": ElasticOut.ease, "ElasticInOut.ease": ElasticInOut.ease,
      "ElasticOut.config(1.5,0.4)": ElasticOut.ease.config(1.5, 0.4),
      "ElasticIn.config(0.5,0.2)": ElasticIn.ease.config(0.5, 0.2),
      "ElasticInOut.config(0,0)": ElasticInOut.ease.config(0, 0)
    };

    public function oracle() {
      var loader:URLLoader = new URLLoader();
      loader.addEventListener(Event.COMPLETE, function(event:Event):void { check(String(loader.data)); });
      loader.load(new URLRequest("ease_points.txt"));
    }

    private function check(text:String):void {
      var timeline:SimpleTimeline = new SimpleTimeline();
      Animation._rootTimeline._remove(timeline, true);
      timeline._timeline = null;
      var counts:Object = {};
      var worst:Object = {};
      var worstInline:Object = {};
      var names:Array = [];
      for each (var line:String in text.split("\n")) {
        if (line.length == 0) continue;
        var fields:Array = line.split(" ");
        var name:String = fields[0];
        var p:Number = Number(fields[1]);
        var expected:Number = Number(fields[2]);
        var ease:Ease = eases[name];
        if (!(name in counts)) {
          names.push(name);
          counts[name] = worst[name] = worstInline[name] = 0;
        }
        counts[name]++;
        worst[name] = Math.max(worst[name], Math.abs(ease.getRatio(p) - expected));
        if (ease._type != 0) {
          var tween:GlideLite = new GlideLite({x: 0}, 1, {x: 1, ease: ease});
          timeline.add(tween, 0);
          tween.render(p);
          worstInline[name] = Math.max(worstInline[name], Math.abs(tween.ratio - expected));
        }
      }
      for each (name in names) {
        trace(name, counts[name], "points: getRatio", worst[name] <= 1e-12 ? "within 1e-12" : "off by " + worst[name],
              eases[name]._type != 0 ? "inline " + (worstInline[name] <= 1e-12 ? "within 1e-12" : "off by " + worstInline[name])
                                     : "");
      }
    }
  }
}
