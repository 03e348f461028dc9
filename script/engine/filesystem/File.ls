// A file or directory of the local file system, named by an absolute path. A File made from the
// application directory or the application storage directory keeps that directory as its root: paths
// resolved from it that would climb out of the root resolve to the root itself, and it reads back as an
// "app:" or "app-storage:" URL. The path text is handled here; the natives answer what is on disk and
// run the operations (synchronously, or for the asynchronous forms on a later frame of the player,
// which then dispatches "complete", "directoryListing" or "ioError").
package lumio.filesystem {
  // What the services of other packages that read or write a File call it through.
  public namespace lumio_file_access = "lumio:file-access";

  import lumio.errors.IllegalOperationError;
  import lumio.errors.IOError;
  import lumio.events.Event;
  import lumio.events.FileListEvent;
  import lumio.events.IOErrorEvent;
  import lumio.events.ProgressEvent;
  import lumio.net.FileReference;
  import lumio.net.lumio_file_choice;
  import lumio.net.URLRequest;
  import lumio.utils.ByteArray;

  [native(cls="FileClass", methods="auto")]
  public class File extends FileReference {
    public static const kFilePermissionUpload:uint = 1;
    public static const kFilePermissionProgrammatic:uint = 8;
    public static const kFilePermissionLocalStore:uint = 16;
    public static const kFilePermissionTemp:uint = 32;
    public static const kFilePermissionAppResource:uint = 64;
    // Bits every stored flags byte has.
    private static const kAlwaysSetFlags:uint = 0x0F;

    private static const pathIsURL:RegExp = /^ (file | app | app-storage ) : /xi;
    private static const uriParts:RegExp = /^ (([^:\/?#]+):)? (\/\/([^\/?#]*))? ([^?#]*) (\?([^#]*))? (\#(.*))? $/xi;
    private static const fileUrlLocalhostPrefix:RegExp = /^ file:\/\/localhost\/ /xi;
    private static const parentComps:Array = [".."];
    // The charset name of the system's text encoding, asked once when the class initialises.
    private static const _systemCharset:String = initSystemCharset();

    private static var m_userDirectoryPath:String;
    private static var m_documentsDirectoryPath:String;
    private static var m_desktopDirectoryPath:String;
    private static var m_cacheDirectoryPath:String;
    private static var m_appStorageDirectoryPath:String;
    private static var m_appResourceDirectoryPath:String;
    private static var ensureappStorageDir:Boolean = true;

    // The operations of _operate, one native for all of them.
    private static const kCreateDirectory:int = 0;
    private static const kDeleteFile:int = 1;
    private static const kDeleteDirectory:int = 2;
    private static const kRemoveTree:int = 3;
    private static const kCopy:int = 4;
    private static const kMove:int = 5;

    private var m_path:String;
    private var m_flags:uint = kAlwaysSetFlags;
    private var m_redline:int = 0;
    private var m_preventBackup:Boolean = false;
    // The token of the pending asynchronous operation, or null.
    private var m_pending:Object;
    // The ticket of the pending operation on the operation worker, or 0.
    private var m_ticket:Number = 0;
    // The bytes of the last completed load.
    private var m_data:ByteArray;

    // Making a File takes the "file" privilege; reading its path "filePathAccess"; setting a path, and
    // the other reads without a file, "fileRead" (SecurityError naming the privilege: content outside
    // the application holds none of them).
    public function File(path:String = null) {
      super();
      _checkAccess("file");
      if (path != null) {
        if (pathIsURL.test(path)) url = path;
        else nativePath = path;
      }
    }

    // ---- The natives ----------------------------------------------------------------------------------

    // IllegalOperationError 2014 when the charset table has no name for the system's code page.
    private static native function initSystemCharset():String;
    // The player's file-access hook: SecurityError with the privilege's name when the caller lacks it.
    private static native function _checkAccess(privilege:String):void;
    private static native function _homeDirectory():String;
    private static native function _documentsDirectory():String;
    private static native function _storageDirectory():String;
    private static native function _applicationDirectory():String;
    private static native function _temporaryDirectory():String;
    // The new item's path, or null when none could be made.
    private static native function _createTemp(directory:Boolean):String;
    private static native function _exists(path:String):Boolean;
    private static native function _isDirectory(path:String):Boolean;
    private static native function _excludedFromBackup(path:String):Boolean;
    private static native function _setExcludedFromBackup(path:String, excluded:Boolean):Boolean;
    private static native function _isHidden(path:String):Boolean;
    private static native function _isSymbolicLink(path:String):Boolean;
    // -1 for a missing or unreadable file.
    private static native function _size(path:String):Number;
    private static native function _spaceAvailable(path:String):Number;
    // One of the operations above; the error id, 0 on success.
    private static native function _operate(operation:int, path:String, destination:String, flag:Boolean):int;
    // The names of a directory's entries, or null when it cannot be listed.
    private static native function _listing(path:String):Array;
    // Queue the work on the player's operation worker and answer its ticket; done gets the error id (and
    // the names). A cancelled ticket that has not started never runs.
    private static native function _operateAsync(operation:int, path:String, destination:String, flag:Boolean,
                                                 done:Function):Number;
    private static native function _listingAsync(path:String, done:Function):Number;
    // Reads the whole file on the worker: done(error) or done(0, bytes).
    private static native function _loadAsync(path:String, done:Function):Number;
    // The native path of the file the open dialog chose for this File's browse.
    private static native function _chosenFilePath(handle:Number):String;
    // Sends the file as a multipart form, or as the whole body typed contentType when unencoded;
    // report(type, status, data, bytesSent, bytesTotal, errorId) is called for each event. Answers the
    // upload's id.
    private static native function _upload(path:String, fileName:String, url:String, method:String,
                                           headerText:String, variables:String, dataFieldName:String,
                                           unencoded:Boolean, contentType:String, report:Function):Number;
    private static native function _cancelAsync(ticket:Number):void;
    private static native function _canonicalPath(path:String):String;
    // null when the conversion fails.
    private static native function _pathToURL(path:String):String;
    private static native function _urlToPath(url:String):String;

    // ---- Well-known directories and temporary items ----------------------------------------------------

    public static function get separator():String { return "/"; }
    public static function get lineEnding():String { return "\n"; }
    public static function get systemCharset():String {
      _checkAccess("fileRead");
      return _systemCharset;
    }
    public static function get permissionStatus():String { return "granted"; }

    private static function directoryPath(path:String):String {
      if (path == null) Error.throwError(IllegalOperationError, 2014);
      return normalizePath(path, null, false);
    }

    public static function get userDirectory():File {
      if (m_userDirectoryPath == null) m_userDirectoryPath = directoryPath(_homeDirectory());
      return getFile(m_userDirectoryPath, 0, 0);
    }

    public static function get documentsDirectory():File {
      if (m_documentsDirectoryPath == null) m_documentsDirectoryPath = directoryPath(_documentsDirectory());
      return getFile(m_documentsDirectoryPath, 0, 0);
    }

    public static function get desktopDirectory():File {
      if (m_desktopDirectoryPath == null) m_desktopDirectoryPath = directoryPath(_homeDirectory() + "/Desktop");
      return getFile(m_desktopDirectoryPath, 0, 0);
    }

    public static function get cacheDirectory():File {
      if (m_cacheDirectoryPath == null) m_cacheDirectoryPath = directoryPath(_temporaryDirectory());
      return getFile(m_cacheDirectoryPath, 0, 0);
    }

    // Created on first use; a failed creation is thrown and tried again on the next use.
    public static function get applicationStorageDirectory():File {
      if (m_appStorageDirectoryPath == null) m_appStorageDirectoryPath = directoryPath(_storageDirectory());
      var directory:File = getFile(m_appStorageDirectoryPath, kFilePermissionLocalStore, 0);
      if (ensureappStorageDir) {
        directory.createDirectory();
        ensureappStorageDir = false;
      }
      return directory;
    }

    public static function get applicationDirectory():File {
      if (m_appResourceDirectoryPath == null) m_appResourceDirectoryPath = directoryPath(_applicationDirectory());
      return getFile(m_appResourceDirectoryPath, kFilePermissionAppResource, 0);
    }

    public static function createTempFile():File { return tempItem(false); }
    public static function createTempDirectory():File { return tempItem(true); }

    private static function tempItem(directory:Boolean):File {
      var path:String = _createTemp(directory);
      if (path == null) Error.throwError(IllegalOperationError, 2014);
      return getFile(normalizePath(path, null, false), 0, 0);
    }

    public static function getRootDirectories():Array {
      _checkAccess("fileRead");
      return [getFile("/", 0, 0)];
    }

    // ---- Path text -------------------------------------------------------------------------------------

    internal static function getFile(path:String, flags:uint, redline:int):File {
      var file:File = new File();
      file.setFileInfo(path, flags, redline);
      return file;
    }

    // An absolute path of the kept components: empty and "." parts go, ".." drops the last kept part.
    // With clamp, the parts of extra never climb above the parts of path.
    internal static function normalizePath(path:String, extra:Array, clamp:Boolean):String {
      var kept:Array = [];
      addComponents(kept, path.split("/"), 0);
      if (extra != null) addComponents(kept, extra, clamp ? kept.length : 0);
      return "/" + kept.join("/");
    }

    private static function addComponents(kept:Array, parts:Array, floor:int):void {
      for each (var part:String in parts) {
        if (part == "" || part == ".") continue;
        if (part == "..") {
          if (kept.length > floor) kept.pop();
        } else {
          kept.push(part);
        }
      }
    }

    internal static function pathIsRelative(path:String):Boolean { return path.charAt(0) != "/"; }

    internal static function pathHasPrefix(path:String, prefix:String):Boolean {
      if (path.length < prefix.length) return false;
      if (path.length == prefix.length) return path == prefix;
      if (path.substring(0, prefix.length) != prefix) return false;
      return prefix.charAt(prefix.length - 1) == "/" || path.charAt(prefix.length) == "/";
    }

    internal function setFileInfo(path:String, flags:uint, redline:int):void {
      if ((flags & (kFilePermissionAppResource | kFilePermissionLocalStore | kFilePermissionTemp)) != 0 && redline == 0) {
        redline = path.length;
      }
      _setFileInfo(path, flags | kFilePermissionProgrammatic, redline);
    }

    // A path holding a NUL character would name another file below the script: refused.
    internal function _setFileInfo(path:String, flags:uint, redline:int):void {
      if (path.indexOf(String.fromCharCode(0)) >= 0) Error.throwError(ArgumentError, 2004);
      m_path = path;
      m_flags = flags | kAlwaysSetFlags;
      m_redline = redline;
    }

    override public function get name():String {
      if (m_path == null) return null;
      return m_path == "/" ? "" : m_path.substring(m_path.lastIndexOf("/") + 1);
    }

    // IOError 3003 for a missing file.
    override public function get size():Number {
      var bytes:Number = _size(requirePath());
      if (bytes < 0) Error.throwError(IOError, 3003);
      return bytes;
    }

    internal function get flags():uint { return m_flags; }
    internal function get redline():int { return m_redline; }

    // IllegalOperationError 2037 for a File without a path.
    internal function requirePath():String {
      if (m_path == null) Error.throwError(IllegalOperationError, 2037);
      return m_path;
    }

    // Changes under the application directory are refused.
    internal function checkUpdate():String {
      var path:String = requirePath();
      if ((m_flags & kFilePermissionAppResource) != 0) throw new SecurityError("fileWriteResource");
      return path;
    }

    // The same check for the services of other packages that write files (a database, say).
    lumio_file_access function checkUpdate():String { return checkUpdate(); }

    public function get nativePath():String {
      var path:String = requirePath();
      _checkAccess("filePathAccess");
      return path;
    }

    public function set nativePath(value:String):void {
      _checkAccess("fileRead");
      if (value == null) Error.throwError(TypeError, 2007, "nativePath");
      if (value == "" || pathIsRelative(value)) Error.throwError(ArgumentError, 2004);
      _setFileInfo(normalizePath(value, null, false), kFilePermissionProgrammatic, 0);
    }

    internal function resolveComponents(components:Array, target:File, clamp:Boolean):File {
      if (target == null) target = new File();
      var path:String = requirePath();
      var resolved:String = normalizePath(path, components, clamp);
      var resolvedFlags:uint = m_flags;
      var resolvedRedline:int = m_redline;
      if (m_redline != 0) {
        var root:String = path.substring(0, m_redline);
        if (!pathHasPrefix(resolved, root)) {
          if ((m_flags & (kFilePermissionLocalStore | kFilePermissionAppResource)) != 0) {
            resolved = root;
          } else {
            resolvedFlags = kFilePermissionProgrammatic;
            resolvedRedline = 0;
          }
        }
      }
      target.setFileInfo(resolved, resolvedFlags, resolvedRedline);
      return target;
    }

    public function resolvePath(path:String):File {
      if (path == null) Error.throwError(TypeError, 2007, "path");
      if (pathIsRelative(path)) return resolveComponents(path.split("/"), null, false);
      return new File(path);
    }

    public function get parent():File {
      var up:File = resolveComponents(parentComps, null, false);
      return up.m_path == m_path ? null : up;
    }

    public function get url():String {
      var path:String = requirePath();
      _checkAccess("filePathAccess");
      if ((m_flags & kFilePermissionLocalStore) != 0) return schemeUrl("app-storage:", applicationStorageDirectory);
      if ((m_flags & kFilePermissionAppResource) != 0) return schemeUrl("app:", applicationDirectory);
      var converted:String = _pathToURL(path);
      if (converted == null) Error.throwError(IllegalOperationError, 2037);
      if (converted == "file:") return "file:///";
      return converted.replace(fileUrlLocalhostPrefix, "file:///");
    }

    private function schemeUrl(scheme:String, directory:File):String {
      var relative:String = directory.getRelativePath(this);
      if (relative == null) Error.throwError(IllegalOperationError, 2037);
      if (relative == "") return scheme + "/";
      var text:String = "";
      for each (var part:String in relative.split("/")) text += "/" + encodeURIComponent(part);
      return scheme + text;
    }

    public function set url(value:String):void {
      _checkAccess("fileRead");
      if (value == null) Error.throwError(TypeError, 2007, "url");
      var parts:Array = uriParts.exec(value);
      if (parts == null || parts[2] == null || parts[2] == "") Error.throwError(ArgumentError, 2004);
      var scheme:String = String(parts[2]).toLowerCase();
      var authority:String = parts[4] == null ? "" : parts[4];
      var path:String = parts[5] == null ? "" : parts[5];
      if ((authority != "" && authority != "localhost") || path.charAt(0) != "/") Error.throwError(ArgumentError, 2004);
      if (scheme == "file") {
        var native:String = _urlToPath("file://" + path);
        if (native == null) Error.throwError(IllegalOperationError, 2037);
        nativePath = native;
      } else if (scheme == "app-storage" || scheme == "app") {
        var decoded:String;
        try {
          decoded = decodeURIComponent(path);
        } catch (error:URIError) {
          Error.throwError(ArgumentError, 2004);
        }
        var base:File = scheme == "app" ? applicationDirectory : applicationStorageDirectory;
        base.resolveComponents(decoded.split("/"), this, true);
      } else {
        Error.throwError(ArgumentError, 2004);
      }
    }

    public function getRelativePath(ref:FileReference, useDotDot:Boolean = false):String {
      if (ref == null) Error.throwError(TypeError, 2007, "ref");
      var other:File = ref as File;
      if (other == null) return null;
      var from:String = requirePath();
      var to:String = other.requirePath();
      var rootFlags:uint = kFilePermissionLocalStore | kFilePermissionAppResource;
      if ((m_flags & rootFlags) != (other.m_flags & rootFlags)) return null;
      var mine:Array = splitParts(from);
      var theirs:Array = splitParts(to);
      if (!useDotDot && theirs.length < mine.length) return null;
      var shared:int = 0;
      while (shared < mine.length && shared < theirs.length && mine[shared] == theirs[shared]) shared++;
      if (!useDotDot) return shared == mine.length ? theirs.slice(shared).join("/") : null;
      if (shared == 0) return null;
      if (shared <= 2 && mine.length > 1 && mine[0] == "" && (mine[1] == "mnt" || mine[1] == "Volumes")) return null;
      var result:Array = [];
      for (var i:int = shared; i < mine.length; i++) result.push("..");
      return result.concat(theirs.slice(shared)).join("/");
    }

    // A path's parts split at "/"; the root has none.
    private static function splitParts(path:String):Array {
      var parts:Array = path.split("/");
      if (parts.length == 2 && parts[0] == "" && parts[1] == "") return [""];
      return parts;
    }

    public function canonicalize():void {
      var path:String = requirePath();
      var canonical:String = normalizePath(_canonicalPath(path), null, false);
      var canonicalFlags:uint = m_flags;
      var canonicalRedline:int = m_redline;
      if (m_redline != 0 && !pathHasPrefix(canonical, path.substring(0, m_redline))) {
        canonicalFlags = kFilePermissionProgrammatic;
        canonicalRedline = 0;
      }
      _setFileInfo(canonical, canonicalFlags, canonicalRedline);
    }

    public function clone():File {
      if (m_path == null) return new File();
      return getFile(m_path, m_flags, m_redline);
    }

    public function get exists():Boolean { return _exists(requirePath()); }
    public function get isDirectory():Boolean { return _isDirectory(requirePath()); }
    public function get isHidden():Boolean { return _isHidden(requirePath()); }
    public function get isPackage():Boolean { requirePath(); return false; }
    public function get isSymbolicLink():Boolean { return _isSymbolicLink(requirePath()); }
    public function get spaceAvailable():Number { return _spaceAvailable(requirePath()); }
    // Whether backups leave the item out: the item's own mark once it exists, else the flag kept for it,
    // which the item takes when createDirectory or a FileStream makes it. The flag always reaches the
    // native side: a file an asynchronous open is still making takes it in place of the mark the open
    // asked for, whether or not the worker has made the file yet.
    public function get preventBackup():Boolean {
      return m_path != null && _exists(m_path) ? _excludedFromBackup(m_path) : m_preventBackup;
    }
    public function set preventBackup(value:Boolean):void {
      m_preventBackup = value;
      if (m_path != null) _setExcludedFromBackup(m_path, value);
    }
    public function get downloaded():Boolean { requirePath(); return false; }
    public function set downloaded(value:Boolean):void { requirePath(); }
    public function get icon():Object { return null; }

    override public function toString():String { return "[object File]"; }

    // ---- Operations -------------------------------------------------------------------------------------

    private static function throwIfFailed(error:int):void {
      if (error != 0) Error.throwError(IOError, error);
    }

    // A directory already there keeps its own mark; a new one takes the kept flag.
    public function createDirectory():void {
      var path:String = checkUpdate();
      var existed:Boolean = _exists(path);
      throwIfFailed(_operate(kCreateDirectory, path, null, false));
      if (!existed && m_preventBackup) _setExcludedFromBackup(path, true);
    }
    public function deleteFile():void { throwIfFailed(_operate(kDeleteFile, checkUpdate(), null, false)); }
    public function moveToTrash():void { deleteFile(); }

    public function deleteDirectory(deleteDirectoryContents:Boolean = false):void {
      throwIfFailed(_operate(deleteDirectoryContents ? kRemoveTree : kDeleteDirectory, checkUpdate(), null, false));
    }

    // The destination's path after its checks, this file's after its own (read for a copy, write for a
    // move).
    private function transferPaths(destination:FileReference, move:Boolean):Array {
      if (destination == null) Error.throwError(TypeError, 2007, "destination");
      var target:File = destination as File;
      if (target == null || target.m_path == null) Error.throwError(IllegalOperationError, 2037);
      var source:String = move ? checkUpdate() : requirePath();
      return [source, target.checkUpdate()];
    }

    public function copyTo(newLocation:FileReference, overwrite:Boolean = false):void {
      var paths:Array = transferPaths(newLocation, false);
      throwIfFailed(_operate(kCopy, paths[0], paths[1], overwrite));
    }

    public function moveTo(newLocation:FileReference, overwrite:Boolean = false):void {
      var paths:Array = transferPaths(newLocation, true);
      throwIfFailed(_operate(kMove, paths[0], paths[1], overwrite));
    }

    public function getDirectoryListing():Array {
      var path:String = requirePath();
      if (!_exists(path)) Error.throwError(IOError, 3003);
      if (!_isDirectory(path)) Error.throwError(IOError, 3007);
      return listedFiles(_listing(path), m_flags, m_redline);
    }

    private function listedFiles(names:Array, childFlags:uint, childRedline:int):Array {
      var files:Array = [];
      for each (var entry:String in names) {
        var child:File = new File();
        child._setFileInfo(m_path == "/" ? "/" + entry : m_path + "/" + entry, childFlags, childRedline);
        files.push(child);
      }
      return files;
    }

    // ---- Asynchronous operations --------------------------------------------------------------------------

    // Makes token this File's one pending operation.
    private function beginPending(token:Object):void {
      if (m_pending != null) Error.throwError(IllegalOperationError, 2037);
      m_pending = token;
    }

    // The end of the pending operation token with its error id: false, dispatching nothing, once it was
    // cancelled; "ioError" for a failure.
    private function endPending(token:Object, error:int):Boolean {
      if (m_pending != token) return false;
      m_pending = null;
      m_ticket = 0;
      if (error > 0) dispatchIOError(error);
      return error == 0;
    }

    private function dispatchIOError(error:int):void {
      dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(error), error));
    }

    // The tree operations run on the player's operation worker; "complete" only when someone listens.
    private function asyncOperation(operation:int, path:String, destination:String, flag:Boolean):void {
      var token:Object = {};
      beginPending(token);
      m_ticket = _operateAsync(operation, path, destination, flag, function(error:int):void {
        if (endPending(token, error) && hasEventListener(Event.COMPLETE)) dispatchEvent(new Event(Event.COMPLETE));
      });
    }

    public function deleteFileAsync():void { asyncOperation(kDeleteFile, checkUpdate(), null, false); }
    public function moveToTrashAsync():void { deleteFileAsync(); }

    public function deleteDirectoryAsync(deleteDirectoryContents:Boolean = false):void {
      asyncOperation(deleteDirectoryContents ? kRemoveTree : kDeleteDirectory, checkUpdate(), null, false);
    }

    public function copyToAsync(newLocation:FileReference, overwrite:Boolean = false):void {
      var paths:Array = transferPaths(newLocation, false);
      asyncOperation(kCopy, paths[0], paths[1], overwrite);
    }

    public function moveToAsync(newLocation:FileReference, overwrite:Boolean = false):void {
      var paths:Array = transferPaths(newLocation, true);
      asyncOperation(kMove, paths[0], paths[1], overwrite);
    }

    // A missing directory is ioError 3003; a file lists as empty. The listed files keep this
    // directory's storage flag, without its root.
    public function getDirectoryListingAsync():void {
      var path:String = requirePath();
      var childFlags:uint = (m_flags & kFilePermissionLocalStore) | kFilePermissionProgrammatic;
      var token:Object = {};
      beginPending(token);
      m_ticket = _listingAsync(path, function(error:int, names:Array = null):void {
        if (!endPending(token, error)) return;
        dispatchEvent(new FileListEvent(FileListEvent.DIRECTORY_LISTING, false, false, listedFiles(names, childFlags, 0)));
      });
    }

    override public function get data():ByteArray { return m_data; }

    // Reads the whole file on the operation worker: "open", "progress" (for a file that is not empty) and
    // "complete" with data set; a file that cannot be read, at the start or part way, ends with
    // "ioError" 2038.
    override public function load():void {
      var path:String = requirePath();
      m_data = null;
      var token:Object = {};
      beginPending(token);
      m_ticket = _loadAsync(path, function(error:int, bytes:ByteArray = null):void {
        if (!endPending(token, error)) return;
        dispatchEvent(new Event(Event.OPEN));
        var size:uint = bytes.length;
        if (size != 0) dispatchEvent(new ProgressEvent(ProgressEvent.PROGRESS, false, false, size, size));
        m_data = bytes;
        dispatchEvent(new Event(Event.COMPLETE));
      });
    }

    // Sends the file to request's URL as the form field uploadDataFieldName, after a field per variable
    // of the request's data: "open", "progress", "httpResponseStatus", "complete", then
    // "uploadCompleteData" when the server answered with a body.
    // An answer outside 200-299 gives "httpResponseStatus", "httpStatus" (and its body to those who
    // listen for "httpResponseStatus"), then "ioError" 2038, as does a failed transfer; a URL the URL
    // rules refuse gives "securityError" 2049, sending nothing.
    override public function upload(request:URLRequest, uploadDataFieldName:String = "Filedata",
                                    testUpload:Boolean = false):void {
      requirePath();
      if (request == null) Error.throwError(TypeError, 2007, "request");
      if (uploadDataFieldName == null) Error.throwError(TypeError, 2007, "uploadDataFieldName");
      startUpload(request, uploadDataFieldName, false);
    }

    // Sends the file bytes alone as the request's body, typed with the request's content type; the
    // events are those of upload.
    override public function uploadUnencoded(request:URLRequest):void {
      requirePath();
      if (request == null) Error.throwError(TypeError, 2007, "request");
      startUpload(request, "Filedata", true);
    }

    private function startUpload(request:URLRequest, uploadDataFieldName:String, unencoded:Boolean):void {
      var token:Object = {};
      beginPending(token);
      // Uploads are posted unless the request names another method than the default "GET".
      var method:String = request.method == "GET" ? "POST" : request.method;
      lumio_file_choice::startUpload(request, uploadDataFieldName, unencoded, method, function():void {
        if (m_pending == token) m_pending = null;
      });
    }

    // This File's own file goes out.
    override lumio_file_choice function sendFile(url:String, method:String, headerText:String, variables:String,
                                                 dataFieldName:String, unencoded:Boolean, contentType:String,
                                                 report:Function):Number {
      return _upload(requirePath(), name, url, method, headerText, variables, dataFieldName, unencoded, contentType,
                     report);
    }

    // Drops the pending operation: its result is never dispatched.
    override public function cancel():void {
      super.cancel();
      if (m_ticket != 0) _cancelAsync(m_ticket);
      m_pending = null;
      m_ticket = 0;
    }

    // The file the open dialog of browse chose becomes this File's.
    override lumio_file_choice function chosenFileTaken(handle:Number):void {
      _setFileInfo(_chosenFilePath(handle), kFilePermissionProgrammatic, 0);
    }

    // File's own dialogs are not shown on this platform.
    private function refuseBrowse():void {
      dispatchEvent(new IOErrorEvent(IOErrorEvent.IO_ERROR, false, false, Error.getErrorMessage(3230), 3230));
    }

    public function browseForOpen(title:String, typeFilter:Array = null):void { refuseBrowse(); }
    public function browseForOpenMultiple(title:String, typeFilter:Array = null):void { refuseBrowse(); }
    public function browseForSave(title:String):void { refuseBrowse(); }
    public function browseForDirectory(title:String):void { refuseBrowse(); }
    public function requestPermission():void {}

    public function openWithDefaultApplication():void {
      var path:String = requirePath();
      if (!_exists(path)) Error.throwError(IOError, 3003);
      Error.throwError(IOError, 2038);
    }
  }
}
