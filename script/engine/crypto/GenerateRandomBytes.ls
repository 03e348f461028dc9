// Bytes from the system's cryptographically secure generator: null for 0, Error 2004 above
// 1024.
package lumio.crypto {
  import lumio.utils.ByteArray;

  public native function generateRandomBytes(numberRandomBytes:uint):ByteArray;
}
