// Status reports: a code and a level (StatusEvent), or an info object that carries them
// (NetStatusEvent). An unheard one whose level is "error" is reported as an uncaught error.
package lumio.events {
  public class StatusEvent extends Event {
    public static const STATUS:String = "status";

    private var m_code:String;
    private var m_level:String;

    public function StatusEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, code:String = "",
                                level:String = "") {
      super(type, bubbles, cancelable);
      m_code = code;
      m_level = level;
    }

    public function get code():String { return m_code; }
    public function set code(value:String):void { m_code = value; }
    public function get level():String { return m_level; }
    public function set level(value:String):void { m_level = value; }

    override public function clone():Event {
      return new StatusEvent(type, bubbles, cancelable, code, level);
    }

    override public function toString():String {
      return formatToString("StatusEvent", "type", "bubbles", "cancelable", "eventPhase", "code", "level");
    }
  }

  public class NetStatusEvent extends Event {
    public static const NET_STATUS:String = "netStatus";

    // Shared, never copied: a clone holds the same info object.
    private var m_info:Object;

    public function NetStatusEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                   info:Object = null) {
      m_info = null;
      super(type, bubbles, cancelable);
      m_info = info;
    }

    public function get info():Object { return m_info; }
    public function set info(value:Object):void { m_info = value; }

    override public function clone():Event {
      return new NetStatusEvent(type, bubbles, cancelable, info);
    }

    override public function toString():String {
      return formatToString("NetStatusEvent", "type", "bubbles", "cancelable", "eventPhase", "info");
    }
  }
}
