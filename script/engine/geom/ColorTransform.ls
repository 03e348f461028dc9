// A colour transform: each channel value c of a drawn pixel becomes c·multiplier + offset. Written
// wholly in script; the display list's Transform natives convert it to and from its own record.
package lumio.geom {
  public class ColorTransform {
    public var redMultiplier:Number;
    public var greenMultiplier:Number;
    public var blueMultiplier:Number;
    public var alphaMultiplier:Number;
    public var redOffset:Number;
    public var greenOffset:Number;
    public var blueOffset:Number;
    public var alphaOffset:Number;

    public function ColorTransform(redMultiplier:Number = 1.0, greenMultiplier:Number = 1.0,
                                   blueMultiplier:Number = 1.0, alphaMultiplier:Number = 1.0,
                                   redOffset:Number = 0, greenOffset:Number = 0, blueOffset:Number = 0,
                                   alphaOffset:Number = 0) {
      this.redMultiplier = redMultiplier;
      this.greenMultiplier = greenMultiplier;
      this.blueMultiplier = blueMultiplier;
      this.alphaMultiplier = alphaMultiplier;
      this.redOffset = redOffset;
      this.greenOffset = greenOffset;
      this.blueOffset = blueOffset;
      this.alphaOffset = alphaOffset;
    }

    // The offsets as an RGB colour. They are not masked to 8 bits: an offset above 255 or below 0
    // spills into the neighbouring channel's bits.
    public function get color():uint {
      return (int(redOffset) << 16) | (int(greenOffset) << 8) | int(blueOffset);
    }

    // A solid colour: the colour multipliers become 0 and the offsets the colour's channels; alpha
    // stays as it is.
    public function set color(newColor:uint):void {
      redMultiplier = 0;
      greenMultiplier = 0;
      blueMultiplier = 0;
      redOffset = (newColor >> 16) & 0xff;
      greenOffset = (newColor >> 8) & 0xff;
      blueOffset = newColor & 0xff;
    }

    // This becomes second followed by this: each offset gains the multiplier times second's offset
    // (with the multiplier before it changes), then the multipliers multiply.
    public function concat(second:ColorTransform):void {
      alphaOffset = alphaOffset + alphaMultiplier * second.alphaOffset;
      alphaMultiplier = alphaMultiplier * second.alphaMultiplier;
      redOffset = redOffset + redMultiplier * second.redOffset;
      redMultiplier = redMultiplier * second.redMultiplier;
      greenOffset = greenOffset + greenMultiplier * second.greenOffset;
      greenMultiplier = greenMultiplier * second.greenMultiplier;
      blueOffset = blueOffset + blueMultiplier * second.blueOffset;
      blueMultiplier = blueMultiplier * second.blueMultiplier;
    }

    public function toString():String {
      return "(redMultiplier=" + redMultiplier + ", greenMultiplier=" + greenMultiplier + ", blueMultiplier=" +
             blueMultiplier + ", alphaMultiplier=" + alphaMultiplier + ", redOffset=" + redOffset +
             ", greenOffset=" + greenOffset + ", blueOffset=" + blueOffset + ", alphaOffset=" + alphaOffset + ")";
    }
  }
}
