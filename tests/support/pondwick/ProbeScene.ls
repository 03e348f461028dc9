// A level scene for the game's tests: it opens the base's hitbox, pointer, button, quake and idle
// operations to the test and traces each dispatch with the pointer strings the level would read.
package pondwicksupport {
  import pondwick.core.LevelScene;
  import pondwick.core.MouseManager;

  public class ProbeScene extends LevelScene {
    public var dispatches:int = 0;
    // Called by the dispatcher after it traced, when set.
    public var onClick:Function;

    public function ProbeScene() { super(); }

    public function tables():void { addHitboxes(); }
    public function clearTables():void { clearHitboxes(); }

    public function declare(name:String, x:int, y:int, w:int = 100, h:int = 100, type:String = "circle",
                            active:Boolean = true, cursor:String = "kr"):void {
      addHitbox(name, x, y, w, h, type, active, cursor);
    }

    public function get names():Vector.<String> { return hitnames; }
    public function absolute(value:int):int { return bitabs(value); }

    public static function pointAt(x:Number, y:Number):void {
      MouseManager.mMouseX = x;
      MouseManager.mMouseY = y;
    }

    public function press(x:Number, y:Number):void {
      pointAt(x, y);
      MouseManager.mDown = true;
      hitboxDownHandler();
    }

    public function release(x:Number, y:Number):void {
      pointAt(x, y);
      MouseManager.mDown = false;
      hitboxClickHandler();
    }

    public function move(x:Number, y:Number):void {
      pointAt(x, y);
      hitboxMoveHandler();
    }

    // The hitbox (or button) the last handler found under the pointer, null for none.
    public function get found():String { return isIn == "" ? null : isIn; }

    public function get pointer():String {
      return "isIn " + isIn + " isInDown " + isInDown + " isInClick " + isInClick + " clickTarget " + clickTarget +
             " previousClickTarget " + previousClickTarget;
    }

    override protected function processHitboxClick():void {
      dispatches += 1;
      trace("  dispatch " + dispatches + ": " + pointer);
      if (onClick != null) onClick(clickTarget);
    }

    public function interactionOn():void { addInteraction(); }
    public function interactionOff(endLevel:Boolean = false):void { removeInteraction(endLevel); }

    public function setButtons(images:Object):void { setButtonCd(images); }
    public function show(buttonData:Array):void { displayButtons(buttonData); }
    public function hide(atOnce:Boolean):void { hideButtons(atOnce); }
    public function pressButtons(x:Number, y:Number):void {
      pointAt(x, y);
      buttonClickHandler();
    }
    public function get shownButtons():Array { return buttons; }
    public function get shown():int { return buttonsVisible; }
    public function get hidingPending():Boolean { return autoHideButtonsTween != null; }

    public function get quakeState():String { return quakeCounter + "/" + quakeDuration + " mag " + quakeMag; }

    public function idles():void { createIdleQueue(); }
    public function idlesPlayed():void { createIdleQueueU(); }
  }
}
