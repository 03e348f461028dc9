// The accessibility and input-method classes answer that nothing is active or supported; the master
// player has one IME object.
package {
  import lumio.accessibility.Accessibility;
  import lumio.accessibility.AccessibilityImplementation;
  import lumio.accessibility.AccessibilityProperties;
  import lumio.accessibility.ISearchableText;
  import lumio.accessibility.ISimpleTextSelection;
  import lumio.display.MovieClip;
  import lumio.errors.IllegalOperationError;
  import lumio.system.IME;
  import lumio.system.IMEConversionMode;
  import lumio.system.System;

  public class accessibility_ime extends MovieClip {
    public function accessibility_ime() {
      trace("active", Accessibility.active);
      var calls:Array = [function():* { Accessibility.updateProperties(); },
                         function():* { Accessibility.sendEvent(null, 0, 0); },
                         function():* { return new AccessibilityImplementation().get_accRole(0); },
                         function():* { return new AccessibilityImplementation().get_accState(0); }];
      for each (var call:Function in calls) {
        try {
          trace("answer", call());
        } catch (error:Error) {
          trace(error is IllegalOperationError ? "IllegalOperationError" : "Error", error.errorID, error.message);
        }
      }
      var properties:AccessibilityProperties = new AccessibilityProperties();
      trace("properties", "[" + properties.name + properties.description + properties.shortcut + "]", properties.silent,
            properties.forceSimple, properties.noAutoLabeling);
      var implementation:AccessibilityImplementation = new AccessibilityImplementation();
      trace("implementation", implementation.stub, implementation.errno, implementation.get_accName(0),
            implementation.isLabeledBy(null), implementation.getChildIDArray(), implementation.get_accFocus());
      IME.enabled = true;
      IME.conversionMode = IMEConversionMode.KOREAN;
      trace("ime", IME.isSupported, IME.enabled, IME.conversionMode, System.ime == System.ime, System.ime is IME);
      trace("text interfaces", ISearchableText, ISimpleTextSelection, this is ISearchableText);
      trace("modes", IMEConversionMode.ALPHANUMERIC_FULL, IMEConversionMode.JAPANESE_KATAKANA_HALF,
            IMEConversionMode.UNKNOWN);
    }
  }
}
