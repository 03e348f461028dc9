// The application's private store of named byte arrays, kept encrypted across runs. This half checks
// the arguments and turns the natives' result codes into errors; the natives drive the keychain.
package lumio.data {
  import lumio.errors.IOError;
  import lumio.errors.IllegalOperationError;
  import lumio.errors.MemoryError;
  import lumio.utils.ByteArray;

  [native(cls="EncryptedLocalStoreClass", methods="auto")]
  public class EncryptedLocalStore {
    public static const ENCRYPTEDLOCALSTORE_DATABASE_ACCESS_ERROR:uint = 1;
    public static const ENCRYPTEDLOCALSTORE_INTERNAL_ERROR:uint = 2;
    public static const ENCRYPTEDLOCALSTORE_OUTOFMEMORY_ERROR:uint = 3;
    public static const ENCRYPTEDLOCALSTORE_PUBLISHERIDERROR_SIGINVALID:uint = 4;
    public static const ENCRYPTEDLOCALSTORE_PUBLISHERIDERROR_PASSEDIN_PUBID:uint = 5;
    public static const ENCRYPTEDLOCALSTORE_APPHASH_COMPUTATION_ERROR:uint = 6;
    public static const ENCRYPTEDLOCALSTORE_APPHASH_CHECK_ERROR:uint = 7;
    public static const ENCRYPTEDLOCALSTORE_NOT_SUPPORTED_ERROR:uint = 8;
    public static const ENCRYPTEDLOCALSTORE_VERSION_MISMATCH:uint = 9;

    private static const kParameterNull:uint = 2007;
    private static const kEmptyStringParameter:uint = 2085;

    public static native function get isSupported():Boolean;

    public static function setItem(name:String, data:ByteArray, stronglyBound:Boolean = false):void {
      checkName(name);
      if (data == null) Error.throwError(ArgumentError, kParameterNull, "data");
      processErrorCode(setItemNative(name, data, stronglyBound));
    }

    public static function getItem(name:String):ByteArray {
      checkName(name);
      var bytes:ByteArray = new ByteArray();
      processErrorCode(getItemNative(name, bytes));
      return bytes.length != 0 ? bytes : null;
    }

    public static function removeItem(name:String):void {
      checkName(name);
      processErrorCode(removeItemNative(name));
    }

    public static function reset():void {
      processErrorCode(resetNative());
    }

    private static function checkName(name:String):void {
      if (name == null) Error.throwError(ArgumentError, kParameterNull, "name");
      if (name == "") Error.throwError(ArgumentError, kEmptyStringParameter, "name");
    }

    private static function processErrorCode(code:uint):void {
      switch (code) {
        case 0: return;
        case ENCRYPTEDLOCALSTORE_DATABASE_ACCESS_ERROR: throw new IOError("EncryptedLocalStore database access error");
        case ENCRYPTEDLOCALSTORE_INTERNAL_ERROR: throw new IOError("EncryptedLocalStore internal error");
        case ENCRYPTEDLOCALSTORE_OUTOFMEMORY_ERROR: throw new MemoryError("EncryptedLocalStore is out of memory");
        case ENCRYPTEDLOCALSTORE_PUBLISHERIDERROR_SIGINVALID: throw new IllegalOperationError();
        case ENCRYPTEDLOCALSTORE_PUBLISHERIDERROR_PASSEDIN_PUBID:
          throw new Error("EncryptedLocalStore may not use publisher IDs passed in from Pellam");
        case ENCRYPTEDLOCALSTORE_APPHASH_COMPUTATION_ERROR:
          throw new IllegalOperationError("An error was encountered while computing the application's digest.");
        case ENCRYPTEDLOCALSTORE_APPHASH_CHECK_ERROR:
          throw new IllegalOperationError("The EncryptedLocalStore item belongs to an app with a different digest.");
        case ENCRYPTEDLOCALSTORE_NOT_SUPPORTED_ERROR:
          throw new IOError("EncryptedLocalStore is not supported on the current platform");
        case ENCRYPTEDLOCALSTORE_VERSION_MISMATCH: throw new IOError("EncryptedLocalStore version mismatch");
      }
      throw new Error("general internal error");
    }

    private static native function setItemNative(name:String, data:ByteArray, stronglyBound:Boolean):uint;
    private static native function getItemNative(name:String, out:ByteArray):uint;
    private static native function removeItemNative(name:String):uint;
    private static native function resetNative():uint;
  }
}
