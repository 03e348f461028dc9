// Taps from the input script on a 960x540 screen (the 1920x1080 design at half scale, the taps in
// screen pixels), at set frames, on a test level that replaces the stand-in once it is up: the
// level's dispatcher names each click and the one before; a tap on "sequence" switches interaction
// off while the hero's queue runs (a wait of 6 animation frames, 15 ticks, then a function that
// switches it on again), so the taps meanwhile print nothing; a tap on "game" hands the pointer to a
// minigame, whose clicks print until its "back" hitbox hands it back.
package {
  import lumio.events.Event;
  import pondwick.core.AppBase;
  import pondwick.core.LevelScene;
  import pondwick.core.PondwickCharacter;
  import pondwick.core.SRoot;
  import pondwick.core.entities.SceneEntity;
  import quenby.utils.Console;
  import pondwick.levels.LevelScenes;
  import pondwicksupport.LevelOneStandIn;

  public class input_taps extends PondwickiOS {
    public static var frame:int = 0;

    public function input_taps() {
      Console.echo = true;
      // The stand-in in place of level 1: the test checks the shell, not the level.
      LevelScenes.classes["01vstavani"] = LevelOneStandIn;
      super();
      var installed:Boolean = false;
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        frame += 1;
        var root:SRoot = AppBase.instance.sRoot;
        if (installed || root == null || root.scene == null || !AppBase.instance.isTick) return;
        installed = true;
        root.endScene();
        root.scene = new TapLevel();
        root.levelLayer.addChild(root.scene);
        root.scene.begin();
      });
    }
  }

  class TapLevel extends LevelScene {
    private var minigame:TapGame;

    override public function begin():void {
      super.begin();
      pondwick_character = new PondwickCharacter();
      pondwick_character.setTargetAssets(null, {});
      sceneLayer.addChild(pondwick_character);
      addHitboxes();
      addHitbox("door", 400, 400, 200, 200);
      addHitbox("game", 1400, 400, 300, 300, "square");
      addHitbox("sequence", 960, 800, 200, 200);
      addInteraction();
      trace("frame " + input_taps.frame + ": test level up");
    }

    override protected function processHitboxClick():void {
      trace("frame " + input_taps.frame + ": level click " + clickTarget + " after " + previousClickTarget);
      if (clickTarget == "sequence") {
        removeInteraction();
        pondwick_character.addQueue(["wait", 6]);
        pondwick_character.addQueue(["function", function():void {
          trace("frame " + input_taps.frame + ": queue done");
          addInteraction();
        }, 0]);
        pondwick_character.runQueue();
      } else if (clickTarget == "game") {
        removeInteraction();
        minigame = new TapGame(this);
        sceneLayer.addChild(minigame);
        minigame.start();
      }
    }

    override public function tick():void {
      super.tick();
      pondwick_character.tickShortNames();
    }

    public function minigameOver():void {
      sceneLayer.removeChild(minigame);
      minigame.end();
      minigame = null;
      addInteraction();
    }
  }

  class TapGame extends SceneEntity {
    public function TapGame(targetScene:LevelScene) { super(targetScene); }

    public function start():void {
      addHitboxes();
      addHitbox("left", 600, 540, 200, 200);
      addHitbox("right", 1300, 540, 200, 200);
      addHitbox("back", 100, 100, 100, 100, "square");
      addInteraction();
    }

    override protected function processHitboxClick():void {
      super.processHitboxClick();
      trace("frame " + input_taps.frame + ": minigame click " + clickTarget + " after " + previousClickTarget);
      if (clickTarget != "back") return;
      removeInteraction();
      TapLevel(levelScene).minigameOver();
    }
  }
}
