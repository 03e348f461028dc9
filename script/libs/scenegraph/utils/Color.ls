// Named colours and channel arithmetic on colours packed as 0xAARRGGBB (0xRRGGBB without alpha).
package skylark.utils {
  import skylark.errors.AbstractClassError;

  public class Color {
    public static const WHITE:uint = 0xFFFFFF;
    public static const SILVER:uint = 0xC0C0C0;
    public static const GRAY:uint = 0x808080;
    public static const BLACK:uint = 0x000000;
    public static const RED:uint = 0xFF0000;
    public static const MAROON:uint = 0x800000;
    public static const YELLOW:uint = 0xFFFF00;
    public static const OLIVE:uint = 0x808000;
    public static const LIME:uint = 0x00FF00;
    public static const GREEN:uint = 0x008000;
    public static const AQUA:uint = 0x00FFFF;
    public static const TEAL:uint = 0x008080;
    public static const BLUE:uint = 0x0000FF;
    public static const NAVY:uint = 0x000080;
    public static const FUCHSIA:uint = 0xFF00FF;
    public static const PURPLE:uint = 0x800080;

    public function Color() {
      throw new AbstractClassError();
    }

    public static function getAlpha(color:uint):int { return (color >> 24) & 0xFF; }
    public static function getRed(color:uint):int { return (color >> 16) & 0xFF; }
    public static function getGreen(color:uint):int { return (color >> 8) & 0xFF; }
    public static function getBlue(color:uint):int { return color & 0xFF; }

    // The channels are not masked: a value above 255 spills into its neighbour.
    public static function rgb(red:int, green:int, blue:int):uint {
      return (red << 16) | (green << 8) | blue;
    }

    public static function argb(alpha:int, red:int, green:int, blue:int):uint {
      return (alpha << 24) | (red << 16) | (green << 8) | blue;
    }

    // Red, green, blue and alpha in [0, 1].
    public static function toVector(color:uint, out:Vector.<Number> = null):Vector.<Number> {
      if (out == null) out = new Vector.<Number>(4, true);
      out[0] = getRed(color) / 255.0;
      out[1] = getGreen(color) / 255.0;
      out[2] = getBlue(color) / 255.0;
      out[3] = getAlpha(color) / 255.0;
      return out;
    }

    // Every channel times the factor, cut towards zero; a result outside 0..255 (as an unsigned
    // value, so a negative one too) becomes 255.
    public static function multiply(color:uint, factor:Number):uint {
      return argb(scaled(getAlpha(color), factor), scaled(getRed(color), factor),
                  scaled(getGreen(color), factor), scaled(getBlue(color), factor));
    }

    private static function scaled(channel:int, factor:Number):int {
      var product:uint = uint(int(channel * factor));
      return product > 255 ? 255 : int(product);
    }

    // Channel by channel from start to end, cut towards zero, neither masked nor clamped.
    public static function interpolate(startColor:uint, endColor:uint, ratio:Number):uint {
      var alpha:int = blend(getAlpha(startColor), getAlpha(endColor), ratio);
      var red:int = blend(getRed(startColor), getRed(endColor), ratio);
      var green:int = blend(getGreen(startColor), getGreen(endColor), ratio);
      var blue:int = blend(getBlue(startColor), getBlue(endColor), ratio);
      return argb(alpha, red, green, blue);
    }

    private static function blend(start:int, end:int, ratio:Number):int {
      return int(start + (end - start) * ratio);
    }
  }
}
