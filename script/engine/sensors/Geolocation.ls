// The device's location: "update" events with its position, accuracy, speed and heading, at most once
// per requested interval; "status" events when the location becomes muted or unmuted, and a
// "permissionStatus" event answering requestPermission. Only application content may make one
// (SecurityError 3205); the accuracy, pausing and interval calls need the location permission
// (PermissionError 3800).
package lumio.sensors {
  import lumio.events.EventDispatcher;

  [native(cls="GeolocationClass", instance="GeolocationObject", methods="auto")]
  public class Geolocation extends EventDispatcher {
    public static const LOCATION_ACCURACY_BEST_FOR_NAVIGATION:String = "locationAccuracyBestForNavigation";
    public static const LOCATION_ACCURACY_BEST:String = "locationAccuracyBest";
    public static const LOCATION_ACCURACY_NEAREST_TEN_METERS:String = "locationAccuracyNearestTenMeters";
    public static const LOCATION_ACCURACY_HUNDRED_METERS:String = "locationAccuracyHundredMeters";
    public static const LOCATION_ACCURACY_KILOMETER:String = "locationAccuracyKilometer";
    public static const LOCATION_ACCURACY_THREE_KILOMETERS:String = "locationAccuracyThreeKilometers";

    // The accuracies in the order the location source numbers them.
    private static const ACCURACIES:Array = [LOCATION_ACCURACY_BEST_FOR_NAVIGATION, LOCATION_ACCURACY_BEST,
                                             LOCATION_ACCURACY_NEAREST_TEN_METERS, LOCATION_ACCURACY_HUNDRED_METERS,
                                             LOCATION_ACCURACY_KILOMETER, LOCATION_ACCURACY_THREE_KILOMETERS];

    public function Geolocation() {
      super();
      ctor();
    }

    public static native function get isSupported():Boolean;
    // "unknown", "granted", "onlyWhenInUse" or "denied".
    public static native function get permissionStatus():String;
    // True while the location is not available: not authorised, or use of it denied.
    public native function get muted():Boolean;
    // Milliseconds between deliveries, at least 15 (fractions dropped); ArgumentError 1508 when negative.
    public native function setRequestedUpdateInterval(interval:Number):void;
    // Asks the user for the location permission; the answer arrives as a "permissionStatus" event.
    public native function requestPermission():void;

    public native function get locationAlwaysUsePermission():Boolean;
    public native function set locationAlwaysUsePermission(value:Boolean):void;
    public native function get pausesLocationUpdatesAutomatically():Boolean;
    public native function set pausesLocationUpdatesAutomatically(value:Boolean):void;

    public function get desiredAccuracy():String {
      return ACCURACIES[getDesiredAccuracyIndex()];
    }
    // A name outside the six selects the best accuracy.
    public function set desiredAccuracy(value:String):void {
      var index:int = ACCURACIES.indexOf(value);
      setDesiredAccuracyIndex(index < 0 ? 1 : index);
    }

    private native function getDesiredAccuracyIndex():int;
    private native function setDesiredAccuracyIndex(index:int):void;
    private native function ctor():void;
  }
}
