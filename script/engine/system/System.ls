// Process-level operations: memory figures, collection requests, exit, the clipboard shortcut, the
// code-page switch for loaded text and the VM version.
package lumio.system {
  [native(cls="SystemClass", methods="auto")]
  public final class System {
    private static var theIME:IME;

    public function System() {}

    // The master player's one input-method object, made on first use; null in a worker's player.
    public static function get ime():IME {
      var worker:Worker = Worker.current;
      if (worker != null && !worker.isPrimordial) return null;
      if (theIME == null) theIME = new IME();
      return theIME;
    }

    // Heap bytes in use, wrapping modulo 2^32.
    public static function get totalMemory():uint { return uint(totalMemoryNumber); }
    public static native function get totalMemoryNumber():Number;
    // Heap bytes committed but not in use.
    public static native function get freeMemory():Number;
    // The process's resident private bytes.
    public static native function get privateMemory():Number;
    // Only content from the engine maker's own site is told the CPU time; no content here is.
    public static function get processCPUUsage():Number { return 0; }
    public static native function get useCodePage():Boolean;
    public static native function set useCodePage(value:Boolean):void;
    public static function get vmVersion():String { return "2.1 sec torvel"; }

    // The player pauses and resumes on script's request only under a debugger, which this runtime never
    // runs: both do nothing.
    public static function pause():void {}
    public static function resume():void {}
    // In a worker, ends the worker; otherwise ends the process when it allows exits (SecurityError 2018
    // when not).
    public static native function exit(code:uint):void;
    // Asks for a full collection at the collector's next opportunity.
    public static native function gc():void;
    // Finishes the collection now when the allocation budget is used beyond imminence (0.25 to 1; NaN
    // is 0.75).
    public static native function pauseForGCIfCollectionImminent(imminence:Number = 0.75):void;
    // Frees the tree of an XML object at once; null does nothing.
    public static native function disposeXML(node:XML):void;
    // In the master player: TypeError 2007 for null, else the text goes to the platform clipboard.
    public static native function setClipboard(text:String):void;
  }
}
