// The walks that tweens carry, on the movie's frames (30 a second, one game tick each): the hero's
// "goto2" and "setGoto" and the player's "goto2" and "setGoto2" (with an ease), each 24 animation
// frames (one second) to x 240, then a marker; and a hero whose "goto2" is reset halfway, which stops
// where it is and never reaches its marker. Each line: the frame of the marker and x then.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import pondwick.core.DataSaverBin;
  import pondwick.core.ImageCollections;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SRoot;
  import pondwick.graphics.TreeAnim;
  import skylark.display.Quad;

  public class hero_tween_walks extends Sprite {
    private var _root:SRoot;
    private var _frame:int = 0;
    private var _ticked:Array = [];
    private var _images:Object = {"red": new Quad(4, 4, 0xff0000)};

    public function hero_tween_walks() {
      DataSaverBin.instance.init();
      _root = new SRoot();
      ImageCollections.instance.loadCollectionD("treetests");
      for each (var verb:String in ["goto2", "setGoto"]) {
        var hero:PondwickCharacter = new PondwickCharacter();
        hero.setTargetAssets(null, _images);
        hero.mrkniAllow(false);
        hero.addQueue(verb == "goto2" ? ["goto2", "a20r1", {"x": 240, "y": 0}, 24] : ["setGoto", "a20r1", 240, 0, 24]);
        hero.addQueue(["function", marker("hero " + verb, hero), 0]);
        hero.runQueue();
        _ticked.push(hero.tickShortNames);
      }
      for each (var command:Array in [["goto2", "a20r1", {"x": 240, "y": 0}, 24], ["setGoto2", "a20r1", 240, 0, 24, 2]]) {
        var player:TreeAnim = new TreeAnim();
        player.setTargetAssets(null, _images);
        player.addQueue(command);
        player.addQueue(["function", marker("player " + command[0], player), 0]);
        player.runQueue();
        _ticked.push(player.tick);
      }
      var stopped:PondwickCharacter = new PondwickCharacter();
      stopped.setTargetAssets(null, _images);
      stopped.mrkniAllow(false);
      stopped.addQueue(["goto2", "a20r1", {"x": 240, "y": 0}, 24]);
      stopped.addQueue(["function", marker("reset hero", stopped), 0]);
      stopped.runQueue();
      _ticked.push(function ():void {
        stopped.tickShortNames();
        if (_frame == 15) {
          stopped.resetQueue();
          trace("reset hero stopped at frame", _frame, "x", stopped.x > 0 && stopped.x < 240 ? "between" : stopped.x);
        }
        if (_frame == 50) trace("reset hero at frame 50: x unchanged", stopped.x > 0 && stopped.x < 240, "timer", stopped.timerQueue);
      });
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function marker(name:String, walker:Object):Function {
      return function ():void { trace(name, "arrives at frame", _frame, "x", walker.x); };
    }

    private function onFrame(event:Event):void {
      _frame += 1;
      _root.tick();
      for each (var tick:Function in _ticked) tick();
    }
  }
}
