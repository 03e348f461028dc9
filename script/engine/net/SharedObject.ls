// Objects whose data outlives the player: a local object is stored in one file of the store below the
// application's storage folder, read back when the same content asks for it again, and written on
// flush (only when its bytes changed). Remote objects are kept in step with a server over a real-time
// connection, which this system has none of: they hold their data in memory and never connect.
// The native half derives the store paths (names and local paths checked), writes and reads the file
// image and encodes the data as AMF0 or AMF3 after the object's encoding.
package lumio.net {
  import lumio.desktop.NativeApplication;
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.utils.ByteArray;

  [native(cls="SharedObjectClass", methods="auto")]
  public class SharedObject extends EventDispatcher {
    // The live objects by their identity key: a second getLocal answers the same object.
    private static var s_live:Object = {};
    private static var s_defaultObjectEncoding:uint = 3;
    private static var s_preventBackup:Boolean = false;
    private static var s_storesAtExit:Boolean = false;
    private static var s_storesAtShutdown:Boolean = false;

    private var m_bound:Boolean = false;
    private var m_remote:Boolean = false;
    private var m_key:String;
    private var m_name:String;
    private var m_storePath:String;
    private var m_longName:String;
    private var m_data:Object = {};
    private var m_client:Object = null;
    private var m_encoding:uint = s_defaultObjectEncoding;
    // Interned property names with their change state (bit 0: still to be sent).
    private var m_dirtyNames:Object = {};
    // The image last written or read, against which flush decides whether the data changed.
    private var m_snapshot:ByteArray = new ByteArray();
    private var m_dirty:Boolean = false;

    public function SharedObject() {
      super();
    }

    public static function getLocal(name:String, localPath:String = null, secure:Boolean = false):SharedObject {
      if (name == null) Error.throwError(TypeError, 2007, "name");
      _ensureNetworkingAllowed("SharedObject.getLocal");
      // [identity key, store file path, current file path, long name], or null when refused.
      var place:Array = _locate(name, localPath, secure);
      if (place == null) Error.throwError(Error, 2134);
      var key:String = (secure ? "secure" : "plain") + place[0];
      var live:SharedObject = s_live[key];
      if (live != null) return live;
      var created:SharedObject = new SharedObject();
      created.bind(key, name, false);
      created.m_storePath = place[1];
      created.m_longName = place[3];
      created.load(place[2]);
      s_live[key] = created;
      storeAtExit();
      return created;
    }

    public static function getRemote(name:String, remotePath:String = null, persistence:Object = false,
                                     secure:Boolean = false):SharedObject {
      if (name == null) Error.throwError(TypeError, 2007, "name");
      if (!(persistence is Boolean) && !(persistence is String)) {
        Error.throwError(ArgumentError, 2005, "2", "String or Boolean");
      }
      _ensureNetworkingAllowed("SharedObject.getRemote");
      var uri:String = remotePath == null ? null : _remoteUri(remotePath, name);
      if (uri == null) Error.throwError(Error, 2134);
      var key:String = (secure ? "secure " : "plain ") + String(persistence) + " " + uri + "/" + name;
      var live:SharedObject = s_live[key];
      if (live != null) return live;
      var created:SharedObject = new SharedObject();
      created.bind(key, name, true);
      s_live[key] = created;
      return created;
    }

    // The store's site operations belong to the legacy runtime's SharedObject, asked in the caller's
    // security context; no numeric answer (content that may not measure or empty a site) raises 2014.
    public static function deleteAll(url:String):int {
      if (url == null) Error.throwError(TypeError, 2007, "url");
      return siteAnswer(_askLegacyClass("deleteAll", url));
    }

    public static function getDiskUsage(url:String):int {
      if (url == null) Error.throwError(TypeError, 2007, "url");
      return siteAnswer(_askLegacyClass("getDiskUsage", url));
    }

    private static function siteAnswer(usage:Number):int {
      if (isNaN(usage)) Error.throwError(IllegalOperationError, 2014);
      return int(usage);
    }

    public static function get defaultObjectEncoding():uint { return s_defaultObjectEncoding; }
    public static function set defaultObjectEncoding(value:uint):void { s_defaultObjectEncoding = value; }

    // Whether backups leave the store folders of the caller's content out: each folder's own mark once
    // it exists, else the flag as set.
    public static function get preventBackup():Boolean { return _backupExcluded(s_preventBackup); }
    public static function set preventBackup(value:Boolean):void {
      s_preventBackup = value;
      _setBackupExcluded(value);
    }

    public function get data():Object { return m_data; }

    public function get client():Object { return m_client == null ? this : m_client; }

    public function set client(value:Object):void {
      if (value == null || (typeof value != "object" && typeof value != "function")) Error.throwError(TypeError, 2004);
      m_client = value === this ? null : value;
    }

    public function get objectEncoding():uint {
      requireBound();
      // A remote object without a connection answers the connections' default encoding.
      return m_remote ? 3 : m_encoding;
    }

    public function set objectEncoding(value:uint):void {
      if (value != 0 && value != 3) Error.throwError(ArgumentError, 2008, "objectEncoding");
      requireBound();
      if (m_remote) Error.throwError(ReferenceError, 1074, "objectEncoding", "lumio.net.SharedObject");
      m_encoding = value;
    }

    public function setDirty(propertyName:String):void {
      if (propertyName == null) Error.throwError(TypeError, 2007, "propertyName");
      requireBound();
      var state:* = m_dirtyNames[propertyName];
      m_dirtyNames[propertyName] = state === undefined ? 1 : (int(state) | 1);
      m_dirty = true;
    }

    public function setProperty(propertyName:String, value:Object = null):void {
      if (m_data[propertyName] === value) return;
      m_data[propertyName] = value;
      setDirty(propertyName);
    }

    // Without a real-time connection nothing connects.
    public function connect(myConnection:Object, params:String = null):void {
      requireBound();
      Error.throwError(Error, 2139);
    }

    public function send(...arguments):void { requireBound(); }

    public function set fps(value:Number):void { requireBound(); }

    // The data is written when it changed, and the object leaves the live table: a later getLocal reads
    // it from the store again.
    public function close():void {
      requireBound();
      if (!m_remote) store(0);
      if (s_live[m_key] === this) delete s_live[m_key];
    }

    public function flush(minDiskSpace:int = 0):String {
      requireBound();
      if (!m_remote && !store(minDiskSpace)) Error.throwError(Error, 2130);
      return SharedObjectFlushStatus.FLUSHED;
    }

    // The bytes of the stored image, 0 for an object without properties.
    public function get size():uint {
      requireBound();
      var image:ByteArray = new ByteArray();
      return encodeImage(image) ? image.length : 0;
    }

    // Empties the data; a local object's file is removed.
    public function clear():void {
      requireBound();
      m_data = {};
      m_dirtyNames = {};
      m_dirty = true;
      if (!m_remote) store(0);
    }

    // Local objects still changed are written when the player shuts down, each on its own (a write
    // that fails stops no other). Application content writes them when the application exits as well,
    // so that its exiting listeners find them.
    private static function storeAtExit():void {
      if (!s_storesAtShutdown) {
        _storeAtShutdown(function():void { storeAll(); });
        s_storesAtShutdown = true;
      }
      if (s_storesAtExit) return;
      try {
        NativeApplication.nativeApplication.addEventListener(Event.EXITING, function(event:Event):void { storeAll(); });
        s_storesAtExit = true;
      } catch (refused:Error) {
      }
    }

    private static function storeAll():void {
      for each (var live:SharedObject in s_live) {
        if (live.m_remote) continue;
        try {
          live.store(0);
        } catch (failed:Error) {
        }
      }
    }

    private function bind(key:String, name:String, remote:Boolean):void {
      m_key = key;
      m_name = name.charAt(0) == "/" ? name.substring(1) : name;
      m_remote = remote;
      m_bound = true;
    }

    private function requireBound():void {
      if (!m_bound) Error.throwError(Error, 2159);
    }

    // Reads the stored file when there is one; a file that is not this object's leaves the data empty,
    // one whose slots stop decoding keeps the slots read before.
    private function load(path:String):void {
      var file:ByteArray = new ByteArray();
      if (path != null && path.length > 0 && _readFile(path, file)) {
        var read:Object = {};
        try {
          if (_readSlots(file, m_name, read)) m_data = read;
        } catch (error:Error) {
          m_data = read;
          trace("SharedObject: the stored data of \"" + m_name + "\" is cut short; its readable part was kept");
        }
      }
      encodeImage(m_snapshot);
    }

    // The file image of the data into image; whether any property was written.
    private function encodeImage(image:ByteArray):Boolean {
      return _encode(m_name, m_data, m_encoding, m_longName, m_remote ? m_dirtyNames : null, image);
    }

    // Writes the data when it changed since the last write; false when the store refused it.
    private function store(minDiskSpace:int):Boolean {
      var image:ByteArray = new ByteArray();
      var written:Boolean = encodeImage(image);
      if (!_sameBytes(image, m_snapshot)) m_dirty = true;
      if (!m_dirty) return true;
      // A numbered file of a long name is chosen again: another long name may have taken it.
      if (m_storePath != null && m_longName != null && m_longName.length > 0) {
        m_storePath = _claimLongNameFile(m_storePath, m_longName);
      }
      if (m_storePath == null || !_writeStore(m_storePath, written ? image : null)) return false;
      // A store folder the write made takes the flag set before it existed.
      if (s_preventBackup) preventBackup = true;
      m_snapshot = image;
      m_dirty = false;
      return true;
    }

    // SecurityError 2146, naming the operation, when the content's networking is switched off.
    private static native function _ensureNetworkingAllowed(operation:String):void;
    private static native function _locate(name:String, localPath:String, secure:Boolean):Array;
    private static native function _remoteUri(remotePath:String, name:String):String;
    private static native function _readFile(path:String, into:ByteArray):Boolean;
    private static native function _readSlots(file:ByteArray, name:String, into:Object):Boolean;
    private static native function _encode(name:String, data:Object, encoding:uint, longName:String,
                                           states:Object, into:ByteArray):Boolean;
    private static native function _sameBytes(a:ByteArray, b:ByteArray):Boolean;
    private static native function _writeStore(path:String, image:ByteArray):Boolean;
    private static native function _storeAtShutdown(action:Object):void;
    private static native function _askLegacyClass(method:String, url:String):Number;
    private static native function _claimLongNameFile(path:String, longName:String):String;
    private static native function _backupExcluded(kept:Boolean):Boolean;
    private static native function _setBackupExcluded(excluded:Boolean):void;
  }
}
