// Location from the input script's "sensor" lines: the permission flow (a request answered when the
// user answers, an answer given again at once to a later request, no answer without a request),
// muted and unmuted "status" events, locations and headings as "update" events, and PermissionError
// 3800 for the accuracy, pausing and interval calls while the location is not allowed.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.GeolocationEvent;
  import lumio.events.PermissionEvent;
  import lumio.events.StatusEvent;
  import lumio.sensors.Geolocation;

  public class geolocation extends MovieClip {
    private var sensor:Geolocation = new Geolocation();
    private var frame:int = 0;

    public function geolocation() {
      trace("supported", Geolocation.isSupported, "status", Geolocation.permissionStatus, "muted", sensor.muted);
      tryPermissionCalls();
      sensor.addEventListener(PermissionEvent.PERMISSION_STATUS, onPermission);
      sensor.addEventListener(StatusEvent.STATUS, onStatus);
      sensor.requestPermission();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function tryPermissionCalls():void {
      var calls:Array = [
        function():* { return sensor.desiredAccuracy; },
        function():* { sensor.desiredAccuracy = Geolocation.LOCATION_ACCURACY_KILOMETER; },
        function():* { return sensor.pausesLocationUpdatesAutomatically; },
        function():* { sensor.setRequestedUpdateInterval(20); }
      ];
      var answers:Array = [];
      for each (var call:Function in calls) {
        try {
          answers.push(call());
        } catch (e:Error) {
          answers.push(e.errorID + " " + e.message);
        }
      }
      trace("permission calls:", answers.join(" | "));
    }

    private function onPermission(event:PermissionEvent):void {
      trace("frame", frame, "permission", event.status, "now", Geolocation.permissionStatus, "muted", sensor.muted);
      if (event.status == "denied") {
        tryPermissionCalls();
        return;
      }
      if (sensor.hasEventListener(GeolocationEvent.UPDATE)) return;
      tryPermissionCalls();
      for each (var name:String in [Geolocation.LOCATION_ACCURACY_THREE_KILOMETERS, "nearby",
                                    Geolocation.LOCATION_ACCURACY_BEST_FOR_NAVIGATION]) {
        sensor.desiredAccuracy = name;
        trace("accuracy", name, "reads", sensor.desiredAccuracy);
      }
      sensor.pausesLocationUpdatesAutomatically = false;
      trace("pauses", sensor.pausesLocationUpdatesAutomatically, "always", sensor.locationAlwaysUsePermission);
      sensor.addEventListener(GeolocationEvent.UPDATE, onUpdate);
    }

    private function onStatus(event:StatusEvent):void {
      trace("frame", frame, "status", event.code, event.level, "muted", sensor.muted);
    }

    private function onUpdate(event:GeolocationEvent):void {
      trace("frame", frame, "update", event.latitude, event.longitude, event.altitude, event.horizontalAccuracy,
            event.verticalAccuracy, event.speed, event.heading, event.bubbles, event.cancelable);
    }

    private function onFrame(event:Event):void {
      frame++;
      // The answer already given is told again at once to a new request.
      if (frame == 11) {
        trace("frame", frame, "asking again");
        sensor.requestPermission();
      } else if (frame == 14) {
        tryPermissionCalls();
      }
    }
  }
}
