// Printing, which this platform does not support: PrintJob keeps the desktop shape so that scripts
// compile and run, answers every query with an empty value and refuses every printing step with its
// numbered error.
package lumio.printing {
  import lumio.display.Sprite;
  import lumio.events.EventDispatcher;
  import lumio.errors.IOError;
  import lumio.errors.IllegalOperationError;
  import lumio.geom.Rectangle;

  public final class PaperSize {
    public static const LETTER:String = "letter";
    public static const LEGAL:String = "legal";
    public static const EXECUTIVE:String = "executive";
    public static const STATEMENT:String = "statement";
    public static const FOLIO:String = "folio";
    public static const ENV_10:String = "env_10";
    public static const ENV_MONARCH:String = "env_monarch";
    public static const A4:String = "a4";
    public static const A5:String = "a5";
    public static const A6:String = "a6";
    public static const ENV_B5:String = "env_b5";
    public static const JIS_B5:String = "jis_b5";
    public static const ENV_DL:String = "env_dl";
    public static const ENV_C5:String = "env_c5";
    public static const CHOUKEI3GOU:String = "choukei3gou";
    public static const CHOUKEI4GOU:String = "choukei4gou";
    public static const ENV_PERSONAL:String = "env_personal";
  }

  public final class PrintMethod {
    public static const AUTO:String = "auto";
    public static const VECTOR:String = "vector";
    public static const BITMAP:String = "bitmap";
  }

  public final class PrintJobOrientation {
    public static const LANDSCAPE:String = "landscape";
    public static const PORTRAIT:String = "portrait";
  }

  public class PrintJobOptions {
    public var printAsBitmap:Boolean = false;
    public var pixelsPerInch:Number;
    private var _printMethod:String = null;

    public function PrintJobOptions(printAsBitmap:Boolean = false) {
      pixelsPerInch = NaN;
      super();
      this.printAsBitmap = printAsBitmap;
    }

    public function get printMethod():String { return _printMethod; }
    // The value is kept even when it is refused.
    public function set printMethod(value:String):void {
      _printMethod = value;
      if (value != PrintMethod.AUTO && value != PrintMethod.VECTOR && value != PrintMethod.BITMAP) {
        Error.throwError(ArgumentError, 2008, "printMethod");
      }
    }
  }

  public final class PrintUIOptions {
    public var minPage:uint = 0;
    public var maxPage:uint = 0;
    public var disablePageRange:Boolean = false;

    public function PrintUIOptions() {}
  }

  public class PrintJob extends EventDispatcher {
    private var stubProperties:Object;

    public function PrintJob() {
      stubProperties = null;
      super();
      initStubProperties();
      setStubProperty("orientation", null);
      setStubProperty("printer", null);
      setStubProperty("jobName", null);
    }

    public static function get isSupported():Boolean { return false; }
    public static function get active():Boolean { return false; }
    public static function get supportsPageSetupDialog():Boolean { return false; }
    public static function get printers():Vector.<String> { return null; }

    private function initStubProperties():void { stubProperties = new Object(); }
    public function getStubProperty(name:String):* { return stubProperties[name]; }
    public function setStubProperty(name:String, value:*):* { stubProperties[name] = value; }

    public function get orientation():String { return getStubProperty("orientation"); }
    public function set orientation(value:String):void { setStubProperty("orientation", value); }
    public function get printer():String { return getStubProperty("printer"); }
    public function set printer(value:String):void { setStubProperty("printer", value); }
    public function get jobName():String { return getStubProperty("jobName"); }
    public function set jobName(value:String):void { setStubProperty("jobName", value); }

    public function get copies():int { return 0; }
    public function set copies(value:int):void {}
    public function get firstPage():int { return 0; }
    public function get lastPage():int { return 0; }
    public function get pageWidth():int { return 0; }
    public function get pageHeight():int { return 0; }
    public function get paperWidth():int { return 0; }
    public function get paperHeight():int { return 0; }
    public function get isColor():Boolean { return false; }
    public function get maxPixelsPerInch():Number { return 0; }
    public function get paperArea():Rectangle { return null; }
    public function get printableArea():Rectangle { return null; }

    public function start():Boolean { Error.throwError(IOError, 2055); return false; }
    public function start2(uiOptions:PrintUIOptions = null, showPrintDialog:Boolean = true):Boolean {
      Error.throwError(IOError, 2055);
      return false;
    }
    public function send():void { Error.throwError(IOError, 2056); }
    public function addPage(sprite:Sprite, printArea:Rectangle = null, options:PrintJobOptions = null,
                            frameNum:int = 0):void {
      Error.throwError(IOError, 2057);
    }
    public function showPageSetupDialog():Boolean { Error.throwError(IllegalOperationError, 2037); return false; }
    public function terminate():void {}
    public function selectPaperSize(paperSize:String):void {}
  }
}
