// The movie file versions.
package lumio.display {
  public final class LMVVersion {
    public static const LUMIO1:uint = 1;
    public static const LUMIO2:uint = 2;
    public static const LUMIO3:uint = 3;
    public static const LUMIO4:uint = 4;
    public static const LUMIO5:uint = 5;
    public static const LUMIO6:uint = 6;
    public static const LUMIO7:uint = 7;
    public static const LUMIO8:uint = 8;
    public static const LUMIO9:uint = 9;
    public static const LUMIO10:uint = 10;
    public static const LUMIO11:uint = 11;
    public static const LUMIO12:uint = 12;
  }
}
