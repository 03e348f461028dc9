// Events of device services: push notifications and their token, permission answers, game
// controllers coming and going, and whether vsync can be switched. A notification or controller
// event clones and prints as a plain Event. The device is typed Object until the game input
// classes exist.
package lumio.events {
  public final class RemoteNotificationEvent extends Event {
    public static const NOTIFICATION:String = "notification";
    public static const TOKEN:String = "token";

    private var m_data:Object;
    private var m_tokenId:String;

    public function RemoteNotificationEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                            data:Object = null, tokenId:String = null) {
      m_data = null;
      super(type, bubbles, cancelable);
      m_data = data;
      m_tokenId = tokenId;
    }

    public function get data():Object { return m_data; }
    public function get tokenId():String { return m_tokenId; }
  }

  public final class PermissionEvent extends Event {
    public static const PERMISSION_STATUS:String = "permissionStatus";

    private var m_status:String;

    public function PermissionEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                    status:String = "denied") {
      super(type, bubbles, cancelable);
      m_status = status;
    }

    public function get status():String { return m_status; }

    override public function clone():Event {
      return new PermissionEvent(type, bubbles, cancelable, status);
    }

    override public function toString():String {
      return formatToString("PermissionEvent", "type", "bubbles", "cancelable", "status");
    }
  }

  public final class GameInputEvent extends Event {
    public static const DEVICE_ADDED:String = "deviceAdded";
    public static const DEVICE_REMOVED:String = "deviceRemoved";
    public static const DEVICE_UNUSABLE:String = "deviceUnusable";

    private var _device:Object;

    public function GameInputEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                   device:Object = null) {
      super(type, bubbles, cancelable);
      _device = device;
    }

    public function get device():Object { return _device; }
  }

  public class VsyncStateChangeAvailabilityEvent extends Event {
    public static const VSYNC_STATE_CHANGE_AVAILABILITY:String = "vSyncStateChangeAvailability";

    private var m_available:Boolean;

    public function VsyncStateChangeAvailabilityEvent(type:String, bubbles:Boolean = false, cancelable:Boolean = false,
                                                      available:Boolean = false) {
      super(type, bubbles, cancelable);
      m_available = available;
    }

    public function get available():Boolean { return m_available; }

    override public function clone():Event {
      return new VsyncStateChangeAvailabilityEvent(type, bubbles, cancelable, available);
    }

    override public function toString():String {
      return formatToString("VsyncStateChangeAvailabilityEvent", "type", "bubbles", "cancelable", "available");
    }
  }
}
