// Typed text and text links (TextEvent), raw data received as text (DataEvent) and input-method
// composition (IMEEvent). The native half of TextEvent, shared by every subclass (the error events
// included), holds a copy of the key record of the key press that typed the text, so that a clone
// made by TextEvent.clone still carries it. The IME client is typed Object until the input-method
// interfaces exist.
package lumio.events {
  [native(cls="TextEventClass", instance="TextEventObject", methods="auto")]
  public class TextEvent extends Event {
    public static const LINK:String = "link";
    public static const TEXT_INPUT:String = "textInput";

    private var m_text:String;

    public function TextEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, text:String = "") {
      super(type, bubbles, cancelable);
      m_text = text;
    }

    public function get text():String { return m_text; }
    public function set text(value:String):void { m_text = value; }

    // Gives this event its own copy of the source's key record; a source without one changes nothing.
    public native function copyNativeData(source:TextEvent):void;

    override public function clone():Event {
      var copy:TextEvent = new TextEvent(type, bubbles, cancelable, m_text);
      copy.copyNativeData(this);
      return copy;
    }

    override public function toString():String {
      return formatToString("TextEvent", "type", "bubbles", "cancelable", "eventPhase", "text");
    }
  }

  public class DataEvent extends TextEvent {
    public static const DATA:String = "data";
    public static const UPLOAD_COMPLETE_DATA:String = "uploadCompleteData";

    public function DataEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, data:String = "") {
      super(type, bubbles, cancelable, data);
    }

    // The inherited text under another name: one value.
    public function get data():String { return text; }
    public function set data(value:String):void { text = value; }

    override public function clone():Event {
      return new DataEvent(type, bubbles, cancelable, data);
    }

    override public function toString():String {
      return formatToString("DataEvent", "type", "bubbles", "cancelable", "eventPhase", "data");
    }
  }

  public class IMEEvent extends TextEvent {
    public static const IME_COMPOSITION:String = "imeComposition";
    public static const IME_START_COMPOSITION:String = "imeStartComposition";

    private var m_imeClient:Object;

    public function IMEEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false, text:String = "",
                             imeClient:Object = null) {
      super(type, bubbles, cancelable, text);
      m_imeClient = imeClient;
    }

    public function get imeClient():Object { return m_imeClient; }
    public function set imeClient(value:Object):void { m_imeClient = value; }

    override public function clone():Event {
      return new IMEEvent(type, bubbles, cancelable, text, imeClient);
    }

    override public function toString():String {
      return formatToString("IMEEvent", "type", "bubbles", "cancelable", "eventPhase", "text", "imeClient");
    }
  }
}
