// Remote notifications on the host's stand-in push service: the supported styles (one vector, kept);
// options keep only style names; a subscription whose vector holds another word registers nothing,
// one with the options' styles (or none) answers the token on the next run-loop turn; a notifier with
// two "notification" and one "token" listener hears each answer once, one whose listener went hears
// nothing; payloads arrive with their values as text, a failure as "status"; once its listeners are
// gone, a notifier hears nothing more.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.RemoteNotificationEvent;
  import lumio.events.StatusEvent;
  import lumio.notifications.RemoteNotifier;
  import lumio.notifications.RemoteNotifierSubscribeOptions;

  public class remote_notifications extends MovieClip {
    private var listening:RemoteNotifier = new RemoteNotifier();
    private var quiet:RemoteNotifier = new RemoteNotifier();
    private var options:RemoteNotifierSubscribeOptions = new RemoteNotifierSubscribeOptions();
    private var frame:int = 0;

    public function remote_notifications() {
      var styles:Vector.<String> = RemoteNotifier.supportedNotificationStyles;
      trace("styles", styles, styles === RemoteNotifier.supportedNotificationStyles);
      options.notificationStyles = new <String>["badge", "bogus", "alert"];
      trace("options", options.notificationStyles);
      options.notificationStyles.push("bogus");
      listening.addEventListener(RemoteNotificationEvent.NOTIFICATION, first);
      listening.addEventListener(RemoteNotificationEvent.NOTIFICATION, second);
      listening.addEventListener(RemoteNotificationEvent.TOKEN, token);
      listening.addEventListener(StatusEvent.STATUS, status);
      quiet.addEventListener(StatusEvent.STATUS, status);
      quiet.removeEventListener(StatusEvent.STATUS, status);
      listening.subscribe(options);
      trace("subscribed with", options.notificationStyles);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      ++frame;
      trace("frame", frame);
      if (frame == 2) {
        options.notificationStyles = options.notificationStyles;
        listening.subscribe(options);
        trace("subscribed with", options.notificationStyles);
      } else if (frame == 3) {
        quiet.subscribe();
        trace("quiet subscribed");
      } else if (frame == 6) {
        listening.removeEventListener(RemoteNotificationEvent.NOTIFICATION, first);
        listening.removeEventListener(RemoteNotificationEvent.NOTIFICATION, second);
        listening.removeEventListener(RemoteNotificationEvent.TOKEN, token);
        listening.removeEventListener(StatusEvent.STATUS, status);
        listening.unsubscribe();
        trace("listeners removed, unsubscribed");
      }
    }

    private function first(event:RemoteNotificationEvent):void {
      trace("notification", event.type, event.bubbles, event.cancelable, event.tokenId);
      trace("  aps", event.data.aps, "message", event.data.message, "badge", event.data.badge, typeof event.data.badge);
    }

    private function second(event:RemoteNotificationEvent):void {
      trace("second listener", event.data.message);
    }

    private function token(event:RemoteNotificationEvent):void {
      trace("token", event.tokenId, event.data, event.bubbles, event.cancelable);
    }

    private function status(event:StatusEvent):void {
      trace("status", event.code, event.level);
    }
  }
}
