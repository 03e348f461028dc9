// A real drag of a clipboard between two sprites. The source starts it on a press; the object under
// the pointer (found by the hit test: the source, the target, the stage over nothing) hears enter, over
// and exit as the pointer crosses it; the target accepts the drop with a move whenever the drag enters
// it, so leaving it takes the acceptance back; the drop reads the clipboard, which dies with the
// drag's end. Every drag event bubbles to the stage, whose listener writes it. The drop and the end are
// the user's release of the button, so the general clipboard may be written there, and not while the
// pointer moves. Drag lines while no drag runs do nothing; a cancelled drag completes with "none".
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.ClipboardFormats;
  import lumio.desktop.NativeDragActions;
  import lumio.desktop.NativeDragManager;
  import lumio.desktop.NativeDragOptions;
  import lumio.display.DisplayObject;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;
  import lumio.events.NativeDragEvent;

  public class drag_events extends MovieClip {
    private var source:Sprite = box("source", 0, 0);
    private var target:Sprite = box("target", 60, 0);
    private var carried:Clipboard;
    private var options:NativeDragOptions = new NativeDragOptions();
    private var drags:int = 0;
    private var overs:int = 0;

    private static function box(name:String, x:Number, y:Number):Sprite {
      var sprite:Sprite = new Sprite();
      sprite.name = name;
      sprite.graphics.beginFill(0x3366CC);
      sprite.graphics.drawRect(0, 0, 40, 40);
      sprite.x = x;
      sprite.y = y;
      return sprite;
    }

    private function nameOf(object:Object):String {
      if (object == stage) return "stage";
      return object is DisplayObject ? DisplayObject(object).name : String(object);
    }

    public function drag_events() {
      addChild(source);
      addChild(target);
      options.allowLink = false;
      trace("supported", NativeDragManager.isSupported, "dragging", NativeDragManager.isDragging);
      source.addEventListener(MouseEvent.MOUSE_DOWN, startDrag);
      target.addEventListener(NativeDragEvent.NATIVE_DRAG_ENTER, acceptOnEnter);
      target.addEventListener(NativeDragEvent.NATIVE_DRAG_DROP, readDrop);
      target.addEventListener(NativeDragEvent.NATIVE_DRAG_OVER, function(e:NativeDragEvent):void {
        if (overs++ == 0) writeGeneralClipboard("while moving");
      });
      source.addEventListener(NativeDragEvent.NATIVE_DRAG_COMPLETE, afterDrag);
      for each (var type:String in [NativeDragEvent.NATIVE_DRAG_START, NativeDragEvent.NATIVE_DRAG_ENTER,
                                    NativeDragEvent.NATIVE_DRAG_OVER, NativeDragEvent.NATIVE_DRAG_EXIT,
                                    NativeDragEvent.NATIVE_DRAG_DROP, NativeDragEvent.NATIVE_DRAG_UPDATE,
                                    NativeDragEvent.NATIVE_DRAG_COMPLETE]) {
        stage.addEventListener(type, writeEvent);
      }
    }

    private function writeEvent(e:NativeDragEvent):void {
      trace(" ", e.type, nameOf(e.target), "at", Math.round(e.localX), Math.round(e.localY), "action", e.dropAction,
            "button", e.buttonDown, "carries", e.clipboard == carried, e.allowedActions == options);
    }

    private function startDrag(e:MouseEvent):void {
      drags++;
      carried = new Clipboard();
      carried.setData(ClipboardFormats.TEXT_FORMAT, "carried " + drags);
      NativeDragManager.doDrag(source, carried, null, null, options);
      trace("drag", drags, "dragging", NativeDragManager.isDragging, "initiator",
            nameOf(NativeDragManager.dragInitiator), "action", NativeDragManager.dropAction, "alive", carried.alive);
      // One drag at a time: a second start while one runs is ignored.
      var other:Clipboard = new Clipboard();
      NativeDragManager.doDrag(target, other);
      trace("second start ignored", nameOf(NativeDragManager.dragInitiator), other.alive);
    }

    private function acceptOnEnter(e:NativeDragEvent):void {
      NativeDragManager.acceptDragDrop(target);
      NativeDragManager.dropAction = NativeDragActions.LINK;
      trace("accepted; link not allowed:", NativeDragManager.dropAction);
      NativeDragManager.dropAction = NativeDragActions.MOVE;
    }

    private function readDrop(e:NativeDragEvent):void {
      trace("dropped", e.clipboard.getData(ClipboardFormats.TEXT_FORMAT), "alive", e.clipboard.alive);
      writeGeneralClipboard("on the drop");
    }

    private static function writeGeneralClipboard(when:String):void {
      try {
        trace("general clipboard written " + when, Clipboard.generalClipboard.setData(ClipboardFormats.TEXT_FORMAT, when));
      } catch (error:Error) {
        trace("general clipboard " + when + ":", error.name, error.errorID);
      }
    }

    // The drag is over when its initiator hears of its end.
    private function afterDrag(e:NativeDragEvent):void {
      trace("drag", drags, "over: dragging", NativeDragManager.isDragging, "initiator", NativeDragManager.dragInitiator,
            "action", NativeDragManager.dropAction, "alive", carried.alive);
      try {
        carried.getData(ClipboardFormats.TEXT_FORMAT);
      } catch (error:Error) {
        trace("reading it:", error.name, error.message);
      }
    }
  }
}
