// The system functions: memory figures (whole pages, free memory within what is committed; each read
// is its own, since other threads allocate from the same heap between two reads), the fixed
// answers, the code-page switch, collection requests, XML disposal, the clipboard's rules, and an exit
// refused without the host's permission.
package {
  import lumio.display.MovieClip;
  import lumio.system.System;

  public class system_functions extends MovieClip {
    public function system_functions() {
      var total:Number = System.totalMemoryNumber;
      trace("total", total > 0, total % 4096, System.totalMemory % 4096, "free", System.freeMemory >= 0,
            System.freeMemory % 4096, "private", System.privateMemory > 0, System.privateMemory % 4096);
      trace("cpu", System.processCPUUsage, "vm", System.vmVersion);
      trace("code page", System.useCodePage);
      System.useCodePage = true;
      trace("code page", System.useCodePage);
      System.useCodePage = false;
      System.gc();
      for each (var imminence:Number in [0, 0.5, 5, NaN]) System.pauseForGCIfCollectionImminent(imminence);
      System.pauseForGCIfCollectionImminent();
      var xml:XML = <a><b>text</b></a>;
      System.disposeXML(xml);
      System.disposeXML(null);
      trace("disposed");
      System.pause();
      System.resume();
      // Outside a user's input, code of this movie's sandbox may not set the clipboard.
      var calls:Array = [function():void { System.setClipboard(null); }, function():void { System.setClipboard("copied"); },
                         function():void { System.exit(3); }];
      for each (var call:Function in calls) {
        try {
          call();
          trace("no error");
        } catch (error:Error) {
          trace(error.name, error.errorID, error.message);
        }
      }
    }
  }
}
