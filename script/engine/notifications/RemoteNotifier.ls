// Push notifications: subscribe with the styles wanted, then hear "token" (the device token as text),
// "notification" (a payload whose values arrive as text) and "status" (the registration failed).
package lumio.notifications {
  import lumio.events.EventDispatcher;

  [native(cls="RemoteNotifierClass", instance="RemoteNotifierObject", methods="auto", create="instance")]
  public class RemoteNotifier extends EventDispatcher {
    private static var supportedStyles:Vector.<String>;

    public function RemoteNotifier() {
      super();
    }

    // Made once and kept.
    public static function get supportedNotificationStyles():Vector.<String> {
      if (supportedStyles == null) {
        supportedStyles = new <String>[NotificationStyle.ALERT, NotificationStyle.SOUND, NotificationStyle.BADGE];
      }
      return supportedStyles;
    }

    public function subscribe(options:RemoteNotifierSubscribeOptions = null):void {
      subscribeStyles(options != null ? options.notificationStyles : null);
    }

    public native function unsubscribe():void;
    private native function subscribeStyles(styles:Vector.<String>):void;
  }
}
