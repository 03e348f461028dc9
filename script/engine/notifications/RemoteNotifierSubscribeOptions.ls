// The notification styles a script asks for when it subscribes to remote notifications.
package lumio.notifications {
  public final class NotificationStyle {
    public static const ALERT:String = "alert";
    public static const SOUND:String = "sound";
    public static const BADGE:String = "badge";
  }

  public class RemoteNotifierSubscribeOptions {
    private var styles:Vector.<String>;

    public function RemoteNotifierSubscribeOptions() {
      super();
      notificationStyles = null;
    }

    // The kept vector itself: changing it changes the options.
    public function get notificationStyles():Vector.<String> { return styles; }
    // Keeps, in order, only the elements that are style names; null keeps none.
    public function set notificationStyles(value:Vector.<String>):void {
      styles = new Vector.<String>();
      for each (var style:String in value) {
        if (style === NotificationStyle.ALERT || style === NotificationStyle.SOUND || style === NotificationStyle.BADGE) {
          styles.push(style);
        }
      }
    }
  }
}
