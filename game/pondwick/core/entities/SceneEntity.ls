// The base of the minigames that run inside a level scene. The level adds the entity to its picture
// (so it shakes with the level's quake) and the entity can take the pointer over from the level: it
// keeps hitboxes of its own, tested as the level's are, with its own three pointer handlers and
// cursors. It has the context buttons' fields but no button behaviour; minigames that want buttons
// override the empty operations.
package pondwick.core.entities {
  import pondwick.core.AppBase;
  import pondwick.core.Hitboxes;
  import pondwick.core.LevelScene;
  import pondwick.core.MouseManager;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.display.Sprite;

  public class SceneEntity extends Sprite {
    public var levelScene:LevelScene;
    public var hitboxes:Object;
    public var hitnames:Vector.<String>;
    protected var clickTarget:String;
    protected var previousClickTarget:String;
    protected var isIn:String;
    protected var isInteraction:Boolean = false;
    protected var cdButtons:Object;
    protected var buttonLayer:Sprite;
    protected var buttons:Array;
    protected var buttonsVisible:int = 0;
    protected var buttonFunctions:Vector.<Function>;
    protected var buttonOvers:Vector.<Boolean>;

    public function SceneEntity(targetScene:LevelScene) {
      super();
      levelScene = targetScene;
    }

    private static function get app():AppBase { return AppBase.instance; }
    private static function get sRoot():SRoot { return AppBase.instance.sRoot; }

    // The minigame's own step; its level calls it from its tick while the minigame runs.
    public function tick():void {}

    // Drops the hitbox tables; the handlers stay registered until the minigame removes them.
    public function end():void {
      if (hitnames == null) return;
      Hitboxes.clear(hitboxes, hitnames);
      hitnames = null;
      hitboxes = null;
    }

    public function setButtonCd(value:Object):void { cdButtons = value; }

    protected function addHitboxes():void {
      hitboxes = {};
      hitnames = new Vector.<String>();
      buttons = [];
    }

    // A light pulse for every release on a hitbox.
    protected function processHitboxClick():void {
      if (isIn != "" && app.IS_IOS_HAPTIC != 0) Object(app.globalRoot).triggerHaptic(1);
    }

    // Takes the pointer: the handlers once, however often it is asked.
    protected function addInteraction():void {
      if (isInteraction) return;
      Console.instance.write("ENTITY addInteraction");
      var input:MouseManager = MouseManager.instance;
      input.aBegin(hitboxDownHandler);
      input.aEnd(hitboxClickHandler);
      input.aMove(hitboxMoveHandler);
      setNormalCursor();
      hitboxMoveHandler();
      isInteraction = true;
    }

    protected function removeInteraction():void {
      Console.instance.write("ENTITY removeInteraction");
      var input:MouseManager = MouseManager.instance;
      input.rBegin(hitboxDownHandler);
      input.rEnd(hitboxClickHandler);
      input.rMove(hitboxMoveHandler);
      setZakazCursor();
      isInteraction = false;
    }

    protected function hitboxDownHandler():void {
      if (!app.isTick || hitnames == null) return;
      isIn = Hitboxes.find(hitboxes, hitnames) || "";
    }

    // A release on a hitbox makes it the click target and keeps the one before; a release on nothing
    // clears the target and keeps the one before as it was.
    protected function hitboxClickHandler():void {
      if (!app.isTick || app.isMenuClick || hitnames == null) return;
      var remembered:String = clickTarget;
      isIn = clickTarget = "";
      var hit:String = Hitboxes.find(hitboxes, hitnames);
      if (hit != null) {
        previousClickTarget = remembered;
        clickTarget = isIn = hit;
      }
      processHitboxClick();
    }

    // Off every hitbox the cursor turns normal, pressed or not; a cursor name other than "kr", "ks"
    // and "kn" leaves the cursor as it is.
    protected function hitboxMoveHandler():void {
      if (!app.isTick || hitnames == null) return;
      isIn = Hitboxes.find(hitboxes, hitnames) || "";
      if (buttonsVisible != 0) buttonMoveHandler();
      var box:Object = hitboxes[isIn];
      var cursor:String = isIn == "" ? "ks" : box == null ? "kr" : box.cursor;
      if (cursor == "kr") setButtonCursor();
      else if (cursor == "ks") setNormalCursor();
      else if (cursor == "kn") setMoveCursor();
      updateMoveCursor();
    }

    protected final function updateMoveCursor():void { sRoot.updateMoveCursor(); }
    public final function setMoveCursor():void { sRoot.setMoveCursor(); }
    protected final function resetMoveCursor():void { sRoot.resetMoveCursor(); }
    public final function setButtonCursor():void { sRoot.setButtonCursor(true, true); }
    public final function setNormalCursor():void { sRoot.setNormalCursor(true); }
    public final function setZakazCursor():void { sRoot.setZakazCursor(); }

    protected final function addHitbox(name:String, x:int, y:int, w:int = 100, h:int = 100, type:String = "circle",
                                       active:Boolean = true, cursor:String = "kr"):void {
      hitboxes[name] = Hitboxes.record(x, y, w, h, type, active, cursor);
      hitnames.push(name);
    }

    protected function bitabs(targetValue:int):int { return Hitboxes.bitabs(targetValue); }

    protected function displayButtons(buttonData:Array, position:String = "auto"):void {}
    protected function buttonClickHandler():void {}
    protected function buttonMoveHandler():void {}
    protected final function visibleButton(i:int):void { buttons[i].visible = true; }
    protected final function invisibleButton(i:int):void { buttons[i].visible = false; }
    protected function hideButtons(atOnce:Boolean = false):void {}
  }
}
