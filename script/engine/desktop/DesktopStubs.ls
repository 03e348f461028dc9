// The desktop classes with no engine behind them on this platform: external processes and the
// application updater answer "not supported", and the file-promise wrapper adapts a script file
// promise to the drag-and-drop and clipboard natives, which do nothing here.
package lumio.desktop {
  import lumio.errors.IllegalOperationError;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.events.IEventDispatcher;
  import lumio.utils.IDataInput;

  public class NativeProcess extends EventDispatcher {
    public function NativeProcess() {
      super();
    }

    public static function get isSupported():Boolean { return false; }

    public function start(info:NativeProcessStartupInfo):void {
      Error.throwError(Error, 3219, "Not supported in current profile.");
    }

    public function get standardOutput():IDataInput { return null; }
    public function get standardInput():Object { return null; }
    public function get standardError():IDataInput { return null; }
    public function get running():Boolean { return false; }
    public function closeInput():void {}
    public function exit(force:Boolean = false):void {}
  }

  public class NativeProcessStartupInfo {
    public function NativeProcessStartupInfo() {
      super();
    }

    public function get executable():Object { return null; }
    public function set executable(value:Object):void {}
    public function get workingDirectory():Object { return null; }
    public function set workingDirectory(value:Object):void {}
    public function get arguments():Vector.<String> { return null; }
    public function set arguments(value:Vector.<String>):void {}
  }

  public class Updater {
    public function Updater() {
      super();
    }

    public static function get isSupported():Boolean { return false; }

    public function update(airFile:Object, version:String):void {
      throw new IllegalOperationError("This method is not supported in this profile.", 0);
    }
  }

  internal class FilePromiseWrapper {
    private var _filePromise:IFilePromise;
    private var _dataSource:IDataInput;

    public function FilePromiseWrapper(filePromise:IFilePromise) {
      super();
      _filePromise = filePromise;
      nativeInitMethodClosures(open, close, reportError, function():String { return relativePath; },
                               function():Boolean { return isAsync; });
    }

    public function get filePromise():IFilePromise { return _filePromise; }
    public function get relativePath():String { return _filePromise.relativePath; }
    public function get isAsync():Boolean { return _filePromise.isAsync; }
    public function reportError(e:ErrorEvent):void { _filePromise.reportError(e); }

    public function open():IDataInput {
      _dataSource = _filePromise.open();
      if (_filePromise.isAsync) registerEventHandlers(IEventDispatcher(_dataSource));
      return _dataSource;
    }

    public function close():void {
      if (_filePromise.isAsync) unregisterEventHandlers(_dataSource as IEventDispatcher);
      _filePromise.close();
    }

    private function registerEventHandlers(dispatcher:IEventDispatcher):void {
      dispatcher.addEventListener("open", onDataSourceEvent);
      dispatcher.addEventListener("close", onDataSourceEvent);
      dispatcher.addEventListener("complete", onDataSourceEvent);
      dispatcher.addEventListener("progress", onDataSourceProgress);
      dispatcher.addEventListener("socketData", onDataSourceProgress);
      dispatcher.addEventListener("ioError", onDataSourceIOError);
      dispatcher.addEventListener("securityError", onDataSourceSecurityError);
      dispatcher.addEventListener("httpStatus", onHTTPStatus);
      dispatcher.addEventListener("httpResponseStatus", onHTTPStatus);
    }

    private function unregisterEventHandlers(dispatcher:IEventDispatcher):void {
      dispatcher.removeEventListener("open", onDataSourceEvent);
      dispatcher.removeEventListener("close", onDataSourceEvent);
      dispatcher.removeEventListener("complete", onDataSourceEvent);
      dispatcher.removeEventListener("progress", onDataSourceProgress);
      dispatcher.removeEventListener("socketData", onDataSourceProgress);
      dispatcher.removeEventListener("ioError", onDataSourceIOError);
      dispatcher.removeEventListener("securityError", onDataSourceSecurityError);
      dispatcher.removeEventListener("httpStatus", onHTTPStatus);
      dispatcher.removeEventListener("httpResponseStatus", onHTTPStatus);
    }

    private function onDataSourceEvent(e:Event):void { nativeOnDataSourceEvent(e.type); }

    private function onDataSourceProgress(e:Object):void {
      nativeOnDataSourceProgress(int(e.bytesLoaded), int(e.bytesTotal));
    }

    private function onDataSourceIOError(e:ErrorEvent):void { nativeOnDataSourceIOError(e.text, e.errorID, e); }
    private function onDataSourceSecurityError(e:ErrorEvent):void {
      nativeOnDataSourceSecurityError(e.text, e.errorID, e);
    }
    private function onHTTPStatus(e:Object):void { nativeOnHTTPStatus(e.status, e); }

    // The drag-and-drop and clipboard machinery that would take the data does not exist here.
    private function nativeInitMethodClosures(open:Function, close:Function, reportError:Function,
                                              relativePath:Function, isAsync:Function):void {}
    private function nativeOnDataSourceEvent(type:String):void {}
    private function nativeOnDataSourceProgress(bytesLoaded:int, bytesTotal:int):void {}
    private function nativeOnDataSourceIOError(text:String, errorID:int, event:Object):void {}
    private function nativeOnDataSourceSecurityError(text:String, errorID:int, event:Object):void {}
    private function nativeOnHTTPStatus(status:int, event:Object):void {}
  }
}
