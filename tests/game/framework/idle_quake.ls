// The quake's steps as a table (both axes, across only, an odd length, a type that scales nothing, a
// new quake over a running one, the base's tick before any quake), which pulses only the picture
// layer; the strong haptic pulse a quake sends unless told not to or the device has none; the pulses
// levels ask for; the idle batches queued on the hero: the twenty idles once each in a random order,
// each after its own sound panned where the hero stands, the pauses between them; the hero playing a
// batch on the framework's placeholder animations and renewing it.
package {
  import lumio.events.Event;
  import pondwicksupport.ProbeScene;
  import pondwick.core.AppBase;
  import pondwick.core.ImageCollections;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.display.Sprite;
  import testsupport.show;

  public class idle_quake extends PondwickiOS {
    public function idle_quake() {
      super();
      var done:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (done || root == null || root.pondwickMenu == null) return;
        done = true;
        AppBase.instance.isTick = true;
        quakes();
        haptics();
        idles();
      });
    }

    private static function scales(scene:ProbeScene, ticks:int):String {
      var seen:Array = [];
      for (var i:int = 0; i < ticks; ++i) {
        scene.tick();
        var x:Number = Math.round(scene.sceneLayer.scaleX * 10000) / 10000;
        var y:Number = Math.round(scene.sceneLayer.scaleY * 10000) / 10000;
        seen.push(x == y ? String(x) : x + "/" + y);
      }
      return seen.join(" ");
    }

    private function quakes():void {
      AppBase.instance.IS_IOS_HAPTIC = 0;
      var scene:ProbeScene = new ProbeScene();
      scene.begin();
      trace("after begin:", scene.quakeState, "ticks:", scales(scene, 3));
      var rows:Array = [[[10], 12], [[5], 7], [[20, 30, 1], 6], [[20, 6, 2], 8], [[10, 4, 5], 6], [[0], 2]];
      for each (var row:Array in rows) {
        scene.quake.apply(scene, row[0]);
        trace("quake(" + row[0].join(", ") + "): " + scales(scene, row[1]) + " | " + scene.quakeState);
      }
      scene.quake(10);
      scales(scene, 4);
      scene.quake(4);
      trace("quake(4) over a running quake(10): " + scales(scene, 6));
      scene.quake(10);
      scene.tick();
      trace("picture at", scene.sceneLayer.scaleX, "pivot", scene.sceneLayer.pivotX, scene.sceneLayer.pivotY, "at",
            scene.sceneLayer.x, scene.sceneLayer.y, "buttons at", scene.buttonLayer.scaleX);
      scene.sceneLayer.addChild(new Sprite());
      scene.quake(10);
      scene.tick();
      scene.removeAllFromSceneLayer();
      trace("emptied layer: scale", scene.sceneLayer.scaleX, scene.sceneLayer.scaleY, "children", scene.sceneLayer.numChildren,
            "quake", scene.quakeState);
    }

    private function haptics():void {
      var app:AppBase = AppBase.instance;
      var scene:ProbeScene = new ProbeScene();
      Console.echo = true;
      trace("haptics off:");
      scene.quake(10);
      scene.triggerHaptic(2);
      scene.prepareHaptic(1);
      app.IS_IOS_HAPTIC = 1;
      trace("haptics on:");
      scene.quake(10);
      scene.quake(10, 10, 0, -1);
      scene.triggerHaptic(2);
      scene.prepareHaptic(1);
      app.IS_IOS_HAPTIC = 0;
      Console.echo = false;
    }

    private static function queued(hero:PondwickCharacter):Array {
      var records:Array = [];
      for each (var record:Array in hero.animQueue) records.push(record);
      return records;
    }

    private function idles():void {
      ImageCollections.instance.loadCollectionD("framework");
      var hero:PondwickCharacter = new PondwickCharacter();
      hero.setTargetAssets(null, {});
      hero.x = 480;
      var scene:ProbeScene = new ProbeScene();
      scene.pondwick_character = hero;
      scene.idles();
      var batch:Array = queued(hero);
      trace("setAnim batch:", batch.length, "records; opening", show(batch.slice(0, 3)));
      checkBatch(batch.slice(3, 83), "setAnim", "s00p", "pondo_sn_stoj");
      trace("  last:", batch[83][0], batch[83].length);
      play(hero);
      hero.remove();

      var played:PondwickCharacter = new PondwickCharacter();
      played.x = 1920;
      scene.pondwick_character = played;
      scene.idlesPlayed();
      batch = queued(played);
      trace("play batch:", batch.length, "records; opening", show(batch.slice(0, 3)));
      checkBatch(batch.slice(3), "play", "s00pu", "stoj");
      trace("  last:", batch[82][0]);
      played.remove();
    }

    // Runs the hero's queue tick by tick through the batch: the ticks to the first idle, then each
    // idle's start and the stand it returns to, and the queue renewed once the batch is done.
    private function play(hero:PondwickCharacter):void {
      var root:SRoot = AppBase.instance.sRoot;
      hero.runQueue();
      var shown:String = hero.pondwick_graphics.currentTimeLine;
      var firstIdle:int = -1;
      var idles:Array = [];
      var pauses:Array = [];
      var standSince:int = 0;
      var tick:int = 0;
      for (; tick < 16000 && idles.length < 20; ++tick) {
        root.tick();
        hero.tickShortNames();
        var now:String = hero.pondwick_graphics.currentTimeLine;
        if (now == shown) continue;
        if (now == "pondo_sn_stoj") {
          standSince = tick;
        } else {
          if (firstIdle < 0) firstIdle = tick;
          else pauses.push(tick - standSince);
          idles.push(int(now.substr(4)));
        }
        shown = now;
      }
      for (var more:int = 0; more < 3000 && hero.isPlayingQueue() < 60; ++more) {
        root.tick();
        hero.tickShortNames();
      }
      var order:Array = idles.concat();
      order.sort(Array.NUMERIC);
      pauses.sort(Array.NUMERIC);
      trace("  played by the hero: first idle after", firstIdle, "ticks; idles", order.join(","), "pauses of 300..597 ticks:",
            pauses[0] >= 300 && pauses[pauses.length - 1] <= 597, "renewed:", hero.isPlayingQueue() > 60);
    }

    // Each idle is its sound, the idle itself, the stand, a pause of 120 to 239 frames.
    private static function checkBatch(items:Array, verb:String, prefix:String, stand:String):void {
      var numbers:Array = [];
      var soundsMatch:Boolean = true;
      var shapes:Boolean = true;
      var shortest:int = int.MAX_VALUE;
      var longest:int = 0;
      var pans:Array = [];
      for (var i:int = 0; i < items.length; i += 4) {
        var sound:Array = items[i];
        var idle:Array = items[i + 1];
        var n:int = int(String(idle[1]).substr(prefix.length));
        numbers.push(n);
        soundsMatch = soundsMatch && sound[0] == "function" && sound[2] == 0 && sound[3][0] == "00postavani" + n;
        pans.push(show(sound[3].slice(1)));
        shapes = shapes && idle[0] == verb && show(idle) == show(verb == "play" ? ["play", prefix + n, -1] : ["setAnim", prefix + n, 0, -1]) &&
                 show(items[i + 2]) == show(["setAnim", stand, 0, 1]) && items[i + 3][0] == "wait";
        shortest = Math.min(shortest, items[i + 3][1]);
        longest = Math.max(longest, items[i + 3][1]);
      }
      numbers.sort(Array.NUMERIC);
      trace("  idles 1 to 20 once each:", numbers.join(",") == "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
            "sounds match:", soundsMatch, "records as expected:", shapes, "pauses within 120..239:",
            shortest >= 120 && longest <= 239, "sound arguments:", pans[0], "alike:", pans.join() == pans.map(function(p:*, i:int, a:*):* { return pans[0]; }).join());
    }
  }
}
