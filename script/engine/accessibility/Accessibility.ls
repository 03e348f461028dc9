// The accessibility classes, so that content written against them runs: no screen reader is ever
// attached, so nothing is active and nothing can be sent to one.
package lumio.accessibility {
  import lumio.display.DisplayObject;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Rectangle;
  import lumio.system.Worker;

  public final class Accessibility {
    private static const kFeatureNotAvailable:uint = 2014;

    public function Accessibility() {}

    public static function get active():Boolean { return false; }

    // Refused in the master player (IllegalOperationError 2014); a worker's player ignores it.
    public static function updateProperties():void {
      var worker:Worker = Worker.current;
      if (worker == null || worker.isPrimordial) Error.throwError(IllegalOperationError, kFeatureNotAvailable);
    }

    public static function sendEvent(source:DisplayObject, childID:uint, eventType:uint, nonHTML:Boolean = false):void {
      Error.throwError(IllegalOperationError, kFeatureNotAvailable);
    }
  }

  // What a screen reader would be told of a display object.
  public class AccessibilityProperties {
    public var name:String = "";
    public var description:String = "";
    public var shortcut:String = "";
    public var silent:Boolean = false;
    public var forceSimple:Boolean = false;
    public var noAutoLabeling:Boolean = false;

    public function AccessibilityProperties() {}
  }

  // The accessibility of a component, answered by its subclass; the role and the state must be
  // overridden (errors 2143 and 2144).
  public class AccessibilityImplementation {
    public var stub:Boolean = false;
    public var errno:uint = 0;

    public function AccessibilityImplementation() {}

    public function get_accRole(childID:uint):uint {
      Error.throwError(Error, 2143);
      return 0;
    }

    public function get_accState(childID:uint):uint {
      Error.throwError(Error, 2144);
      return 0;
    }

    public function get_accName(childID:uint):String { return null; }
    public function get_accValue(childID:uint):String { return null; }
    public function get_accDefaultAction(childID:uint):String { return null; }
    public function accDoDefaultAction(childID:uint):void {}
    public function accSelect(operation:uint, childID:uint):void {}
    public function isLabeledBy(labelBounds:Rectangle):Boolean { return false; }
    public function getChildIDArray():Array { return null; }
    public function get_accSelection():Array { return null; }
    public function accLocation(childID:uint):* { return null; }
    public function get_accFocus():uint { return 0; }
    // The subclass supplies both indexes as properties of its own.
    public function get_selectionAnchorIndex():* { return this["selectionAnchorIndex"]; }
    public function get_selectionActiveIndex():* { return this["selectionActiveIndex"]; }
  }
}
