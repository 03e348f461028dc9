// The pixel canvas of the bitmap debug drawer: a buffer of 32-bit words 0xAARRGGBB, row after row,
// stored little-endian (pixel (x, y) at byte 4 * (y * width + x)), a second buffer of the same length
// that holds the background, and the BitmapData and Bitmap that show the result once flushed.
//
// The rasterisers (VPP_BitmapLine, VPP_BitmapCircle, VPP_BitmapCurve, VPP_BitmapFill) store their
// words straight into the domain memory. The domain memory belongs to the program (a game keeps its
// level pack there), so the canvas selects its buffer only between `select` and `deselect`, which
// every drawing operation wraps around its work, and gives the program's selection back before the
// operation returns, also when it fails. Selections nest: only the outermost pair changes anything.
//
// Coordinates reach the rasterisers as whole pixels, by `round`, R(v) = ToInt32(v + 0.5). Shapes far
// off the canvas are bounded first: `clip` keeps the rasterisers' integers within +-GUARD, where the
// sums and differences of their walks never leave the 32-bit range.
package vpp_vodi.util {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.PixelSnapping;
  import lumio.geom.Rectangle;
  import lumio.system.ApplicationDomain;
  import lumio.utils.ByteArray;
  import lumio.utils.Endian;

  import vex2.intrinsics.memory.si32;

  public final class VPP_BitmapCanvas {
    // The largest pixel coordinate the rasterisers are handed; a shape beyond it is cut or clamped.
    public static const GUARD:Number = 536870912;
    // The domain memory refuses a buffer shorter than this.
    private static const SHORTEST_MEMORY:int = 1024;

    public var width:int;
    public var height:int;
    public var transparent:Boolean;
    // The pixel buffer and the background buffer.
    public var bytes:ByteArray;
    public var bgbytes:ByteArray;
    // What shows the canvas: `bit`, in `bitmap`, updated by `flush` over `rect`.
    public var bit:BitmapData;
    public var bitmap:Bitmap;
    public var rect:Rectangle;

    // The crossing columns of the current row of a polygon fill (VPP_BitmapFill): as many as the row
    // has are its own, the rest are stale.
    public var crossings:Vector.<int> = new Vector.<int>();

    private var domain:ApplicationDomain;
    // The program's selection while the canvas holds the domain memory, and how deep the selections nest.
    private var saved:ByteArray = null;
    private var depth:int = 0;

    // A canvas of w x h pixels; bgcol is the background of an opaque canvas (a transparent one's
    // background is all zero). A canvas smaller than the domain memory's least length gets buffers of
    // that length, of which it uses the first w * h words.
    public function VPP_BitmapCanvas(w:int, h:int, bgcol:int, transparent:Boolean) {
      width = w;
      height = h;
      this.transparent = transparent;
      domain = ApplicationDomain.currentDomain;
      var length:int = w * h * 4;
      bytes = buffer(length < SHORTEST_MEMORY ? SHORTEST_MEMORY : length);
      bit = new BitmapData(w, h, transparent, transparent ? 0 : bgcol);
      rect = bit.rect;
      bgbytes = buffer(bytes.length);
      setbg(bgcol);
      bitmap = new Bitmap(bit, PixelSnapping.NEVER, false);
    }

    private static function buffer(length:int):ByteArray {
      var made:ByteArray = new ByteArray();
      made.length = length;
      made.endian = Endian.LITTLE_ENDIAN;
      return made;
    }

    // The background word of every pixel of an opaque canvas from the next `clear` on; a transparent
    // canvas keeps its background of zeros.
    public function setbg(bgcol:int):void {
      if (transparent) return;
      var before:ByteArray = domain.domainMemory;
      domain.domainMemory = bgbytes;
      try {
        var end:int = bgbytes.length;
        for (var at:int = 0; at < end; at += 4) si32(bgcol, at);
      } finally {
        domain.domainMemory = before;
      }
    }

    // The background over every pixel, in one copy.
    public function clear():void {
      bytes.position = 0;
      bgbytes.position = 0;
      bytes.writeBytes(bgbytes, 0, 0);
    }

    // The pixels into the BitmapData, in one call; an opaque BitmapData takes every alpha as 0xFF.
    public function flush():void {
      bit.lock();
      bytes.position = 0;
      bit.setPixels(rect, bytes);
      bit.unlock(null);
    }

    // Makes the pixel buffer the domain memory, until the matching `deselect`.
    public function select():void {
      if (depth++ == 0) {
        saved = domain.domainMemory;
        domain.domainMemory = bytes;
      }
    }

    // Gives the domain memory back to what was selected before the outermost `select`.
    public function deselect():void {
      if (--depth == 0) {
        domain.domainMemory = saved;
        saved = null;
      }
    }

    // R(v): v + 0.5 truncated toward zero, wrapped into the 32-bit range; NaN and the infinities give 0.
    public static function round(v:Number):int {
      return int(v + 0.5);
    }

    // R(v) for v within +-GUARD; beyond it the nearer bound, so that a far-off shape stays far off.
    // NaN gives 0, as R does.
    public static function clip(v:Number):int {
      if (v > GUARD) return int(GUARD);
      if (v < -GUARD) return -int(GUARD);
      return round(v);
    }

    // One pixel, when it lies on the canvas.
    public function plot(x:int, y:int, col:int):void {
      if (x >= 0 && x < width && y >= 0 && y < height) si32(col, (y * width + x) << 2);
    }

    // Row y from column xa to column xb, both included, cut at the canvas's edges.
    public function span(y:int, xa:int, xb:int, col:int):void {
      if (y < 0 || y >= height) return;
      if (xa < 0) xa = 0;
      if (xb >= width) xb = width - 1;
      var at:int = (y * width + xa) << 2;
      var end:int = (y * width + xb) << 2;
      while (at <= end) {
        si32(col, at);
        at += 4;
      }
    }
  }
}
