// The colours of the debug drawers' walks, the same in every drawer. Colours are ints 0xAARRGGBB
// read by channel ((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); channels are converted with the
// script's ToInt32 (int()), which truncates. Colours the walks set carry 0xFF in the top byte.
package vpp_vodi.util {
  import vpp_vodi.phys.VPP_Body;

  public class VPP_DebugColours {
    // (1 - 0.7) as double arithmetic gives it: the weight of the inverted background in the
    // arbiter marks.
    private static const INVERSE_WEIGHT:Number = 0.30000000000000004;
    // (1 - 0.8) * 255 as double arithmetic gives it, so that a red channel of 0 gives 50.
    private static const DETAIL_RED:Number = 50.999999999999986;

    public function VPP_DebugColours() {}

    // An object's colour from its id: the colour function's result as a 32-bit integer, or without
    // one a tone falling from white with the id taken modulo 500.
    public static function identity(colour:*, id:int):int {
      if (colour != null) return int(colour(id));
      var n:int = id % 500;
      return int(16777215 * Math.exp(-n / 1500));
    }

    // 70 % of the body's identity colour; a sleeping body in a space is blended 40 % into the
    // background. The channels stay Numbers until packed.
    public static function tone(d:VPP_Debug, body:VPP_Body):int {
      var c:int = identity(d.outer.colour, body.id);
      var r:Number = ((c >> 16) & 0xFF) * 0.7;
      var g:Number = ((c >> 8) & 0xFF) * 0.7;
      var b:Number = (c & 0xFF) * 0.7;
      if (body.space != null && body.component != null && body.component.sleeping) {
        r = 0.4 * r + 0.6 * d.bg_r;
        g = 0.4 * g + 0.6 * d.bg_g;
        b = 0.4 * b + 0.6 * d.bg_b;
      }
      return (int(r) << 16) | (int(g) << 8) | int(b);
    }

    // A shape's outline: 20 % of 70 % of its own identity colour, 80 % of its body's tone.
    public static function outline(shapeColour:int, bodyTone:int):int {
      var r:int = int(((shapeColour >> 16) & 0xFF) * 0.7);
      var g:int = int(((shapeColour >> 8) & 0xFF) * 0.7);
      var b:int = int((shapeColour & 0xFF) * 0.7);
      r = int(0.2 * r + 0.8 * ((bodyTone >> 16) & 0xFF));
      g = int(0.2 * g + 0.8 * ((bodyTone >> 8) & 0xFF));
      b = int(0.2 * b + 0.8 * (bodyTone & 0xFF));
      return 0xFF000000 | (r << 16) | (g << 8) | b;
    }

    // The detail colour of a colour: 80 % of it and 20 % of pure red.
    public static function detail(c:int):int {
      var r:int = int(((c >> 16) & 0xFF) * 0.8 + DETAIL_RED);
      var g:int = int(((c >> 8) & 0xFF) * 0.8 + 0.0);
      var b:int = int((c & 0xFF) * 0.8 + 0.0);
      return 0xFF000000 | (r << 16) | (g << 8) | b;
    }

    // An arbiter mark of base colour `base` (each channel 0x00 or 0xFF) over background `bg`: each
    // channel of the inverted background at 30 %, plus 70 % of full where the base is full.
    public static function mark(bg:int, base:int):int {
      var inv:int = ~bg;
      return 0xFF000000 | (markChannel(inv, base, 16) << 16) | (markChannel(inv, base, 8) << 8) | markChannel(inv, base, 0);
    }

    private static function markChannel(inv:int, base:int, shift:int):int {
      var k:Number = ((base >> shift) & 0xFF) == 0xFF ? 178.5 : 0;
      return int(k + ((inv >> shift) & 0xFF) * INVERSE_WEIGHT);
    }

    // A collision's normal line: 70 % of the inverted background and 30 % of the background.
    public static function normal(bg:int):int {
      var inv:int = ~bg;
      return 0xFF000000 | (normalChannel(inv, bg, 16) << 16) | (normalChannel(inv, bg, 8) << 8) | normalChannel(inv, bg, 0);
    }

    private static function normalChannel(inv:int, bg:int, shift:int):int {
      return int(((inv >> shift) & 0xFF) * 0.7 + ((bg >> shift) & 0xFF) * INVERSE_WEIGHT);
    }
  }
}
