// The byte orders of binary data.
package lumio.utils {
  public final class Endian {
    public static const BIG_ENDIAN:String = "bigEndian";
    public static const LITTLE_ENDIAN:String = "littleEndian";
  }
}
