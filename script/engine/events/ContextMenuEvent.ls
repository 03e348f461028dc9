// A context menu opening or one of its items chosen. The objects are typed Object until the
// display classes exist.
package lumio.events {
  public class ContextMenuEvent extends Event {
    public static const MENU_ITEM_SELECT:String = "menuItemSelect";
    public static const MENU_SELECT:String = "menuSelect";

    private var m_mouseTarget:Object;
    private var m_contextMenuOwner:Object;
    // Set by the player after construction; not carried by clone.
    private var m_isMouseTargetInaccessible:Boolean;

    public function ContextMenuEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                     mouseTarget:Object = null, contextMenuOwner:Object = null) {
      super(type, bubbles, cancelable);
      m_mouseTarget = mouseTarget;
      m_contextMenuOwner = contextMenuOwner;
    }

    public function get mouseTarget():Object { return m_mouseTarget; }
    public function set mouseTarget(value:Object):void { m_mouseTarget = value; }
    public function get contextMenuOwner():Object { return m_contextMenuOwner; }
    public function set contextMenuOwner(value:Object):void { m_contextMenuOwner = value; }
    public function get isMouseTargetInaccessible():Boolean { return m_isMouseTargetInaccessible; }
    public function set isMouseTargetInaccessible(value:Boolean):void { m_isMouseTargetInaccessible = value; }

    override public function clone():Event {
      return new ContextMenuEvent(type, bubbles, cancelable, mouseTarget, contextMenuOwner);
    }

    override public function toString():String {
      return formatToString("ContextMenuEvent", "type", "bubbles", "cancelable", "eventPhase", "mouseTarget",
                            "contextMenuOwner");
    }
  }
}
