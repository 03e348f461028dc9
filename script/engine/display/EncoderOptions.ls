// The option records BitmapData.encode takes: which encoder, and its settings.
package lumio.display {
  public final class JPEGEncoderOptions {
    public var quality:uint;

    public function JPEGEncoderOptions(quality:uint = 80) {
      this.quality = quality;
    }
  }

  public final class JPEGXREncoderOptions {
    public var quantization:uint;
    public var colorSpace:String;
    public var trimFlexBits:uint;

    public function JPEGXREncoderOptions(quantization:uint = 20, colorSpace:String = "auto", trimFlexBits:uint = 0) {
      this.quantization = quantization;
      this.colorSpace = colorSpace;
      this.trimFlexBits = trimFlexBits;
    }
  }

  public final class PNGEncoderOptions {
    public var fastCompression:Boolean;

    public function PNGEncoderOptions(fastCompression:Boolean = false) {
      this.fastCompression = fastCompression;
    }
  }
}
