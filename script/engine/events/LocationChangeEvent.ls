// Hosted web content moving, or about to move, to another location.
package lumio.events {
  public class LocationChangeEvent extends Event {
    public static const LOCATION_CHANGE:String = "locationChange";
    public static const LOCATION_CHANGING:String = "locationChanging";

    private var m_location:String;

    public function LocationChangeEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                        location:String = null) {
      super(type, bubbles, cancelable);
      m_location = location;
    }

    public function get location():String { return m_location; }
    public function set location(value:String):void { m_location = value; }

    override public function clone():Event {
      return new LocationChangeEvent(type, bubbles, cancelable, location);
    }

    override public function toString():String {
      return formatToString("LocationChangeEvent", "type", "bubbles", "cancelable", "eventPhase", "location");
    }
  }
}
