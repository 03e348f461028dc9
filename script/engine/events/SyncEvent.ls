// A shared object's synchronisation: the list of the slots that changed.
package lumio.events {
  public class SyncEvent extends Event {
    public static const SYNC:String = "sync";

    // Shared with clones, not copied.
    private var m_changeList:Array;

    public function SyncEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                              changeList:Array = null) {
      super(type, bubbles, cancelable);
      m_changeList = changeList;
    }

    public function get changeList():Array { return m_changeList; }
    public function set changeList(value:Array):void { m_changeList = value; }

    override public function clone():Event {
      return new SyncEvent(type, bubbles, cancelable, changeList);
    }

    override public function toString():String {
      return formatToString("SyncEvent", "type", "bubbles", "cancelable", "eventPhase", "changeList");
    }
  }
}
