// Loads a movie or an image into the display list. The native half loads; written here are the
// preparation of the loader context, the refusal of the child-management methods (a loader has only
// its content), and loading from a file promise, whose stream is fed to the native loader in chunks.
package lumio.display {
  import lumio.desktop.IFilePromise;
  import lumio.errors.IOError;
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.events.IEventDispatcher;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.events.UncaughtErrorEvents;
  import lumio.net.URLRequest;
  import lumio.system.ApplicationDomain;
  import lumio.system.LoaderContext;
  import lumio.system.SecurityDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.IDataInput;

  [native(cls="LoaderClass", instance="LoaderObject", methods="auto", create="instance")]
  public class Loader extends DisplayObjectContainer {
    private static const kStreamError:uint = 2032;
    private static const kNullPointerError:uint = 2007;
    // The most bytes one native progress call takes from a promise's stream.
    private static const kPromiseChunkSize:uint = 200000;

    private var _stream:IDataInput;
    private var _iED:IEventDispatcher;
    private var _ba:ByteArray;
    private var _isPromiseLoading:Boolean;

    public function Loader() {
      super();
    }

    public native function get content():DisplayObject;
    public native function get contentLoaderInfo():LoaderInfo;

    private native function _load(request:URLRequest, checkPolicyFile:Boolean, applicationDomain:ApplicationDomain,
                                  securityDomain:SecurityDomain, requestedContentParent:DisplayObjectContainer,
                                  parameters:Object, deblockingFilter:Number, allowCodeImport:Boolean,
                                  imageDecodingPolicy:String):void;
    private native function _loadBytes(bytes:ByteArray, checkPolicyFile:Boolean,
                                       applicationDomain:ApplicationDomain, securityDomain:SecurityDomain,
                                       requestedContentParent:DisplayObjectContainer, parameters:Object,
                                       deblockingFilter:Number, allowCodeImport:Boolean,
                                       imageDecodingPolicy:String):void;
    private native function _loadFilePromiseStart(checkPolicyFile:Boolean, applicationDomain:ApplicationDomain,
                                                  securityDomain:SecurityDomain,
                                                  requestedContentParent:DisplayObjectContainer,
                                                  parameters:Object, deblockingFilter:Number,
                                                  allowCodeImport:Boolean):void;
    private native function _promiseLoadProgress(bytes:ByteArray):void;
    private native function _promiseLoadCompleted():void;
    private native function _promiseLoadClose():void;
    private native function _dispatchIOErrorEvent(errorID:int):void;
    private native function _unload(stopExecution:Boolean, gc:Boolean):void;
    private native function _close():void;
    // The deblocking strength of a JPEG loader context; 0 for other contexts.
    private native function _getJPEGLoaderContextdeblockingfilter(context:Object):Number;
    private native function _getUncaughtErrorEvents():UncaughtErrorEvents;
    private native function _setUncaughtErrorEvents(value:UncaughtErrorEvents):void;

    public function get uncaughtErrorEvents():UncaughtErrorEvents {
      return LoaderInfo.uncaughtErrorEventsOf(_getUncaughtErrorEvents, _setUncaughtErrorEvents);
    }

    // Gives the context's parameters a shallow copy of their own, so later changes by the caller do not
    // reach the loaded content.
    public static function cloneParams(context:LoaderContext):void {
      var copy:Object = new Object();
      for (var key:String in context.parameters) copy[key] = context.parameters[key];
      context.parameters = copy;
    }

    // The caller's context (a new one when null), with its application domain defaulted to a new child of
    // the current domain.
    private function _buildLoaderContext(context:LoaderContext):LoaderContext {
      if (context == null) context = new LoaderContext();
      if (context.applicationDomain == null) {
        context.applicationDomain = new ApplicationDomain(ApplicationDomain.currentDomain);
      }
      return context;
    }

    public function load(request:URLRequest, context:LoaderContext = null):void {
      var ctx:LoaderContext = _buildLoaderContext(context);
      if (ctx.imageDecodingPolicy == null) throw new ArgumentError();
      var deblocking:Number = _getJPEGLoaderContextdeblockingfilter(ctx);
      if (ctx.parameters != null) Loader.cloneParams(ctx);
      _load(request, ctx.checkPolicyFile, ctx.applicationDomain, ctx.securityDomain, ctx.requestedContentParent,
            ctx.parameters, deblocking, ctx.allowCodeImport, ctx.imageDecodingPolicy);
    }

    public function loadBytes(bytes:ByteArray, context:LoaderContext = null):void {
      var ctx:LoaderContext = _buildLoaderContext(context);
      var deblocking:Number = _getJPEGLoaderContextdeblockingfilter(ctx);
      if (ctx.parameters != null) Loader.cloneParams(ctx);
      _loadBytes(bytes, ctx.checkPolicyFile, ctx.applicationDomain, ctx.securityDomain, ctx.requestedContentParent,
                 ctx.parameters, deblocking, ctx.allowCodeImport, ctx.imageDecodingPolicy);
    }

    // Opens the promise's stream and feeds it to the native loader: at once for a synchronous promise,
    // else as the promise's events tell that data arrived.
    public function loadFilePromise(promise:IFilePromise, context:LoaderContext = null):void {
      var ctx:LoaderContext = _buildLoaderContext(context);
      var deblocking:Number = _getJPEGLoaderContextdeblockingfilter(ctx);
      if (promise == null) Error.throwError(ArgumentError, kNullPointerError, "promise");
      if (ctx.parameters != null) Loader.cloneParams(ctx);
      _loadFilePromiseStart(ctx.checkPolicyFile, ctx.applicationDomain, ctx.securityDomain,
                            ctx.requestedContentParent, ctx.parameters, deblocking, ctx.allowCodeImport);
      _ba = new ByteArray();
      if (promise.isAsync && promise is IEventDispatcher) {
        _iED = IEventDispatcher(promise);
        _iED.addEventListener(Event.COMPLETE, onPromiseComplete);
        _iED.addEventListener(ProgressEvent.PROGRESS, onPromiseProgress);
        _iED.addEventListener(ProgressEvent.SOCKET_DATA, onPromiseProgress);
        _iED.addEventListener(Event.CLOSE, onPromiseClose);
        _iED.addEventListener(IOErrorEvent.IO_ERROR, onPromiseIOError);
      }
      _stream = promise.open();
      if (_stream) {
        _isPromiseLoading = true;
        if (!promise.isAsync) {
          promiseReadBytes();
          if (_isPromiseLoading) _promiseLoadCompleted();
        }
      } else {
        unregisterPromiseStreamListeners();
        _dispatchIOErrorEvent(kStreamError);
      }
    }

    // Hands what the stream has to the native loader, at most a chunk per call.
    private function promiseReadBytes():void {
      if (!_stream) return;
      while (_stream.bytesAvailable > kPromiseChunkSize && _isPromiseLoading) passPromiseChunk(kPromiseChunkSize);
      if (_isPromiseLoading) passPromiseChunk(_stream.bytesAvailable);
    }

    // The buffer is emptied first, so a short chunk after a long one carries no stale bytes.
    private function passPromiseChunk(length:uint):void {
      _ba.length = 0;
      if (length != 0) _stream.readBytes(_ba, 0, length);
      _promiseLoadProgress(_ba);
    }

    private function onPromiseProgress(event:Event):void {
      promiseReadBytes();
    }

    private function onPromiseComplete(event:Event):void {
      unregisterPromiseStreamListeners();
      if (_isPromiseLoading) {
        promiseReadBytes();
        _promiseLoadCompleted();
      }
      _isPromiseLoading = false;
    }

    private function onPromiseClose(event:Event):void {
      unregisterPromiseStreamListeners();
      _isPromiseLoading = false;
      _promiseLoadClose();
    }

    private function onPromiseIOError(event:IOErrorEvent):void {
      unregisterPromiseStreamListeners();
      _isPromiseLoading = false;
      _dispatchIOErrorEvent(event.errorID);
    }

    // The promise stays attached; only its listeners go.
    private function unregisterPromiseStreamListeners():void {
      if (!_iED) return;
      _iED.removeEventListener(Event.COMPLETE, onPromiseComplete);
      _iED.removeEventListener(ProgressEvent.PROGRESS, onPromiseProgress);
      _iED.removeEventListener(ProgressEvent.SOCKET_DATA, onPromiseProgress);
      _iED.removeEventListener(Event.CLOSE, onPromiseClose);
      _iED.removeEventListener(IOErrorEvent.IO_ERROR, onPromiseIOError);
    }

    // IOError 2029 when a promise is attached but no longer loading.
    public function close():void {
      if (_iED) {
        if (!_isPromiseLoading) Error.throwError(IOError, 2029);
        unregisterPromiseStreamListeners();
        IFilePromise(_iED).close();
      }
      _isPromiseLoading = false;
      _close();
    }

    public function unload():void {
      _isPromiseLoading = false;
      if (_iED) {
        var promise:IFilePromise = IFilePromise(_iED);
        unregisterPromiseStreamListeners();
        promise.close();
      }
      _unload(false, false);
    }

    public function unloadAndStop(gc:Boolean = true):void {
      _unload(true, gc);
    }

    override public function addChild(child:DisplayObject):DisplayObject {
      Error.throwError(IllegalOperationError, 2069);
      return null;
    }

    override public function addChildAt(child:DisplayObject, index:int):DisplayObject {
      Error.throwError(IllegalOperationError, 2069);
      return null;
    }

    override public function removeChild(child:DisplayObject):DisplayObject {
      Error.throwError(IllegalOperationError, 2069);
      return null;
    }

    override public function removeChildAt(index:int):DisplayObject {
      Error.throwError(IllegalOperationError, 2069);
      return null;
    }

    override public function setChildIndex(child:DisplayObject, index:int):void {
      Error.throwError(IllegalOperationError, 2069);
    }
  }
}
